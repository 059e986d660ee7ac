// The colour-matching tables at start-up. The build places the program's data files beside it;
// with its Env folder start-up installs the default table file, and with a new, damaged or
// misnamed Env folder the tables of the plain rules the default file is made from. Either way a
// CMYK file opened at start-up is drawn through the tables, in this process and in the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/matching/cmm_install.h"
#include "engine/color/matching/color_lookups.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/view/zud_view.h"

namespace {

namespace fs = std::filesystem;
using appuitest::pumpUntil;

// The program's folder in the build tree: build/app beside build/tests.
fs::path builtProgramFolder() {
    return fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." / "app";
}

void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8 & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An uncompressed 8-bit CMYK TIFF (little-endian, one strip), written here.
std::string cmykTiff(int width, int height, const std::vector<std::array<uint8_t, 4>>& pixels) {
    const uint32_t pixelBytes = uint32_t(width * height * 4);
    const uint32_t bitsAt = 8, dataAt = 16;
    const uint32_t ifdAt = dataAt + pixelBytes;
    std::string out = "II";
    put16(out, 42);
    put32(out, ifdAt);
    for (int i = 0; i < 4; ++i) put16(out, 8);  // BitsPerSample values, at bitsAt
    for (const auto& p : pixels)
        for (uint8_t v : p) out += char(v);
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const Entry entries[] = {
        {256, 3, 1, uint32_t(width)},
        {257, 3, 1, uint32_t(height)},
        {258, 3, 4, bitsAt},
        {259, 3, 1, 1},
        {262, 3, 1, 5},
        {273, 4, 1, dataAt},
        {277, 3, 1, 4},
        {278, 3, 1, uint32_t(height)},
        {279, 4, 1, pixelBytes},
        {284, 3, 1, 1},
    };
    put16(out, std::size(entries));
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        put32(out, e.value);
    }
    put32(out, 0);
    return out;
}

// Ink samples at multiples of 16 (8-bit), which the lookups read at single table points, and
// the screen colours the plain rules give there, worked out here: each ink takes its share of
// the paper that black leaves, 255 (1 - ink) (1 - black) rounded, where the sample 16 n reads
// the table point n, which stands for 4096 n / 65535.
struct InkAndScreen {
    std::array<uint8_t, 4> cmyk;
    QRgb screen;
};
const InkAndScreen kPixels[] = {
    {{0, 0, 0, 0}, qRgb(255, 255, 255)},     {{240, 0, 0, 0}, qRgb(16, 255, 255)},
    {{64, 128, 192, 0}, qRgb(191, 127, 64)}, {{32, 0, 240, 64}, qRgb(167, 191, 12)},
    {{128, 64, 0, 128}, qRgb(64, 96, 127)},  {{0, 16, 80, 240}, qRgb(16, 15, 11)},
};
constexpr int kTableWidth = 3, kTableHeight = 2;

// The top-left corner of the view's black frame round the picture.
QPoint tableFrameCorner(const QImage& grab) {
    for (int y = 0; y + 1 < grab.height(); ++y)
        for (int x = 0; x + 1 < grab.width(); ++x)
            if (grab.pixel(x, y) == qRgb(0, 0, 0) && grab.pixel(x + 1, y) == qRgb(0, 0, 0) &&
                grab.pixel(x, y + 1) == qRgb(0, 0, 0))
                return {x, y};
    return {-1, -1};
}

// An Env folder and what start-up makes of it.
struct EnvCase {
    const char* name;
    void (*make)(const fs::path& env);
    JQ::CmmSource source;
    int32_t userError, defaultError;
};

