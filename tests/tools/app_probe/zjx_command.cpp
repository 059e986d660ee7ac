// app_probe zjx-*: zjx-write puts one picture as the only layer of a document (alpha as its
// opacity plane), with the paths of record files in its path list, and saves it through the
// native format handler in a save mode; zjx-read opens a .zjx (native or flat) and writes its
// composite or its preview; zjx-info prints what the file holds, one item a line.
#include "tests/tools/app_probe/zjx_command.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/native/file_io.h"
#include "app/native/flat_archive.h"
#include "app/native/native_file.h"
#include "app/native/zjx_io.h"
#include "app/shell_seams.h"
#include "app/text/cp932_convert.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/load_notes.h"
#include "platform/compound/compound_file.h"
#include "tests/tools/app_probe/app_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "tests/tools/engine_probe/path_record_file.h"

namespace app_probe {

namespace {

int zjxUsage(const char* command, const char* why) {
    std::fprintf(stderr,
                 "app_probe %s: %s\n"
                 "usage: app_probe zjx-write IN.pam OUT.zjx [mode=0..4] [depth=8|16] "
                 "[resolution=N] [title=T] [manager=T] [layer=MORE.pam ...] [page=V1,...,V12] "
                 "[print-options=N] [bleed=N] [frame=N] [path=RECORD ...]\n"
                 "       app_probe zjx-read IN.zjx OUT.pam [preview=1]\n"
                 "       app_probe zjx-info IN.zjx\n",
                 command, why);
    return exitUsage;
}

// Prints the error's number and the path, adds the error's own text only when it has one, and
// returns the exit code so that callers can report and leave in one statement.
int refused(const iXERR& e, const char* path) {
    const char* text = e.xmsg();
    std::fprintf(stderr, "iXERR %d: %s%s%s\n", e.xerr(), path, text ? ": " : "", text ? text : "");
    return exitRefused;
}

// Control characters of a stream name as \xNN.
std::string printableName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // The character is unsigned here, so CP932 bytes from 0x80 up do not count as negative and
        // pass through unchanged. A byte of 5 comes out as \x05.
        if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A text that does not convert prints as a single question mark, so its line still has a value.
std::string utf8Of(const std::string& cp932) {
    std::optional<std::string> text = utf8FromCp932Text(cp932);
    return text ? *text : std::string("?");
}

// Twelve whole numbers separated by commas: the page values from the paper width to the white
// background flag.
bool parsePageValues(const char* text, std::optional<std::array<int32_t, 12>>& out) {
    std::array<int32_t, 12> values{};
    std::string rest(text);
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t comma = rest.find(',');
        // A comma must follow each value except the twelfth. Eleven values fail at the eleventh,
        // where the comma is missing, and thirteen fail at the twelfth, where there is one too
        // many. out is set only after the whole list has been read.
        if ((comma == std::string::npos) != (i + 1 == values.size())) return false;
        long v = 0;
        if (!parseInt(rest.substr(0, comma).c_str(), INT32_MIN, INT32_MAX, v)) return false;
        values[i] = int32_t(v);
        if (comma != std::string::npos) rest = rest.substr(comma + 1);
    }
    out = values;
    return true;
}

}  // namespace

