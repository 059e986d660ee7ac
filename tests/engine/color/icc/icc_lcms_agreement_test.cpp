// The transforms against Little CMS's transicc (Debian liblcms2-utils) on the same profiles:
// profiles made by the test writer and the version 2 RGB profiles of icc-profiles-free. Skipped
// when transicc is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/color/icc/icc_profile.h"
#include "tests/engine/color/icc/icc_test_profiles.h"

using namespace icc_test;

namespace {

// The shell returns 0 only if it finds the program.
bool haveTransicc() {
    return std::system("command -v transicc >/dev/null 2>&1") == 0;
}

// Files named per process: builds of other checkouts may run these tests at the same time.
std::string processTemp(const std::string& name) {
    return testing::TempDir() + "icc_lcms_" + std::to_string(getpid()) + "_" + name;
}

std::string writeTemp(const std::string& name, const Bytes& bytes) {
    const std::string path = processTemp(name);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// XYZ (white Y = 1) of each device colour by transicc; channels are 16-bit device values.
// The input file is named after the profile and intent, so tests running at once never share it.
std::vector<std::array<double, 3>> transiccXyz(const std::string& profilePath, int intent,
                                               const std::vector<std::vector<uint16_t>>& colours) {
    const std::string input = processTemp(std::filesystem::path(profilePath).filename().string() +
                                          "_" + std::to_string(intent) + ".txt");
    {
        // The inner block closes the file before transicc starts; otherwise buffered lines could
        // be absent from its input.
        std::ofstream in(input);
        // Ten digits keep the rounding far below one 16-bit step, which is 255 / 65535, about
        // 0.004.
        in.precision(10);
        for (const auto& c : colours) {
            // transicc takes RGB as 0 .. 255 and CMYK as percentages.
            const double scale = c.size() == 4 ? 100.0 : 255.0;
            for (uint16_t v : c) in << v / 65535.0 * scale << ' ';
            in << '\n';
        }
    }
    // The quotes keep spaces in paths together and stop the shell from expanding the star. Error
    // output is dropped, so a failed run shows only as too few results.
    const std::string command = "transicc -n -c 0 -t " + std::to_string(intent) + " -i '" +
                                profilePath + "' -o '*XYZ' < '" + input + "' 2>/dev/null";
    std::vector<std::array<double, 3>> out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    double x, y, z;
    // Stops at the first text that is not three numbers. The result may then be shorter than the
    // input, which the caller checks.
    while (std::fscanf(pipe, "%lf %lf %lf", &x, &y, &z) == 3)
        out.push_back({x / 100, y / 100, z / 100});
    // Waits for the command to end, so its input file is no longer in use when it is removed.
    pclose(pipe);
    std::remove(input.c_str());
    return out;
}

std::vector<std::vector<uint16_t>> grid(int channels, std::vector<uint16_t> steps) {
    // Begins with one empty colour, because each pass extends what is already there; an empty list
    // would stay empty. Three channels of 6 steps give 216 colours, four of 5 steps give 625, with
    // the last channel changing fastest.
    std::vector<std::vector<uint16_t>> out(1);
    for (int c = 0; c < channels; ++c) {
        std::vector<std::vector<uint16_t>> next;
        for (const auto& prefix : out)
            for (uint16_t s : steps) {
                next.push_back(prefix);
                next.back().push_back(s);
            }
        out = next;
    }
    return out;
}

void expectAgreement(const std::string& path, int intent, double tolerance) {
    JQ::IccProfile p;
    // A failed assertion leaves only this function, so the calling test goes on with its other
    // profiles and still removes its files.
    ASSERT_TRUE(p.load(path.c_str(), intent)) << path;
    const bool cmyk = p.colorSpace == JQ::iccSpaceCmyk;
    const auto colours = cmyk ? grid(4, {0, 16384, 32768, 50000, 65535})
                              : grid(3, {0, 8192, 21845, 32768, 50000, 65535});
    const auto want = transiccXyz(path, intent, colours);
    // Has to come before the loop, which reads both lists by the same index.
    ASSERT_EQ(want.size(), colours.size()) << path;
    // Only printed, never tested: it shows how much of the tolerance a profile uses up.
    double worst = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        const auto& c = colours[i];
        double xyz[3];
        ASSERT_TRUE(cmyk ? p.cmykToXyz(c[0], c[1], c[2], c[3], &xyz[0], &xyz[1], &xyz[2])
                         : p.transform16(c[0], c[1], c[2], &xyz[0], &xyz[1], &xyz[2]));
        for (int k = 0; k < 3; ++k) {
            worst = std::max(worst, std::fabs(xyz[k] - want[i][k]));
            EXPECT_NEAR(xyz[k], want[i][k], tolerance)
                << path << " intent " << intent << " colour " << i << " channel " << k;
        }
    }
    std::printf("  %s intent %d: largest difference %.5f\n",
                std::filesystem::path(path).filename().c_str(), intent, worst);
}

}  // namespace

TEST(IccLcmsAgreement, WriterProfilesAgreeWithTransicc) {
    if (!haveTransicc()) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    const std::string monitor = writeTemp("icc_lcms_monitor.icc", monitorProfile());
    const std::string printer = writeTemp("icc_lcms_printer.icc", printerProfile());
    const std::string scanner = writeTemp("icc_lcms_scanner.icc", scannerProfile());
    for (int intent : {0, 1}) {
        // The matrix profile is held to 0.002 of white. The two others get 0.01, five times as
        // much.
        expectAgreement(monitor, intent, 0.002);
        expectAgreement(printer, intent, 0.01);
        expectAgreement(scanner, intent, 0.01);
    }
    for (const auto& path : {monitor, printer, scanner}) std::remove(path.c_str());
}

TEST(IccLcmsAgreement, FreeVersion2MonitorProfilesAgreeWithTransicc) {
    if (!haveTransicc()) GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    const std::filesystem::path folder = "/usr/share/color/icc";
    int compared = 0;
    for (const char* name : {"sRGB.icc", "compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc",
                             "CineonLog_M.icc", "CineonLog_M_Knee_10.icc"}) {
        const auto path = folder / name;
        // A profile that is not installed is passed over, so the test works with whatever part of
        // the set is there.
        if (!std::filesystem::exists(path)) continue;
        for (int intent : {0, 1}) expectAgreement(path.string(), intent, 0.002);
        ++compared;
    }
    // Without this a run that compared nothing would count as passed.
    if (compared == 0) GTEST_SKIP() << "icc-profiles-free is not installed";
}
