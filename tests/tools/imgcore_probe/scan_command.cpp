/*
 * Scans up to the requested number of images through TwainLIB and writes each to its own file
 * through a fresh PamSink. Options come first, since some are passed on as environment variables
 * that have to be set before the library is used. The result is 0 after a normal end, even with no
 * images, 1 for a bad option or a failed write, 2 for a library exception and 4 without a source
 * manager.
 */
#include "tests/tools/imgcore_probe/scan_command.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "imgcore/twain/twain_lib.h"
#include "tests/tools/imgcore_probe/pam_sink.h"
#include "tests/tools/imgcore_probe/probe_options.h"

namespace {

int scanUsage(const char* arg) {
    std::fprintf(stderr, "bad option %s for scan\n", arg);
    return 1;
}

}  // namespace

int runScan(int argc, char** argv) {
    // The caller must have made sure that argv[2], the output path, is there.
    const std::string out = argv[2];
    int mode = 1, maxImages = 1;
    for (int i = 3; i < argc; ++i) {
        std::string name;
        const char* value = nullptr;
        if (!splitOption(argv[i], name, value)) return scanUsage(argv[i]);
        if (name == "mode") {
            if (!parseNumber(value, 1, 4, mode)) return scanUsage(argv[i]);
        } else if (name == "max") {
            if (!parseNumber(value, 1, 10000, maxImages)) return scanUsage(argv[i]);
        } else if (name == "device") {
            setenv("IMGCORE_TWAIN_DEVICE", value, 1);
        } else if (name == "sane") {
            setenv("IMGCORE_TWAIN_SANE", value, 1);
        } else {
            return scanUsage(argv[i]);
        }
    }
    // The source scans once per image asked for, then closes its window.
    if (!std::getenv("IMGCORE_TWAIN_AUTO")) {
        std::string actions;
        // max=3 gives "scan,scan,scan,close"; a value already in the environment is kept instead.
        for (int i = 0; i < maxImages; ++i) actions += "scan,";
        setenv("IMGCORE_TWAIN_AUTO", (actions + "close").c_str(), 1);
    }
    if (!TwainLIB::IsInstall()) {
        std::fprintf(stderr, "scan: no TWAIN source manager installed\n");
        return 4;
    }
    TwainLIB lib(nullptr);
    int images = 0;
    try {
        lib.setAppName(nullptr, 0x0100, "Corvane", "imgcore_probe");
        const auto xmode = static_cast<TwainLIB::XFERMODE>(mode);
        while (lib.open(nullptr, maxImages, xmode, ImageLIB::METHOD_DEFAULT)) {
            // The first image takes the path as given, later ones add a number: out.pam,
            // out.pam.1, out.pam.2. The sink keeps only a pointer to this string, so it must be
            // declared before the sink and outlive it.
            const std::string path = images == 0 ? out : out + "." + std::to_string(images);
            PamSink sink(path.c_str());
            // Leaving here destroys the unfinished sink, which removes its staged file; images
            // finished earlier stay and are counted.
            if (!lib.xfer(nullptr, sink)) break;
            if (!sink.finish()) {
                lib.close(nullptr);
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                return 1;
            }
            ++images;
        }
        lib.close(nullptr);
    } catch (const iXERR& e) {
        // The library is closed on this way out too, before the error is reported.
        lib.close(nullptr);
        std::fprintf(stderr, "iXERR %d: %s\n", e.xerr(), e.xmsg() ? e.xmsg() : "");
        return 2;
    }
    // Standard output carries only the count; messages go to standard error.
    std::printf("%d\n", images);
    return 0;
}

// SANE's test backend may lose its reader's buffer when a scan ends (a race inside the
// backend, not ours); the leak checker of sanitizer builds is told to ignore it.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its name, so the name and C linkage must stay although
    // nothing here calls it.
    return "leak:libsane-test.so\n";
}