int zjxWriteCommand(int argc, char** argv) {
    const char* name = "zjx-write";
    if (argc < 2) return zjxUsage(name, "IN.pam and OUT.zjx are needed");
    long mode = 0, depth = 16, resolution = 72;
    std::string title, manager;
    std::vector<const char*> moreLayers;
    std::vector<const char*> pathRecords;
    std::optional<std::array<int32_t, 12>> page;
    // Kept optional so that a key that was not given leaves the record's own default in place,
    // while a given 0 is still written.
    std::optional<long> printOptions, bleed, frame;
    for (int i = 2; i < argc; ++i) {
        const char* v = nullptr;
        // Turns false for a bad value and for an unknown key alike, and both end in the same usage
        // text. Repeated layer= and path= keys add up in order; for the other keys the last one
        // wins.
        bool ok = true;
        if ((v = optionValue(argv[i], "mode")))
            ok = parseInt(v, 0, 4, mode);
        else if ((v = optionValue(argv[i], "depth")))
            ok = parseInt(v, 8, 16, depth) && (depth == 8 || depth == 16);
        else if ((v = optionValue(argv[i], "resolution")))
            ok = parseInt(v, 1, 65535, resolution);
        else if ((v = optionValue(argv[i], "title"))) {
            std::optional<std::string> t = cp932FromUtf8(v);
            ok = t.has_value();
            if (ok) title = *t;
        } else if ((v = optionValue(argv[i], "manager"))) {
            std::optional<std::string> t = cp932FromUtf8(v);
            ok = t.has_value();
            if (ok) manager = *t;
        } else if ((v = optionValue(argv[i], "layer")))
            moreLayers.push_back(v);
        else if ((v = optionValue(argv[i], "path")))
            pathRecords.push_back(v);
        else if ((v = optionValue(argv[i], "page"))) {
            ok = parsePageValues(v, page);
        } else if ((v = optionValue(argv[i], "print-options"))) {
            long n = 0;
            ok = parseInt(v, 0, 0xFFFF, n);
            printOptions = n;
        } else if ((v = optionValue(argv[i], "bleed"))) {
            long n = 0;
            ok = parseInt(v, INT32_MIN, INT32_MAX, n);
            bleed = n;
        } else if ((v = optionValue(argv[i], "frame"))) {
            long n = 0;
            ok = parseInt(v, INT32_MIN, INT32_MAX, n);
            frame = n;
        } else
            ok = false;
        if (!ok)
            return zjxUsage(name,
                            "options: mode=0..4 depth=8|16 resolution=N title=T manager=T "
                            "layer=MORE.pam page=V1,...,V12 print-options=0..65535 bleed=N "
                            "frame=N path=RECORD (texts must have CP932 codes)");
    }
    ensureEngineServices();
    std::string error;
    std::unique_ptr<JQ::FBitmap> layer = engine_probe::readPamLayer(argv[0], int32_t(depth), error);
    if (!layer) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return exitUsage;
    }
    // The first picture sets the size of the document. Its width and height are read before the
    // layer is released to the tree below, after which the pointer is null.
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(layer->width, layer->height);
    FBitmapFileIO record;
    // The record gets a plain pointer while root keeps the tree, so root has to live until
    // saveFile has returned.
    record.tree = root.get();
    record.info.width = layer->width;
    record.info.height = layer->height;
    record.info.resolution = int32_t(resolution);
    record.info.bitsPerChannel = int32_t(depth);
    record.info.manager = manager;
    record.summary.setTitle(title);
    // Page values as given, in range or not, so that readers can be checked against them.
    if (page) record.info.page = *page;
    // The field is signed, so values above 32767 are stored as negative: 40000 becomes -25536.
    // zjx-info casts back to unsigned and prints 40000 again.
    if (printOptions) record.info.pageShort = int16_t(uint16_t(*printOptions));
    if (bleed) record.info.pageValue1 = int32_t(*bleed);
    if (frame) record.info.pageValue2 = int32_t(*frame);
    dataGroupOf(*root)->appendChild(layer.release(), false);
    // Further pictures go above it, each a layer of its own at the origin.
    for (const char* path : moreLayers) {
        // Read at the same depth as the first layer. A picture that cannot be read ends the
        // command before anything is saved.
        std::unique_ptr<JQ::FBitmap> more = engine_probe::readPamLayer(path, int32_t(depth), error);
        if (!more) {
            std::fprintf(stderr, "%s: %s\n", path, error.c_str());
            return exitUsage;
        }
        dataGroupOf(*root)->appendChild(more.release(), false);
    }
    for (const char* file : pathRecords) {
        std::unique_ptr<JQ::FStroke::Basis> path;
        // A record can fail in two ways: a thrown JQ::Err means its content is refused and gives
        // exitRefused, while a null result comes with a reason in error and gives exitUsage.
        try {
            path = engine_probe::readPathRecordFile(file, error);
        } catch (JQ::Err e) {
            std::fprintf(stderr, "JQ::Err %d: %s: the path record is refused\n", int(e), file);
            return exitRefused;
        }
        if (!path) {
            std::fprintf(stderr, "%s: %s\n", file, error.c_str());
            return exitUsage;
        }
        root->addPath(path.release());
    }

    ZJXxIO io;
    // The raw bytes are used as a DLGINFO through the cast below, hence the alignment. The buffer
    // has the handler's full option size, and defSaveInfo is told that same size.
    alignas(4) uint8_t options[kZjxSaveOptionSize] = {};
    auto* info = reinterpret_cast<iIMGIO::DLGINFO*>(options);
    // Defaults come first and the mode second; the other way round the defaults could replace the
    // mode that was asked for.
    io.defSaveInfo(kZjxSaveOptionSize, info, 0);
    setZjxSaveMode(*info, int32_t(mode));
    try {
        io.saveFile(argv[1], &record, info, 0);
    } catch (const iXERR& e) {
        return refused(e, argv[1]);
    }
    return exitOk;
}

