/*
 * Reads and writes a document as one image stream in a plain file, with a 348-byte settings block
 * beside the tree. A full read passes from readFlatTree through the merging of child layers to
 * convertFlatTree, which brings the tree to the document layout; the block is then applied to a
 * copy of the record's settings, corrected from the tree, and stored with it. Previews share
 * readFlatTree but skip merging and conversion. Engine exceptions from reading and writing the
 * stream end here as null or false, with a stop message where one is wanted.
 */
#include "app/native/flat_archive.h"

#include <functional>

#include "app/native/block_fields.h"
#include "app/native/native_file.h"
#include "app/native/page_setup_defaults.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/transform/tree_transforms.h"
#include "platform/compound/compound_file.h"

namespace {

constexpr int32_t kFlatBlockVersion = 256;
constexpr size_t kFlatPageImageAt = 16;
// The page values lie inside the page image: 28 = 16 + 4 * 3 is its fourth value, paperWidth, and
// the eleventh, tilesDown, is at 28 + 4 * 10 = 68.
constexpr size_t kFlatPageValuesAt = 28;
constexpr size_t kFlatBitsAt = 92;
constexpr int32_t kFlatSaveLevel = 6;
constexpr int32_t kFlatReadVersion = 2;
constexpr int32_t kFlatReadMask = -1;
constexpr char kUnreadableText[] = "このファイルは読み込めません。";

// Fields 1 to 14 and 20 to 24 of the default page setup at offsets 16 to 91.
void putDefaultPageImage(FlatInfoBlock& b) {
    const PageSetupData& d = defaultPageSetup();
    // The order here is the file layout. It skips whiteBackground to frameWidth, which stand
    // between tilesDown and sizeMode in PageSetupData, so an index here is not a member's position
    // there.
    const int32_t fields[19] = {
        d.imageWidth,   d.imageHeight,  d.imageResolution,  d.paperWidth,     d.paperHeight,
        d.fitType,      d.printedWidth, d.printedHeight,    d.positionPreset, d.left,
        d.top,          d.tiling,       d.tilesAcross,      d.tilesDown,      d.sizeMode,
        d.positionMode, d.reserved,     d.tileMarginAcross, d.tileMarginDown};
    for (size_t i = 0; i < 19; ++i) storeBlockInt(b, kFlatPageImageAt + 4 * i, fields[i]);
}

void showFlatStop(const char* text) {
    if (auto* show = shellSeams().showStopMessage) show(text);
}

// The document tree of a read tree by its layout; sourceKind out. Null when it has none.
std::unique_ptr<JQ::FBitmap> convertFlatTree(std::unique_ptr<JQ::FBitmap> tree,
                                             const FlatInfoBlock& block, int32_t& kind) {
    // A layout that matches no case falls out of the switch to the null at the end, and kind then
    // keeps the caller's value.
    switch (classifyTree(*tree)) {
        case kLayoutDocument:
            // fillFlatInfoBlock stores the depth at this offset for version 2 and 0 otherwise. A
            // block rebuilt by defaultFlatInfoBlock also holds 0 here and so counts as
            // kSourceFlatOtherRoot.
            kind = loadBlockInt(block, kFlatBitsAt) == 0 ? kSourceFlatOtherRoot : kSourceFlatDesign;
            return tree;
        case kLayoutOtherRoot: {
            std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(tree->width, tree->height);
            JQ::FBitmap* data = dataGroupOf(*root);
            while (tree->childCount() > 0) {
                // Child 0 is taken on every pass because each removal moves the next child down;
                // appending in that order keeps the stacking. The pointer is still used after
                // removeChild, so that call must leave the child alive.
                JQ::FBitmap* child = tree->child(0);
                tree->removeChild(0, false);
                data->appendChild(child, false);
            }
            kind = kSourceFlatDocument;
            return root;
        }
        case kLayoutNotRoot: {
            // The depth is asked of the tree, since the block may hold 0 for it. Only 16 gives a
            // 16-bit layer; any other answer gives 8.
            int32_t bits = treeBitDepth(*tree);
            std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(tree->width, tree->height);
            std::unique_ptr<JQ::FBitmap> layer =
                createRgbLayer(tree->width, tree->height, true, false, bits == 16 ? 16 : 8);
            JQ::transferFrom(*layer, JQ::kBlendNormal, *tree, {}, true, false, 0, nullptr);
            dataGroupOf(*root)->appendChild(layer.release(), false);
            kind = kSourceInitial;
            return root;
        }
        case kLayoutDesign:
            kind = kSourceFlatZarvo;
            return convertDesignTree(*tree);
    }
    return nullptr;
}

// Turns JQ::Err and standard exceptions into null, so callers test the pointer only. blockLength
// goes in as the room in the block and comes back as the reader left it; callers compare it with
// 348 before they use the block.
std::unique_ptr<JQ::FBitmap> readFlatTree(JQ::ARCBase& arc, bool previewOnly, FlatInfoBlock& block,
                                          int32_t& blockLength) {
    ensureEngineServices();
    blockLength = kFlatInfoBlockSize;
    ShellSeams& seams = shellSeams();
    JQ::FBitmap::Progress* progress =
        previewOnly || !seams.painterProgress ? nullptr : seams.painterProgress();
    // The count outlives a read, and readFlatArchive reports it afterwards: without this reset the
    // paths dropped from an earlier file would be told for this one.
    JQ::droppedDocumentPaths() = 0;
    JQ::documentPathsOverLimit() = false;
    try {
        return JQ::readZJX(arc, previewOnly, progress, block.data(), &blockLength,
                           JQ::zjxChunkSettings, kFlatReadVersion, kFlatReadMask, kNativeMaxSide);
    } catch (const JQ::Err&) {
    } catch (const std::exception&) {
    }
    return nullptr;
}

}  // namespace

