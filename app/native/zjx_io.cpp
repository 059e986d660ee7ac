/*
 * Answers the image library's load, save, describe and preview calls by handing them to the
 * native, flat and Zarvo readers and writers. The library's opaque target pointer is taken as an
 * FBitmapFileIO, which carries the document in both directions. Saving chooses a writer by the
 * mode in the option record that defSaveInfo prepares; the flat and Zarvo writers share one
 * replace-on-commit helper, while native saving goes to writeNativeFile. loadPreview, loadFile and
 * saveFile raise ImageLIB::Err for the failures they detect, whereas readInfo answers 0 when there
 * is no preview.
 */
#include "app/native/zjx_io.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/native/flat_archive.h"
#include "app/native/native_file.h"
#include "app/native/stdio_arc.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/tree/ops/transfer.h"
#include "imgcore/core/dibmp.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/path_limits.h"
#include "platform/compound/compound_file.h"
#include "platform/files/replacing_file.h"

namespace {

// The null entry ends the list. In the filter text a NUL separates label from pattern, and the
// written NUL plus the literal's own terminator form the double NUL that closes it.
const ImgType_t kZjxLoadType[] = {{"ZJX", "zjx\0", "ZJX形式ﾌｧｲﾙ\0*.zjx\0", kZjxLoadOptionSize},
                                  {nullptr, nullptr, nullptr, 0}};
const ImgType_t kZjxSaveType[] = {{"ZJX", "zjx\0", "ZJX形式ﾌｧｲﾙ\0*.zjx\0", kZjxSaveOptionSize},
                                  {nullptr, nullptr, nullptr, 0}};

// Never deleted here, so the factory must outlive its registration.
ZJXSavePanelFactory* gZjxPanelFactory = nullptr;
constexpr int kZjxSavePanelSlot = 2;

// Only null is caught; the cast relies on the caller passing an FBitmapFileIO.
FBitmapFileIO& fileRecordOf(void* target) {
    if (!target) throw ImageLIB::Err(IXERR_PROGRAM);
    return *static_cast<FBitmapFileIO*>(target);
}

// The preview of a native or flat file; with a record also what the file says of the image.
std::unique_ptr<JQ::FBitmap> readAnyPreview(const char* path, FBitmapFileIO* record) {
    // A path that isNativeFile turns down is read as a flat file.
    if (isNativeFile(path)) return readNativePreview(path, record);
    return readFlatPreview(std::filesystem::path(path), record);
}

// Writes through a temporary beside the target that replaces it only when complete.
template <typename Write>
void writeReplacing(const char* path, Write write) {
    platform::ReplacingFile file{std::filesystem::path(path)};
    if (!file.isOpen()) throw ImageLIB::Err(IXERR_OPEN);
    {
        // The archive's scope ends before the commit, so it no longer holds the FILE pointer when
        // the file is replaced.
        StdioWriteArc arc(file.file());
        // A false answer leaves before the commit, as does an exception from the archive, so the
        // target is not replaced by a partial file.
        if (!write(arc)) throw ImageLIB::Err(IXERR_TOLD);
    }
    if (!file.commit()) throw ImageLIB::Err(nativeWriteFailureCode(file.error()));
}

void writeFlatFile(const char* path, FBitmapFileIO& record, bool version2) {
    writeReplacing(path,
                   [&](StdioWriteArc& arc) { return writeFlatArchive(arc, record, version2); });
}

// The Zarvo exports take the image group ("Data") of a document tree, else the tree itself.
JQ::FBitmap& zarvoSourceOf(FBitmapFileIO& record) {
    if (!record.tree) throw ImageLIB::Err(IXERR_PROGRAM);
    // A layout document whose group lookup gives null is exported as the whole tree, like the
    // other kinds.
    JQ::FBitmap* data =
        classifyTree(*record.tree) == kLayoutDocument ? dataGroupOf(*record.tree) : nullptr;
    return data ? *data : *record.tree;
}

}  // namespace