int zjxReadCommand(int argc, char** argv) {
    const char* name = "zjx-read";
    if (argc < 2) return zjxUsage(name, "IN.zjx and OUT.pam are needed");
    long preview = 0;
    for (int i = 2; i < argc; ++i) {
        const char* v = optionValue(argv[i], "preview");
        // preview=0 is accepted too and means the same as leaving the key out.
        if (!v || !parseInt(v, 0, 1, preview)) return zjxUsage(name, "option: preview=1");
    }
    // Opened only to see whether it can be, so a missing file gives exitUsage and a plain message,
    // while a file the reader turns down gives exitRefused.
    std::FILE* probe = std::fopen(argv[0], "rb");
    if (!probe) {
        std::fprintf(stderr, "%s: cannot read\n", argv[0]);
        return exitUsage;
    }
    std::fclose(probe);
    std::unique_ptr<JQ::FBitmap> picture;
    if (preview) {
        // Native and flat files keep their previews in different places, so the kind of file picks
        // the reader. Both give null when there is no preview to be had, which is reported as a
        // read error.
        picture = isNativeFile(argv[0]) ? readNativePreview(argv[0], nullptr)
                                        : readFlatPreview(std::filesystem::path(argv[0]), nullptr);
        if (!picture) return refused(ImageLIB::Err(IXERR_READ), argv[0]);
    } else {
        ZJXxIO io;
        FBitmapFileIO record;
        try {
            io.loadFile(argv[0], &record, nullptr, 0);
        } catch (const iXERR& e) {
            return refused(e, argv[0]);
        }
        // The tree has to be taken out of the record here, because the record ends with this block
        // and the picture is still needed for the composite.
        picture = record.takeTree();
    }
    if (!engine_probe::writeComposite(*picture, argv[1])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return exitUsage;
    }
    return exitOk;
}

int zjxInfoCommand(int argc, char** argv) {
    if (argc != 1) return zjxUsage("zjx-info", "IN.zjx is needed");
    const char* path = argv[0];
    std::FILE* probe = std::fopen(path, "rb");
    if (!probe) {
        std::fprintf(stderr, "%s: cannot read\n", path);
        return exitUsage;
    }
    std::fclose(probe);
    const bool native = isNativeFile(path);
    std::printf("native %d\n", native ? 1 : 0);
    // The image stream's bytes: the "Image" stream of a compound file, else the whole file.
    std::vector<uint8_t> image;
    if (native) {
        auto storage = platform::CompoundReader::openFile(path);
        for (const std::string& stream : storage->streamNames()) {
            auto bytes = storage->readStream(stream.c_str(), INT32_MAX);
            // A stream that cannot be read prints -1, which keeps it apart from an empty one,
            // printed as 0.
            std::printf("stream %s %lld\n", printableName(stream).c_str(),
                        bytes ? static_cast<long long>(bytes->size()) : -1LL);
            // Moved only after its size has been printed, since the bytes are gone from the local
            // afterwards.
            if (stream == kNativeImageStream && bytes) image = std::move(*bytes);
        }
    } else if (std::FILE* f = std::fopen(path, "rb")) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && image.size() < INT32_MAX)
            image.insert(image.end(), buffer, buffer + n);
        std::fclose(f);
    }
    JQ::ZJXInfo head;
    // Sized for the longer of the two lengths tried below, so one buffer serves both tries.
    std::vector<uint8_t> block(644);
    int32_t blockLength = 0;
    // The length of the settings block is not known beforehand, so the longer one is tried first
    // and then the shorter. blockLength goes in as the expected length and comes back as the
    // outcome, with 0 for a failed try. If both fail, "block 0" is printed and the command goes
    // on.
    for (int32_t expected : {644, 348}) {
        blockLength = expected;
        // A new archive for each try starts reading at the first byte again, wherever the last try
        // stopped.
        JQ::MemArc arc(image.data(), static_cast<int32_t>(image.size()));
        try {
            JQ::readZJXInfo(arc, head, block.data(), &blockLength, JQ::zjxChunkSettings);
        } catch (const JQ::Err&) {
            blockLength = 0;
        }
        if (blockLength != 0) break;
    }
    // Only the high part of the version is shown, so 0x0203 prints as 2. These lines come out
    // before the full load and so stay useful for a file that the load then refuses.
    std::printf("header %d\nblock %d\n", head.version >> 8, blockLength);

    ZJXxIO io;
    FBitmapFileIO record;
    // The handler opens the file again by its path and does not use the bytes collected above,
    // which served only the header lines.
    try {
        io.loadFile(path, &record, nullptr, 0);
    } catch (const iXERR& e) {
        return refused(e, path);
    }
    const DocFileInfo& i = record.info;
    std::printf("source-kind %d\nsize %d %d\nresolution %d\nbits %d\nmode %d\n", i.sourceKind,
                i.width, i.height, i.resolution, i.bitsPerChannel, i.colorMode);
    std::printf("page");
    for (int32_t v : i.page) std::printf(" %d", v);
    std::printf("\nprint-options %u\nbleed %d\nframe %d\n", unsigned(uint16_t(i.pageShort)),
                i.pageValue1, i.pageValue2);
    // The summary lines are left out for a flat file instead of being printed empty.
    if (native) {
        const SummaryInfo& s = record.summary;
        const std::pair<const char*, std::string> texts[] = {
            {"title", s.title()},       {"subject", s.subject()},  {"author", s.author()},
            {"revision", s.revision()}, {"app-name", s.appName()}, {"manager", i.manager},
            {"company", i.company},     {"category", i.category}};
        for (const auto& [key, value] : texts)
            std::printf("summary %s %s\n", key, utf8Of(value).c_str());
    }
    std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
    // Paths belong to the root type alone, so a tree with another kind of top node prints no path
    // lines.
    if (const auto* root = dynamic_cast<const JQ::FBitmapRoot*>(tree.get()))
        for (int32_t i = 0; i < root->paths.count; ++i) {
            const char* pathName = root->paths[i]->pathName();
            // A null or empty name is printed as a dash, so the line keeps its number of fields.
            // Layer names below are treated the same way.
            std::printf("path %d %s\n", i, pathName && *pathName ? pathName : "-");
        }
    // A tree without a data group prints no layer lines, and this is not an error. Otherwise the
    // layers are numbered from 0 in the order of the group's children.
    if (JQ::FBitmap* data = dataGroupOf(*tree)) {
        int index = 0;
        for (JQ::FBitmap* layer : data->children())
            std::printf("layer %d %s %d %d %d %d %d\n", index++,
                        *layer->name.c_str() ? layer->name.c_str() : "-", layer->kind(),
                        layer->width, layer->height, layer->offset.x, layer->offset.y);
    }
    std::unique_ptr<JQ::FBitmap> preview =
        native ? readNativePreview(path, nullptr)
               : readFlatPreview(std::filesystem::path(path), nullptr);
    // A file without a readable preview just lacks this line, and the exit code stays exitOk,
    // unlike zjx-read with preview=1, which refuses it.
    if (preview) std::printf("preview %d %d\n", preview->width, preview->height);
    return exitOk;
}

}  // namespace app_probe

