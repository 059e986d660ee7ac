// imgcore_probe: loads and saves images through ImageLIB as the program does.
//   imgcore_probe info FILE
//   imgcore_probe decode FILE OUT.pam [name=value ...]
//   imgcore_probe layers FILE
//   imgcore_probe preview FILE W H OUT.pam
//   imgcore_probe encode IN.pam FORMAT OUT [name=value ...]
//   imgcore_probe dialog open|save|setup-open|setup-save [opt=FILE] [grab=OUT.png] ACTION...
//   imgcore_probe scan OUT.pam [mode=1|2] [max=N] [device=NAME] [sane=OPTION=VALUE,...]
// The options are described in tests/tools/README.md.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/dlgopt.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/load_notes.h"
#include "imgcore/core/pixio.h"
#include "tests/tools/imgcore_probe/cp932_text.h"
#include "tests/tools/imgcore_probe/dialog_command.h"
#include "tests/tools/imgcore_probe/pam_sink.h"
#include "tests/tools/imgcore_probe/pam_source.h"
#include "tests/tools/imgcore_probe/probe_options.h"
#include "tests/tools/imgcore_probe/scan_command.h"

namespace {

// Status 2 stands for trouble reported by the library; bad arguments and files the probe itself
// cannot read or write give 1.
int fail(const iXERR& e) {
    std::fprintf(stderr, "iXERR %d: %s\n", e.xerr(), e.xmsg() ? e.xmsg() : "");
    return 2;
}

// The load kept what a damaged file holds (the library noted it): the output is written and the
// exit status says the picture may be incomplete.
constexpr int kExitDamaged = 3;

int keptDamaged(const char* path) {
    // The error object is built just for its number and text and is not thrown.
    const ImageLIB::Err e(IXERR_DAMAGED);
    std::fprintf(stderr, "iXERR %d: %s: %s (the rows it holds were kept)\n", e.xerr(), path,
                 e.xmsg() ? e.xmsg() : "");
    return kExitDamaged;
}

int writeFailed(const char* path) {
    std::fprintf(stderr, "%s: cannot write\n", path);
    return 1;
}

int badOption(const char* arg, const char* command) {
    std::fprintf(stderr, "bad option %s for %s\n", arg, command);
    return 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: imgcore_probe info FILE\n"
                 "       imgcore_probe decode FILE OUT.pam [width=N height=N size=W,H image=N "
                 "sub=0|1 res=DPI grey=0|1 pcdsize=0..4 merged=0|1]\n"
                 "       imgcore_probe layers FILE\n"
                 "       imgcore_probe preview FILE W H OUT.pam\n"
                 "       imgcore_probe encode IN.pam FORMAT OUT [name=value ...]\n"
                 "       imgcore_probe dialog open|save|setup-open|setup-save [opt=FILE] "
                 "[grab=OUT.png] ACTION...\n"
                 "       imgcore_probe scan OUT.pam [mode=1|2] [max=N] [device=NAME] "
                 "[sane=OPTION=VALUE,...]\n");
    return 1;
}

// The load table of the built-in handlers over the current defaults; its entries' records
// are those a load with the defaults uses.
struct LoadTable {
    // Must stay declared above table: members are initialised in declaration order, and the
    // table's constructor takes this object.
    ImageLIB::FileIO none;
    FormatTable table{ImageLIB::defaultOpenFileDLGOPT, none, true, 0};
};

// The main extension of an entry's type ("" for the default handler).
std::string mainExtension(const FormatEntry& e) {
    return e.type && e.type->ext ? e.type->ext : "";
}

const char* handlerName(const char* path) {
    LoadTable t;
    const FormatEntry& e = t.table.byPath(path);
    // The dash keeps the last column of the info line filled when the entry has no type or no
    // name.
    return e.type && e.type->name && e.type->name[0] ? e.type->name : "-";
}

// Loads `path` into `sink`; 0 when loaded, else the exit status.
int load(const char* path, PamSink& sink, ImageLIB::FileIO& io, const char* out) {
    try {
        if (!ImageLIB().load(path, sink, io, 1)) {
            std::fprintf(stderr, "iXERR 4001: no handler\n");
            return 2;
        }
    } catch (const iXERR& e) {
        // When the sink could not write, the exception is a consequence of that, so the output
        // file is named instead of the library's error. With no output path the library's error is
        // reported.
        return sink.failed() && out ? writeFailed(out) : fail(e);
    }
    return 0;
}