void copyBuiltEnv(const fs::path& env) {
    fs::copy(builtProgramFolder() / "Env", env,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The build's default file cut inside its CMYK-to-RGB table.
void truncatedDefault(const fs::path& env) {
    fs::copy_file(builtProgramFolder() / "Env" / "defaultCMM.ycm", env / "defaultCMM.ycm");
    fs::resize_file(env / "defaultCMM.ycm", 100000);
}

const EnvCase kEnvs[] = {
    {"BuiltEnv", copyBuiltEnv, JQ::CmmSource::defaultFile, 0, 0},
    {"EmptyFolder", [](const fs::path&) {}, JQ::CmmSource::plainRules, 0, 0},
    {"TruncatedDefault", truncatedDefault, JQ::CmmSource::plainRules, 0, JQ::errMalformed},
    {"FolderNamedDefault",
     [](const fs::path& env) { fs::create_directory(env / "defaultCMM.ycm"); },
     JQ::CmmSource::plainRules, 0, 0},
    {"TruncatedUserAndFolderNamedDefault",
     [](const fs::path& env) {
         appuitest::writeFile(env / "userCMM.ycm", "Corvane");
         fs::create_directory(env / "defaultCMM.ycm");
     },
     JQ::CmmSource::plainRules, JQ::errMalformed, 0},
};

std::string caseName(const ::testing::TestParamInfo<EnvCase>& info) {
    return info.param.name;
}

// The file the tests open: kPixels in rows of kTableWidth.
fs::path writeInkTiff(const fs::path& folder) {
    std::vector<std::array<uint8_t, 4>> inks;
    for (const InkAndScreen& p : kPixels) inks.push_back(p.cmyk);
    const fs::path tiff = folder / "inks.tif";
    appuitest::writeFile(tiff, cmykTiff(kTableWidth, kTableHeight, inks));
    return tiff;
}

TEST(StartupTables, TheBuildPlacesTheProgramsDataFilesBesideIt) {
    const fs::path program = builtProgramFolder();
    if (!fs::exists(program / "lumicraft")) GTEST_SKIP() << "build/app/lumicraft is not built";
    for (const char* file : {"Env/defaultCMM.ycm", "Env/Polygon.moz", "Env/Grad.moz",
                             "Env/GradDefault.YGR", "DefPenBrush.dat"})
        EXPECT_TRUE(fs::is_regular_file(program / file)) << file;
    EXPECT_EQ(fs::file_size(program / "Env" / "defaultCMM.ycm"), 334184u);
}

class StartupWithEnv : public appuitest::PrivateFoldersTest,
                       public ::testing::WithParamInterface<EnvCase> {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    std::unique_ptr<CZudApp> app;
};

TEST_P(StartupWithEnv, ACmykFileOpenedAtStartUpIsDrawnThroughTheTables) {
    const EnvCase& c = GetParam();
    if (c.source == JQ::CmmSource::defaultFile &&
        !fs::exists(builtProgramFolder() / "Env" / "defaultCMM.ycm"))
        GTEST_SKIP() << "the build's Env folder is not there";
    c.make(folder / "env");
    const fs::path tiff = writeInkTiff(files());

    // As in a new process: no tables until start-up installs them.
    JQ::cmm::resetTablesForTesting();
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                       QString::fromStdString(tiff.string())});
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(JQ::cmm::tablesInstalled());
    const JQ::ColorMatchStartup& startup = JQ::lastColorMatchStartup();
    EXPECT_EQ(startup.source, c.source);
    EXPECT_EQ(startup.userFileError, c.userError);
    EXPECT_EQ(startup.defaultFileError, c.defaultError);

    ASSERT_NE(app->m_pMainWnd, nullptr);
    ASSERT_EQ(app->m_pMainWnd->children().size(), 1u) << "the file opened";
    auto* view = dynamic_cast<CZudView*>(app->m_pMainWnd->children()[0]->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->grab();
    for (int i = 0; i < 1000 && view->drawProgressive(1000, false) > 0; ++i) {
    }
    const QImage grab = view->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QPoint inside = tableFrameCorner(grab) + QPoint(1, 1);
    ASSERT_NE(inside, QPoint(0, 0)) << "the picture's frame is drawn";
    for (int i = 0; i < kTableWidth * kTableHeight; ++i) {
        const QPoint at = inside + QPoint(i % kTableWidth, i / kTableWidth);
        EXPECT_EQ(grab.pixel(at), kPixels[i].screen)
            << "pixel " << i << " is " << std::hex << grab.pixel(at);
    }
}

INSTANTIATE_TEST_SUITE_P(EnvFolders, StartupWithEnv, ::testing::ValuesIn(kEnvs), caseName);

// The program itself, started on a CMYK file, keeps running past its first drawing; the built
// Env folder is the one beside it (no LUMICRAFT_ENV), as scripts/run.sh starts it.
class ProgramStartsOnACmykFile : public appuitest::PrivateFoldersTest,
                                 public ::testing::WithParamInterface<EnvCase> {
  protected:
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();  // never a clean exit: it would write its state into the Env folder
            program.waitForFinished(5000);
        }
        PrivateFoldersTest::TearDown();
    }
    QProcess program;
};

TEST_P(ProgramStartsOnACmykFile, AndKeepsRunning) {
    const QString path = QString::fromStdString((builtProgramFolder() / "lumicraft").string());
    if (!fs::exists(path.toStdString())) GTEST_SKIP() << "build/app/lumicraft is not built";
    const EnvCase& c = GetParam();
    const bool builtEnv = c.source == JQ::CmmSource::defaultFile;
    if (!builtEnv) c.make(folder / "env");
    const fs::path tiff = writeInkTiff(files());
    const fs::path report = folder / "documents.txt";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (builtEnv)
        env.remove(QStringLiteral("LUMICRAFT_ENV"));
    else
        env.insert(QStringLiteral("LUMICRAFT_ENV"),
                   QString::fromStdString((folder / "env").string()));
    env.insert(QStringLiteral("LUMICRAFT_REPORT_DOCUMENTS"), QString::fromStdString(report));
    program.setProcessEnvironment(env);
    program.start(path, {QStringLiteral("-nosplash"), QString::fromStdString(tiff.string())});
    ASSERT_TRUE(program.waitForStarted(10000));
    auto reported = [&] {
        std::ifstream in(report);
        std::string line;
        return std::getline(in, line) && line == tiff.string();
    };
    EXPECT_TRUE(pumpUntil(reported, 30000)) << program.readAllStandardError().toStdString();
    // The view draws on the first passes of the event loop after the file opened.
    pumpUntil([&] { return program.state() == QProcess::NotRunning; }, 2000);
    EXPECT_EQ(program.state(), QProcess::Running)
        << "exit status " << program.exitStatus() << " code " << program.exitCode() << "\n"
        << program.readAllStandardError().toStdString();
}

// The built Env folder and the three broken ones (the first four).
INSTANTIATE_TEST_SUITE_P(EnvFolders, ProgramStartsOnACmykFile,
                         ::testing::ValuesIn(std::begin(kEnvs), std::begin(kEnvs) + 4), caseName);

}  // namespace