void fillFlatInfoBlock(FlatInfoBlock& block, const DocFileInfo& info, bool version2) {
    block.fill(0);
    storeBlockInt(block, 0, kFlatBlockVersion);
    storeBlockInt(block, 4, info.width);
    storeBlockInt(block, 8, info.height);
    storeBlockInt(block, 12, info.resolution);
    // With a depth of 16, version 2 stores 16 here and the other form stores 0.
    storeBlockInt(block, kFlatBitsAt, version2 ? info.bitsPerChannel : 0);
    putDefaultPageImage(block);
    // These stores must follow putDefaultPageImage, which fills 16 to 91 and would overwrite them.
    // They replace 16 to 71, so only sizeMode to tileMarginDown, at 72 to 91, keep their defaults.
    storeBlockInt(block, 16, info.width);
    storeBlockInt(block, 20, info.height);
    storeBlockInt(block, 24, info.resolution);
    for (size_t i = 0; i < 11; ++i) storeBlockInt(block, kFlatPageValuesAt + 4 * i, info.page[i]);
}

// The size is a placeholder that readFlatArchive overwrites with the tree's; the resolution of 72
// and the page defaults are what a document keeps from here.
void defaultFlatInfoBlock(FlatInfoBlock& block) {
    block.fill(0);
    storeBlockInt(block, 0, kFlatBlockVersion);
    storeBlockInt(block, 4, 640);
    storeBlockInt(block, 8, 480);
    storeBlockInt(block, 12, 72);
    putDefaultPageImage(block);
}

void applyFlatInfoBlock(DocFileInfo& info, const FlatInfoBlock& block) {
    // The record takes the native block's version, not the 256 stored in a flat block. Whatever
    // the flat block lacks gets a fixed value, so nothing of the record's former document remains
    // in these fields.
    info.blockVersion = 512;
    info.width = loadBlockInt(block, 4);
    info.height = loadBlockInt(block, 8);
    info.resolution = loadBlockInt(block, 12);
    // A full read lets reconcileWithTree replace depth and colour mode by what the layers have; a
    // preview keeps these values.
    info.bitsPerChannel = 8;
    info.colorMode = 0;
    info.paperColor = ColorSpec::rgb(0xFFFF, 0xFFFF, 0xFFFF);
    for (size_t i = 0; i < 11; ++i) info.page[i] = loadBlockInt(block, kFlatPageValuesAt + 4 * i);
    info.page[11] = 1;
    info.pageShort = 0;
    info.pageValue1 = 0;
    info.pageValue2 = 0;
    info.manager.clear();
    info.company.clear();
    info.category.clear();
}

bool writeFlatArchive(JQ::ARCBase& arc, FBitmapFileIO& record, bool version2) {
    FlatInfoBlock block;
    fillFlatInfoBlock(block, record.info, version2);
    ShellSeams& seams = shellSeams();
    JQ::FBitmap::Progress* progress = seams.painterProgress ? seams.painterProgress() : nullptr;
    try {
        // Thrown inside the try so that a missing tree ends like a failed write, with the message
        // and false.
        if (!record.tree) JQ::throwError(JQ::errMalformed);
        // The flag picks the stream version here and the depth entry in the block above; both must
        // come from the same flag to agree.
        JQ::writeZJX(*record.tree, arc, progress, block.data(), kFlatInfoBlockSize,
                     JQ::zjxChunkSettings, version2 ? 2 : 0, kFlatSaveLevel);
        return true;
    } catch (const JQ::Err&) {
    } catch (const std::exception&) {
    }
    showFlatStop(kSaveFailedText);
    return false;
}