int runInfo(const char* path, ImageLIB::FileIO& io) {
    ImgFileInfo_t info;
    // An iXERR thrown here is not caught locally; main turns it into status 2.
    if (!ImageLIB().load(path, info, io, 1)) {
        std::fprintf(stderr, "iXERR 4000: not readable\n");
        return 2;
    }
    const PixInfo_t& p = info.pixInfo;
    std::printf("%d %d %d %d %s\n", p.width, p.height, p.bitsPerSample, p.samplesPerPixel,
                handlerName(path));
    return 0;
}

// Options are handled in two ways: size and image choice go to the sink, the rest is written
// straight into the handler's default record. load() is passed no options, so those in-place edits
// are how they reach the decoder.
int runDecode(int argc, char** argv, ImageLIB::FileIO& io) {
    const char* path = argv[2];
    const char* out = argv[3];
    PamSink sink(out);
    LoadTable t;
    // Null when the handler has no record; res and the format's own options are then refused.
    iIMGIO::DLGINFO* rec = t.table.byPath(path).info;
    const std::string ext = mainExtension(t.table.byPath(path));
    int width = 0, height = 0, image = 0, sub = 0;
    bool layered = false;
    for (int i = 4; i < argc; ++i) {
        std::string name;
        const char* value = nullptr;
        if (!splitOption(argv[i], name, value)) return usage();
        int v = 0;
        bool ok = true;
        if (name == "width") {
            ok = parseSize(value, width);
        } else if (name == "height") {
            ok = parseSize(value, height);
        } else if (name == "size") {
            ok = parseSizePair(value, width, height);
        } else if (name == "image") {
            // Either of image and sub switches to picking one image, the other staying 0: "sub=1"
            // alone asks for image 0, sub-image 1.
            ok = parseNumber(value, 0, 32766, image), layered = true;
        } else if (name == "sub") {
            ok = parseNumber(value, 0, 1, sub), layered = true;
        } else if (name == "res") {
            ok = rec && parseNumber(value, 0, 65535, v);
            // The record changes only after the value has passed its range check, which also makes
            // it fit 16 bits; of the user flags just the one bit is cleared.
            if (ok) {
                rec->resolution = static_cast<uint16_t>(v);
                rec->user &= static_cast<uint8_t>(~iIMGIO::DLGINFO::FILE_RESOLUTION);
            }
        } else {
            const LoadOption o = loadOption(ext, name);
            // A format option is one byte at an offset in the record. A negative offset means the
            // name is unknown, and the check against the record's own size keeps the write inside
            // it.
            if (o.offset < 0 || !rec || o.offset >= rec->size) {
                std::fprintf(stderr, "unknown option %s for %s\n", name.c_str(),
                             ext.empty() ? path : ext.c_str());
                return 1;
            }
            ok = parseNumber(value, 0, o.max, v);
            if (ok) reinterpret_cast<uint8_t*>(rec)[o.offset] = static_cast<uint8_t>(v);
        }
        if (!ok) return badOption(argv[i], "decode");
    }
    // Size and selection must be set before the load, which feeds the sink as it runs.
    sink.setSize(width, height);
    if (layered) sink.select(image, sub);
    if (const int status = load(path, sink, io, out)) return status;
    // The load itself succeeds even if the wanted image was not among those delivered, so that is
    // checked separately.
    if (layered && !sink.found()) {
        std::fprintf(stderr, "%s: no image %d sub-image %d\n", path, image, sub);
        return 1;
    }
    // The output is completed before damage is looked at, so status 3 still comes with a finished
    // file.
    if (!sink.finish()) return writeFailed(out);
    return ImgLoadNotes::damaged() ? keptDamaged(path) : 0;
}

int runLayers(const char* path, ImageLIB::FileIO& io) {
    // With no output path the sink serves only to collect the facts of the images.
    PamSink sink(nullptr);
    sink.listAll();
    if (const int status = load(path, sink, io, nullptr)) return status;
    for (const ImageFacts& f : sink.images())
        std::printf("%d\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", f.index,
                    cp932ToUtf8(f.name).c_str(), f.area.left, f.area.top, f.area.right,
                    f.area.bottom, f.blendMode, f.opacity, f.visible, f.subImages);
    return 0;
}

// A preview size: 0 (the file's) or 1..65536.
bool parsePreviewSize(const char* text, int& out) {
    return parseNumber(text, 0, 65536, out);
}

