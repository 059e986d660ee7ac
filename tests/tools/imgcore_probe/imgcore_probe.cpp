// imgcore_probe: loads and saves images through ImageLIB as the program does.
//   imgcore_probe info FILE
//   imgcore_probe decode FILE OUT.pam [width=N] [height=N]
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

// Splits an argument written name=value; false when it has no '='.
bool splitOption(const char* arg, std::string& name, const char*& value) {
    const char* eq = std::strchr(arg, '=');
    if (!eq) return false;
    name.assign(arg, static_cast<size_t>(eq - arg));
    value = eq + 1;
    return true;
}

// A size option: a whole number 1..65536.
bool parseSize(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 65536) return false;
    out = static_cast<int>(v);
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: imgcore_probe info FILE\n"
                 "       imgcore_probe decode FILE OUT.pam [width=N] [height=N]\n"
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
        if (cmd == "decode" && argc >= 4) {
            PamSink sink(argv[3]);
            int width = 0, height = 0;
            for (int i = 4; i < argc; ++i) {
                std::string name;
                const char* value = nullptr;
                if (!splitOption(argv[i], name, value)) return usage();
                int* size = name == "width" ? &width : name == "height" ? &height : nullptr;
                if (!size || !parseSize(value, *size)) {
                    std::fprintf(stderr, "bad option %s for decode\n", argv[i]);
                    return 1;
                }
            }
            sink.setSize(width, height);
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
                std::string name;
                const char* value = nullptr;
                if (!splitOption(argv[i], name, value)) return usage();
                const int off = optionOffset(format, name, format == "jpg" ? bytes[10] : 0);
                if (off < 0 || off >= rec->size) {
                    std::fprintf(stderr, "unknown option %s for %s\n", name.c_str(),
                                 format.c_str());
                    return 1;
                }
                bytes[off] = static_cast<uint8_t>(std::atoi(value));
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