// The copy goes through memcpy because the field is reached by byte offset, not as a typed member.
// The record needs 16 bytes: 12 before the mode and 4 for it, which is kZjxSaveOptionSize.
int32_t zjxSaveMode(const iIMGIO::DLGINFO& record) {
    int32_t mode = 0;
    std::memcpy(&mode, reinterpret_cast<const uint8_t*>(&record) + kZjxSaveModeAt, 4);
    return mode;
}

void setZjxSaveMode(iIMGIO::DLGINFO& record, int32_t mode) {
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + kZjxSaveModeAt, &mode, 4);
}

void setZJXSavePanelFactory(ZJXSavePanelFactory* factory) {
    gZjxPanelFactory = factory;
}

bool zjxSavePanelFactoryInstalled() {
    return gZjxPanelFactory != nullptr;
}

ZJXxIO::~ZJXxIO() = default;

const ImgType_t* ZJXxIO::loadType() {
    return kZjxLoadType;
}
const ImgType_t* ZJXxIO::saveType() {
    return kZjxSaveType;
}

int ZJXxIO::loadOpt(DLGUI**, int) {
    return kZjxLoadOptionSize;
}

iIMGIO::DLGINFO* ZJXxIO::defLoadInfo(int, DLGINFO* info, int) {
    if (!info) return nullptr;
    return &info->initHeader(kZjxLoadOptionSize, DLGINFO::LOAD);
}

// A null panels array asks for the option size alone. Otherwise only slot 2 is written, with null
// when no factory is installed.
int ZJXxIO::saveOpt(DLGUI* panels[4], int) {
    // The save dialog's options slot, where every format's option panel goes; the save dialog
    // has no place for the first two slots.
    if (panels)
        panels[kZjxSavePanelSlot] = gZjxPanelFactory ? gZjxPanelFactory->savePanel() : nullptr;
    return kZjxSaveOptionSize;
}

iIMGIO::DLGINFO* ZJXxIO::defSaveInfo(int, DLGINFO* info, int) {
    if (!info) return nullptr;
    info->initHeader(kZjxSaveOptionSize, DLGINFO::SAVE);
    // Clears the two bytes after the header so that they hold no leftovers. The mode set next is
    // the one saveFile also assumes when it gets no record.
    std::memset(reinterpret_cast<uint8_t*>(info) + sizeof(DLGINFO), 0, 2);
    setZjxSaveMode(*info, kZjxSaveNative);
    return info;
}

int ZJXxIO::loadPreview(const char* path, void*, ImgFileInfo_t*, DIBmp* target, int) {
    std::unique_ptr<JQ::FBitmap> preview = readAnyPreview(path, nullptr);
    if (!preview) throw ImageLIB::Err(IXERR_READ);
    // Without a target the call only confirms that a preview can be read.
    if (!target || !target->row0) return 1;
    try {
        std::unique_ptr<JQ::FBitmap> layer =
            createRgbLayer(preview->width, preview->height, false, false, 16);
        if (!layer) throw ImageLIB::Err(IXERR_READ);
        // All three colour planes start at full white, so transparent parts of the preview come
        // out white after compositing.
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t y = 0; y < layer->height; ++y)
                for (int32_t x = 0; x < layer->width; ++x)
                    layer->plane(c)->setPixel({x, y}, 0xFFFF, false);
        JQ::composeFrom(*layer, JQ::kBlendNormal, *preview, false);
        // Copies only what both images cover: a 200 by 100 layer in a 160 by 160 target fills 160
        // by 100 and leaves the remaining rows untouched.
        const int32_t rows = std::min(layer->height, target->info.height);
        const int32_t cols = std::min(layer->width, target->info.width);
        for (int32_t y = 0; y < rows; ++y) {
            uint8_t* out = target->row(y);
            for (int32_t x = 0; x < cols; ++x) {
                // The shift keeps the high byte of a 16-bit sample, so 0xFFFF becomes 255 and
                // 0x8000 becomes 128. The planes are taken in reverse because the target wants
                // blue first.
                out[4 * x + 0] = static_cast<uint8_t>(layer->plane(2)->getPixel({x, y}) >> 8);
                out[4 * x + 1] = static_cast<uint8_t>(layer->plane(1)->getPixel({x, y}) >> 8);
                out[4 * x + 2] = static_cast<uint8_t>(layer->plane(0)->getPixel({x, y}) >> 8);
                out[4 * x + 3] = static_cast<uint8_t>(layer->defaultValue() >> 8);
            }
        }
    } catch (const JQ::Err&) {
        // Engine errors raised while compositing reach the library as its own read error.
        throw ImageLIB::Err(IXERR_READ);
    }
    return 1;
}