int runPreview(char** argv, ImageLIB::FileIO& io) {
    const char* path = argv[2];
    const char* out = argv[5];
    int width = 0, height = 0;
    if (!parsePreviewSize(argv[3], width) || !parsePreviewSize(argv[4], height)) return usage();
    ImgFileInfo_t info;
    if (!ImageLIB().load(path, info, io, 1)) {
        std::fprintf(stderr, "iXERR 4000: not readable\n");
        return 2;
    }
    // The preview's own size, else the image's, as the open dialog makes its bitmap.
    if (width == 0) width = info.previewWidth > 0 ? info.previewWidth : info.pixInfo.width;
    // Each side is filled in by itself, without keeping proportions: "0 120" on a 640 by 480 image
    // that states no preview size gives 640 by 120.
    if (height == 0) height = info.previewHeight > 0 ? info.previewHeight : info.pixInfo.height;
    // The table has to live until loadPreview is done, since e refers to an entry in it.
    LoadTable t;
    const FormatEntry& e = t.table.byPath(path);
    DIBmp bmp;
    // A file that yields no usable size ends here too, with the same error as a failed allocation.
    if (width < 1 || height < 1 || !bmp.create(width, height, 32, 1))
        return fail(ImageLIB::Err(IXERR_MEMORY));
    if (!e.io->loadPreview(path, e.target, &info, &bmp, e.typeIndex)) {
        std::fprintf(stderr, "%s: no preview\n", path);
        return 2;
    }
    PamHeader h;
    h.width = width;
    h.height = height;
    PamWriter pam;
    if (!pam.create(out, h)) return writeFailed(out);
    // The preview's alpha counts only in a file with transparency.
    const bool alpha = info.pixInfo.hasAlpha != 0;
    std::vector<uint8_t> row(4 * static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const auto* px = reinterpret_cast<const RGB32_t*>(bmp.row(y));
        for (int x = 0; x < width; ++x) {
            uint8_t* o = &row[4 * static_cast<size_t>(x)];
            // Channels are copied by name, so the output is R, G, B, A whatever the bitmap's byte
            // order; without transparency the alpha is a fixed 255, fully opaque.
            o[0] = px[x].r, o[1] = px[x].g, o[2] = px[x].b, o[3] = alpha ? px[x].a : 255;
        }
        if (!pam.put(0, y, row)) return writeFailed(out);
    }
    return pam.finish() ? 0 : writeFailed(out);
}

// Edits the default save record of the chosen format byte by byte, then lets the library pull the
// pixels from a PamSource over the opened input.
int runEncode(int argc, char** argv, ImageLIB::FileIO& io) {
    PamReader img;
    std::string err;
    if (!img.open(argv[2], err)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], err.c_str());
        return 1;
    }
    std::string format = argv[3];
    // The long spellings are mapped first, because both the record and the option offsets are
    // looked up by the short form.
    if (format == "jpeg") format = "jpg";
    if (format == "tiff") format = "tif";
    if (format == "epsf") format = "eps";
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
        // For jpg the record's byte 10 takes part in the lookup and is read afresh for each
        // option, so an option that changes it affects how the names after it resolve: their order
        // matters.
        const int off = saveOptionOffset(format, name, format == "jpg" ? bytes[10] : 0);
        if (off < 0 || off >= rec->size) {
            std::fprintf(stderr, "unknown option %s for %s\n", name.c_str(), format.c_str());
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
        // An exception is swallowed only if the input failed during the save, to be reported below
        // as unreadable with status 1; others go on to main and give status 2.
        if (!src.failed()) throw;
    }
    // Asked after a normal return as well, so a read failure counts even when save reports
    // success.
    if (src.failed()) {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Every command needs at least one operand, so argv[2] may be read from here on.
    if (argc < 3) return usage();
    if (!JQW32LIB::Init("imgcore_probe", "imgcore_probe", JQW32LIB::INTERFACE_VERSION)) {
        std::fprintf(stderr, "imgcore_probe: the library refused to start\n");
        return 2;
    }
    ImageLIB::FileIO io;
    // Comes before the dispatch because decode and encode look up and edit the default option
    // records.
    ImageLIB::initFileDLGOPT(io, true);
    const std::string cmd = argv[1];
    try {
        if (cmd == "info") return runInfo(argv[2], io);
        // The argument counts are part of the match: a known command with too few operands falls
        // through to the usage text at the end.
        if (cmd == "decode" && argc >= 4) return runDecode(argc, argv, io);
        if (cmd == "layers" && argc == 3) return runLayers(argv[2], io);
        if (cmd == "preview" && argc == 6) return runPreview(argv, io);
        if (cmd == "encode" && argc >= 5) return runEncode(argc, argv, io);
        if (cmd == "scan") return runScan(argc, argv);
        if (cmd == "dialog") return runDialog(argc, argv, io);
    } catch (const iXERR& e) {
        return fail(e);
    }
    return usage();
}