namespace app_probe {

// Opens a picture through the image library's general loader, with the native handler offered to
// it, and writes the composite. The zjx commands call the native handler directly, so this is the
// one that also exercises the choice of handler.
int loadCommand(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "app_probe load: IN and OUT.pam are needed\n"
                     "usage: app_probe load IN OUT.pam\n");
        return exitUsage;
    }
    std::FILE* probe = std::fopen(argv[0], "rb");
    if (!probe) {
        std::fprintf(stderr, "%s: cannot read\n", argv[0]);
        return exitUsage;
    }
    std::fclose(probe);
    // The library has to be started before the handler table is set up and the load runs; if it
    // refuses, nothing has been opened or written yet.
    if (!JQW32LIB::Init("app_probe", "app_probe", JQW32LIB::INTERFACE_VERSION)) {
        std::fprintf(stderr, "app_probe: the image library refused to start\n");
        return exitRefused;
    }
    ZJXxIO native;
    FBitmapFileIO record;
    ImageLIB::FileIO handlers;
    handlers.count = 1;
    handlers.io[0] = &native;
    // The handler table and the sink below both refer to the same record, so takeTree finds the
    // picture there whether the native handler or the library itself delivers it.
    handlers.target = &record;
    ImageLIB::initFileDLGOPT(handlers, true);
    FileIO sink(record);
    try {
        // A false result means that nothing took the file and is reported as an unknown type.
        // Failures while reading arrive as exceptions and keep their own number and text.
        if (!ImageLIB().load(argv[0], sink, handlers, 1))
            return refused(ImageLIB::Err(IXERR_NO_TYPE), argv[0]);
    } catch (const iXERR& e) {
        return refused(e, argv[0]);
    }
    std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
    // A load can end without an error and still leave no tree, so this is checked before the
    // composite uses it.
    if (!tree) return refused(ImageLIB::Err(IXERR_READ), argv[0]);
    if (!engine_probe::writeComposite(*tree, argv[1])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return exitUsage;
    }
    // Asked only after the composite has been written, so a damaged file still leaves a picture.
    // If the writing fails, that is reported instead and the damage is not mentioned.
    if (ImgLoadNotes::damaged()) {
        // Written, as the program opens it, with the word the program gives.
        refused(ImageLIB::Err(IXERR_DAMAGED), argv[0]);
        // refused() served only to print the message, and its exit code is dropped. The separate
        // code lets a caller tell a damaged picture that was written from a file that could not be
        // opened.
        return exitDamaged;
    }
    return exitOk;
}

}  // namespace app_probe