int ZJXxIO::loadFile(const char* path, void* target, DLGINFO* info, int) {
    FBitmapFileIO& record = fileRecordOf(target);
    // The reason is this read's own: a read that fails before it reaches the path list must not
    // give the reason an earlier file was refused for.
    JQ::documentPathsOverLimit() = false;
    if (!readFlatOrNative(path, record, false))
        throw ImageLIB::Err(IXERR_READ,
                            JQ::documentPathsOverLimit() ? kTooManyPathsReadText : nullptr);
    // Applied after the read so that a nonzero imposed resolution has the last word; 0 keeps the
    // file's.
    if (info)
        if (uint16_t dpi = info->imposedResolution(); dpi != 0) record.info.resolution = dpi;
    return 1;
}

int ZJXxIO::readInfo(const char* path, void*, int*, ImgFileInfo_t* info, int) {
    FBitmapFileIO record;
    // The record receives the file's description of the full image; the preview itself supplies
    // only the preview size below.
    std::unique_ptr<JQ::FBitmap> preview = readAnyPreview(path, &record);
    if (!preview) return 0;
    if (!info) return 1;
    PixInfo_t& p = info->pixInfo;
    // Depths other than 16 are reported as 8. Both cases count four samples to a pixel: 4 x 16 =
    // 64 and 4 x 8 = 32.
    const bool sixteen = record.info.bitsPerChannel == 16;
    p.width = record.info.width;
    p.height = record.info.height;
    p.model = record.info.colorMode == 1 ? PIXMODEL_CMYK : PIXMODEL_RGB;
    p.bitsPerSample = sixteen ? 16 : 8;
    p.bitsPerPixel = sixteen ? 64 : 32;
    p.planes = 1;
    p.paletteSize = 0;
    p.orientation = 0;
    p.reserved = 0;
    p.xResolution = record.info.resolution;
    p.yResolution = record.info.resolution;
    p.hasAlpha = 1;
    p.compressed = 1;
    info->previewWidth = preview->width;
    info->previewHeight = preview->height;
    info->imageCount = 1;
    info->passes = 1;
    return 1;
}

int ZJXxIO::savePreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) {
    return 0;
}

int ZJXxIO::saveFile(const char* path, void* target, DLGINFO* info, int) {
    // Called without the library too (the probe): a path it cannot write is named, not failed.
    requireWritablePath(path);
    FBitmapFileIO& record = fileRecordOf(target);
    const int32_t mode = info ? zjxSaveMode(*info) : kZjxSaveNative;
    // forceNative overrides the chosen mode, even one the switch below would refuse.
    if (mode == kZjxSaveNative || record.forceNative) return writeNativeFile(path, record);
    switch (mode) {
        case kZjxSaveFlat2:
            writeFlatFile(path, record, true);
            return 1;
        case kZjxSaveFlat1:
            writeFlatFile(path, record, false);
            return 1;
        case kZjxSaveZarvoFrame:
            // The source is looked up inside the callback, so a missing tree raises its error
            // after the temporary is opened but before the commit.
            writeReplacing(path, [&](StdioWriteArc& arc) {
                return writeZarvoFrame(arc, zarvoSourceOf(record));
            });
            return 1;
        case kZjxSaveZarvoDesign:
            writeReplacing(path, [&](StdioWriteArc& arc) {
                return writeZarvoDesign(arc, zarvoSourceOf(record));
            });
            return 1;
        default:
            // A mode outside the list (the page stores -1 for a disabled list) writes nothing:
            // answering success would leave the user believing the file was saved.
            throw ImageLIB::Err(IXERR_WRITE);
    }
}

// Nothing is held open between calls, so open and close just answer success.
int ZJXxIO::open(ImgFileInfo_t*, PixCaps_t*, DLGINFO*, int, iUI*) {
    return 1;
}
int ZJXxIO::close() {
    return 1;
}