bool readFlatArchive(JQ::ARCBase& arc, FBitmapFileIO& record, bool message) {
    FlatInfoBlock block{};
    int32_t blockLength = 0;
    std::unique_ptr<JQ::FBitmap> tree = readFlatTree(arc, false, block, blockLength);
    int32_t kind = kSourceInitial;
    if (tree) {
        // A float the file does not mark as still being edited was left behind by the earlier
        // product line: it is put down on its layer. A marked one goes on floating.
        try {
            JQ::mergeChildLayers(*tree);
        } catch (const JQ::Err&) {
            // Dropping the tree sends a failed merge to the same exit as an unreadable file.
            tree.reset();
        }
    }
    if (tree) {
        // A block of another length is not used at all. For an 800 x 600 tree the rebuilt one
        // holds 800 at 4 and 16, and 600 at 8 and 20. This has to come before convertFlatTree,
        // which reads the depth entry.
        if (blockLength != kFlatInfoBlockSize) {
            defaultFlatInfoBlock(block);
            for (size_t at : {4, 16}) storeBlockInt(block, at, tree->width);
            for (size_t at : {8, 20}) storeBlockInt(block, at, tree->height);
        }
        tree = convertFlatTree(std::move(tree), block, kind);
    }
    if (!tree) {
        if (message) showFlatStop(kUnreadableText);
        return false;
    }
    // The record is first changed after the last step that can return false, so a refused file
    // leaves its tree and settings as they were.
    DocFileInfo info = record.info;
    applyFlatInfoBlock(info, block);
    // Runs after the block is applied, so that the tree's size, depth and colour mode win over the
    // block's.
    reconcileWithTree(info, *tree);
    info.sourceKind = kind;
    record.info = std::move(info);
    record.setLoaded(std::move(tree));
    // As the native reader does: the paths it had to leave out are told, or the next save would
    // drop them without a word.
    tellDroppedPaths(JQ::droppedDocumentPaths());
    return true;
}

bool readFlatFile(const std::filesystem::path& path, FBitmapFileIO& record, bool message) {
    JQ::FileArchive file;
    if (!file.open(path, JQ::FileArchive::Mode::load)) {
        if (message) showFlatStop(kUnreadableText);
        return false;
    }
    // The archive is built over the open file, which is declared first and therefore outlives it.
    JQ::WARC arc(file);
    return readFlatArchive(arc, record, message);
}

bool readFlatOrNative(const std::filesystem::path& path, FBitmapFileIO& record, bool message) {
    // The signature alone decides: a compound file that openNativeFile refuses is not tried as a
    // flat one. The message flag has no effect on this branch.
    if (platform::hasCompoundSignature(path)) return openNativeFile(path, record);
    return readFlatFile(path, record, message);
}

namespace {

// Common part of both readFlatPreview overloads. The scan callback must open the source afresh,
// because arc has already been read from; it runs only when a record is given and the block has
// the wrong length.
std::unique_ptr<JQ::FBitmap> flatPreviewFrom(JQ::ARCBase& arc, FBitmapFileIO* record,
                                             const std::function<bool(JQ::ZJXInfo&)>& scan) {
    FlatInfoBlock block{};
    int32_t blockLength = 0;
    std::unique_ptr<JQ::FBitmap> preview = readFlatTree(arc, true, block, blockLength);
    if (!preview || !record) return preview;
    if (blockLength == kFlatInfoBlockSize) {
        applyFlatInfoBlock(record->info, block);
        return preview;
    }
    JQ::ZJXInfo info;
    // With no usable block the size has to come from the stream's own information; if that fails
    // too, the preview is given up. On success only width and height change in the record.
    if (!scan(info)) return nullptr;
    record->info.width = info.imageWidth;
    record->info.height = info.imageHeight;
    return preview;
}

}  // namespace

std::unique_ptr<JQ::FBitmap> readFlatPreview(const std::filesystem::path& path,
                                             FBitmapFileIO* record) {
    JQ::FileArchive file;
    if (!file.open(path, JQ::FileArchive::Mode::load)) return nullptr;
    JQ::WARC arc(file);
    // Capturing the path by reference is enough, as the callback is called only while
    // flatPreviewFrom runs.
    return flatPreviewFrom(arc, record, [&path](JQ::ZJXInfo& info) {
        JQ::FileArchive again;
        if (!again.open(path, JQ::FileArchive::Mode::load)) return false;
        JQ::WARC scanArc(again);
        try {
            return JQ::readZJXInfo(scanArc, info, nullptr, nullptr, JQ::zjxChunkSettings);
        } catch (const JQ::Err&) {
            return false;
        }
    });
}

std::unique_ptr<JQ::FBitmap> readFlatPreview(std::span<const uint8_t> bytes,
                                             FBitmapFileIO* record) {
    JQ::MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
    return flatPreviewFrom(arc, record, [bytes](JQ::ZJXInfo& info) {
        // A second archive over the same bytes starts again at the beginning; the span is only a
        // view, so the caller's bytes must last through the call.
        JQ::MemArc scanArc(bytes.data(), static_cast<int32_t>(bytes.size()));
        try {
            return JQ::readZJXInfo(scanArc, info, nullptr, nullptr, JQ::zjxChunkSettings);
        } catch (const JQ::Err&) {
            return false;
        }
    });
}
