// imgcore_probe: loads and saves images through ImageLIB as the program does.
//   imgcore_probe info FILE
//   imgcore_probe decode FILE OUT.pam
//   imgcore_probe encode IN.pam FORMAT OUT [name=value ...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/pixio.h"
#include "tests/tools/imgcore_probe/pam_sink.h"
#include "tests/tools/imgcore_probe/pam_source.h"

namespace {

int fail(const iXERR& e) {
    std::fprintf(stderr, "iXERR %d: %s\n", e.xerr(), e.xmsg() ? e.xmsg() : "");
    return 2;
}

// Option bytes by name for each saved format (offsets in the record).
int optionOffset(const std::string& format, const std::string& name, int preset) {
    static const std::map<std::string, std::map<std::string, int>> table = {
        {"bmp", {{"colours", 10}, {"dither", 11}}},
        {"gif", {{"colours", 10}, {"dither", 11}, {"interlace", 12}}},
        {"png", {{"colours", 10}, {"dither", 11}, {"filter", 12}, {"interlace", 13}}},
        {"jpg", {{"preset", 10}, {"progressive", 11}, {"cmyk2rgb", 12}}},
    };
    if (name == "background") return 7;
    if (format == "jpg") {
        if (name == "quality") return 13 + preset;
        if (name == "smoothing") return 18 + preset;
        if (name == "sampling") return 23 + preset;
    }
    auto f = table.find(format);
    if (f == table.end()) return -1;
    auto o = f->second.find(name);
    return o == f->second.end() ? -1 : o->second;
}

const char* handlerName(const char* path) {
    ImageLIB::FileIO none;
    FormatTable table(ImageLIB::defaultOpenFileDLGOPT, none, true, 0);
    const FormatEntry& e = table.byPath(path);
    return e.type && e.type->name && e.type->name[0] ? e.type->name : "-";
}

int writeFailed(const char* path) {
    std::fprintf(stderr, "%s: cannot write\n", path);
    return 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: imgcore_probe info FILE\n"
                 "       imgcore_probe decode FILE OUT.pam\n"
                 "       imgcore_probe encode IN.pam FORMAT OUT [name=value ...]\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    if (!JQW32LIB::Init("imgcore_probe", "imgcore_probe", JQW32LIB::INTERFACE_VERSION)) {
        std::fprintf(stderr, "imgcore_probe: the library refused to start\n");
        return 2;
    }
    ImageLIB::FileIO io;
    ImageLIB::initFileDLGOPT(io, true);
    const std::string cmd = argv[1];
    try {
        if (cmd == "info") {
            ImgFileInfo_t info;
            if (!ImageLIB().load(argv[2], info, io, 1)) {
                std::fprintf(stderr, "iXERR 4000: not readable\n");
                return 2;
            }
            const PixInfo_t& p = info.pixInfo;
            std::printf("%d %d %d %d %s\n", p.width, p.height, p.bitsPerSample, p.samplesPerPixel,
                        handlerName(argv[2]));
            return 0;
        }
        if (cmd == "decode" && argc == 4) {
            PamSink sink(argv[3]);
            try {
                if (!ImageLIB().load(argv[2], sink, io, 1)) {
                    std::fprintf(stderr, "iXERR 4001: no handler\n");
                    return 2;
                }
            } catch (const iXERR& e) {
                return sink.failed() ? writeFailed(argv[3]) : fail(e);
            }
            return sink.finish() ? 0 : writeFailed(argv[3]);
        }
        if (cmd == "encode" && argc >= 5) {
            PamReader img;
            std::string err;
            if (!img.open(argv[2], err)) {
                std::fprintf(stderr, "%s: %s\n", argv[2], err.c_str());
                return 1;
            }
            std::string format = argv[3];
            if (format == "jpeg") format = "jpg";
            ImageLIB::DLGOPT* opt = ImageLIB::defaultSaveFileDLGOPT;
            iIMGIO::DLGINFO* rec = opt ? opt->dlgInfo(format.c_str()) : nullptr;
            if (!rec) {
                std::fprintf(stderr, "no save options for %s\n", format.c_str());
                return 1;
            }
            auto* bytes = reinterpret_cast<uint8_t*>(rec);
            for (int i = 5; i < argc; ++i) {
                const char* eq = std::strchr(argv[i], '=');
                if (!eq) return usage();
                const std::string name(argv[i], static_cast<size_t>(eq - argv[i]));
                const int off = optionOffset(format, name, format == "jpg" ? bytes[10] : 0);
                if (off < 0 || off >= rec->size) {
                    std::fprintf(stderr, "unknown option %s for %s\n", name.c_str(),
                                 format.c_str());
                    return 1;
                }
                bytes[off] = static_cast<uint8_t>(std::atoi(eq + 1));
            }
            PamSource src(img);
            try {
                if (!ImageLIB().save(argv[4], src, io, true, opt, false)) {
                    std::fprintf(stderr, "iXERR 4001: no handler\n");
                    return 2;
                }
            } catch (const iXERR& e) {
                if (!src.failed()) throw;
            }
            if (src.failed()) {
                std::fprintf(stderr, "%s: cannot read\n", argv[2]);
                return 1;
            }
            return 0;
        }
    } catch (const iXERR& e) {
        return fail(e);
    }
    return usage();
}
