/*
 * Reads and writes the native document as a compound file. Writing puts the summary, the image
 * stream and the texts into a replacement file in turn, closes the container and commits last;
 * failures are thrown as ImageLIB::Err. The readers open a container from disk or memory and meet
 * in readNativeStreams, which fills the record's settings, while only openNativeFile and
 * readNativeStorage also hand the tree to the record. A reader that fails returns null or false.
 * describeTreeFormat and reconcileWithTree let the tree correct the stored settings, for flat
 * archives too.
 */
#include "app/native/native_file.h"

#include <cerrno>
#include <exception>
#include <string>
#include <system_error>

#include "app/native/archive_string.h"
#include "app/native/native_info_block.h"
#include "app/shell_seams.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"
#include "platform/compound/compound_file.h"
#include "platform/files/replacing_file.h"

namespace {

// The format state of the native stream: header version 2; written with save level 14 (CMYK
// layers as they are), read with every kind accepted.
constexpr int32_t kNativeStreamVersion = 2;
constexpr int32_t kNativeSaveLevel = 14;
constexpr int32_t kNativeReadMask = -1;
constexpr int32_t kDefaultResolution = 72;

// The tree is dereferenced unchecked, so writeNativeFile tests it first. Exceptions pass through
// to that caller, which turns them into library codes.
void writeImageStream(JQ::ARCBase& arc, FBitmapFileIO& record) {
    NativeInfoBlock block;
    fillNativeInfoBlock(block, record.info);
    ShellSeams& seams = shellSeams();
    JQ::FBitmap::Progress* progress = seams.painterProgress ? seams.painterProgress() : nullptr;
    JQ::writeZJX(*record.tree, arc, progress, block.data(), kNativeInfoBlockSize,
                 JQ::zjxChunkSettings, kNativeStreamVersion, kNativeSaveLevel);
}

// A document of more paths than the reader takes would lose everything when opened again.
void refuseUnreadablePathList(const JQ::FBitmap& tree) {
    // A tree that is not an FBitmapRoot has no path list to check and passes. A count equal to the
    // limit passes as well.
    const auto* root = dynamic_cast<const JQ::FBitmapRoot*>(&tree);
    if (root && root->paths.count > JQ::kMaxDocumentPaths)
        throw ImageLIB::Err(IXERR_WRITE, kTooManyPathsText);
}

// The strings carry no names, so their order is the format and must match readStatStream. The
// closing integer is read back there too, though its value is ignored.
void writeStatStream(JQ::ARCBase& arc, const DocFileInfo& info) {
    writeArchiveString(arc, info.manager);
    writeArchiveString(arc, info.company);
    writeArchiveString(arc, info.category);
    arc.writeInt(0);
}

// The texts of "Stat"; false (texts untouched) when the stream is short or malformed.
bool readStatStream(const platform::CompoundReader& storage, DocFileInfo& info) {
    std::unique_ptr<platform::CompoundStreamArc> stat = storage.openStream(kNativeStatStream);
    if (!stat) return true;  // no texts: they stay empty
    try {
        // The texts go into locals and are moved only after the last read, so an exception half
        // way cannot leave a mix of old and new ones.
        std::string manager = readArchiveString(*stat);
        std::string company = readArchiveString(*stat);
        std::string category = readArchiveString(*stat);
        int32_t ignored = 0;
        stat->readInt(ignored);
        info.manager = std::move(manager);
        info.company = std::move(company);
        info.category = std::move(category);
        return true;
    } catch (const JQ::Err&) {
        return false;
    }
}

// The stream-reading steps shared by every reader.
std::unique_ptr<JQ::FBitmap> readNativeStreams(const platform::CompoundReader& storage,
                                               FBitmapFileIO* record, bool previewOnly) {
    ensureEngineServices();
    std::unique_ptr<platform::CompoundStreamArc> image = storage.openStream(kNativeImageStream);
    if (!image) return nullptr;
    NativeInfoBlock block{};
    int32_t blockLength = kNativeInfoBlockSize;
    std::unique_ptr<JQ::FBitmap> tree;
    // Cleared before each read because the count is kept between reads and would otherwise add an
    // earlier file's losses to the message below.
    JQ::droppedDocumentPaths() = 0;
    JQ::documentPathsOverLimit() = false;
    try {
        tree = JQ::readZJX(*image, previewOnly, nullptr, block.data(), &blockLength,
                           JQ::zjxChunkSettings, kNativeStreamVersion, kNativeReadMask,
                           kNativeMaxSide);
    } catch (const JQ::Err&) {
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    image.reset();
    // Told even when no record is given, since the caller still gets a tree with paths missing; a
    // preview says nothing.
    if (tree && !previewOnly) tellDroppedPaths(JQ::droppedDocumentPaths());
    if (!tree || !record) return tree;
    DocFileInfo info = record->info;
    // A block of any other length is ignored and the record's present settings stay; on a full
    // read the tree then corrects size, depth and colour mode.
    if (blockLength == kNativeInfoBlockSize) applyNativeInfoBlock(info, block);
    // A preview is at most 128 x 128, so reconciling with it would replace a document size of,
    // say, 2000 x 1000 by the size of the small picture.
    if (!previewOnly) {
        // A malformed "Stat" costs the texts only; the image still opens.
        readStatStream(storage, info);
        reconcileWithTree(info, *tree);
        info.sourceKind = kSourceNative;
    }
    record->info = std::move(info);
    return tree;
}

}  // namespace

void tellDroppedPaths(int32_t count) {
    if (count <= 0) return;
    auto* show = shellSeams().showStopMessage;
    if (!show) return;
    const std::string text = std::string(kDroppedPathsText) + std::to_string(count) + " 個";
    // The text is a local string, so the pointer is good only until this function returns.
    show(text.c_str());
}

int nativeWriteFailureCode(int error) {
    // An exceeded quota counts as a full disk. Every other number, 0 included, gives the general
    // write code, which the steps that clear errno depend on.
    return error == ENOSPC || error == EDQUOT ? IXERR_DISK_FULL : IXERR_WRITE;
}

bool isNativeFile(const std::filesystem::path& path) {
    std::unique_ptr<platform::CompoundReader> storage = platform::CompoundReader::openFile(path);
    // Only the presence of the stream is checked, not its content, so a file may pass here and
    // still fail to open.
    return storage && storage->hasStream(kNativeImageStream);
}

int writeNativeFile(const std::filesystem::path& path, FBitmapFileIO& record) {
    if (!record.tree) throw ImageLIB::Err(IXERR_WRITE);
    // Done before the replacement file is created, so a refusal touches nothing on disk.
    refuseUnreadablePathList(*record.tree);
    platform::ReplacingFile file(path);
    if (!file.isOpen()) {
        const int e = file.error();
        // Not nativeWriteFailureCode: apart from a full disk, a failure at this point means the
        // file could not be opened, not written.
        throw ImageLIB::Err(e == ENOSPC || e == EDQUOT ? IXERR_DISK_FULL : IXERR_OPEN);
    }
    {
        // The container lives in its own scope so that it is closed and destroyed before commit
        // puts the file in place.
        std::unique_ptr<platform::CompoundWriter> storage =
            platform::CompoundWriter::create(file.file(), path.c_str());
        if (!storage) throw ImageLIB::Err(IXERR_OPEN);
        if (!record.summary.writeTo(*storage)) throw ImageLIB::Err(IXERR_WRITE);

        std::unique_ptr<platform::CompoundStreamWriter> image =
            storage->createStream(kNativeImageStream);
        if (!image) throw ImageLIB::Err(IXERR_WRITE);
        bool archived = true;
        try {
            writeImageStream(*image, record);
            // Closing belongs to the write: a false result or an exception here is handled like a
            // failure in the stream itself.
            archived = image->close();
        } catch (const JQ::Err&) {
            archived = false;
        } catch (const std::system_error& e) {
            // The stream's bytes reach the file as they are written: the disk may fill here.
            if (nativeWriteFailureCode(e.code().value()) == IXERR_DISK_FULL)
                throw ImageLIB::Err(IXERR_DISK_FULL);
            archived = false;
        } catch (const std::exception&) {
            archived = false;
        }
        if (!archived) {
            if (auto* show = shellSeams().showStopMessage) show(kSaveFailedText);
            // The code says the user has been told, so it is kept apart from the plain write
            // error. It is thrown even when the shell has set no message function.
            throw ImageLIB::Err(IXERR_TOLD);
        }
        image.reset();

        std::unique_ptr<platform::CompoundStreamWriter> stat =
            storage->createStream(kNativeStatStream);
        if (!stat) throw ImageLIB::Err(IXERR_WRITE);
        try {
            writeStatStream(*stat, record.info);
        } catch (const std::system_error& e) {
            throw ImageLIB::Err(nativeWriteFailureCode(e.code().value()));
        } catch (const std::exception&) {
            throw ImageLIB::Err(IXERR_WRITE);
        }
        // The container writes what it kept back as it closes: errno tells why that failed.
        errno = 0;
        // With errno cleared first, a close that fails without setting it reports IXERR_WRITE and
        // not some older error, such as a full disk met earlier.
        if (!stat->close()) throw ImageLIB::Err(nativeWriteFailureCode(errno));
        stat.reset();
        errno = 0;
        if (!storage->close()) throw ImageLIB::Err(nativeWriteFailureCode(errno));
    }
    // Last step: any exception above skips it, and the target is never replaced by a partly
    // written file.
    if (!file.commit()) throw ImageLIB::Err(nativeWriteFailureCode(file.error()));
    return 1;
}

bool openNativeFile(const std::filesystem::path& path, FBitmapFileIO& record) {
    std::unique_ptr<platform::CompoundReader> storage = platform::CompoundReader::openFile(path);
    if (!storage) return false;
    record.summary.readFrom(*storage);  // a failure keeps the record's summary
    return readNativeStorage(*storage, record);
}

bool readNativeStorage(const platform::CompoundReader& storage, FBitmapFileIO& record) {
    // readNativeStreams changes the settings only when it has a tree, so after a null the record's
    // tree and settings both stand as before.
    std::unique_ptr<JQ::FBitmap> tree = readNativeStreams(storage, &record, false);
    if (!tree) return false;
    record.setLoaded(std::move(tree));
    return true;
}

std::unique_ptr<JQ::FBitmap> readNativeFile(const std::filesystem::path& path,
                                            FBitmapFileIO* record) {
    std::unique_ptr<platform::CompoundReader> storage = platform::CompoundReader::openFile(path);
    if (!storage) return nullptr;
    return readNativeStreams(*storage, record, false);
}

std::unique_ptr<JQ::FBitmap> readNativePreview(const std::filesystem::path& path,
                                               FBitmapFileIO* record) {
    std::unique_ptr<platform::CompoundReader> storage = platform::CompoundReader::openFile(path);
    if (!storage) return nullptr;
    return readNativeStreams(*storage, record, true);
}

std::unique_ptr<JQ::FBitmap> readNativeMemory(std::span<const uint8_t> bytes, FBitmapFileIO* record,
                                              bool previewOnly) {
    std::unique_ptr<platform::CompoundReader> storage = platform::CompoundReader::openMemory(bytes);
    if (!storage) return nullptr;
    if (record && !previewOnly) record->summary.readFrom(*storage);
    return readNativeStreams(*storage, record, previewOnly);
}

// Searches depth first, a node before its children, and stops at the first match. If the root has
// no planes and its first child is a 16-bit CMYK layer, the result is 16 and 1, whatever its later
// siblings are. On false both outputs are untouched.
bool describeTreeFormat(JQ::FBitmap& tree, int32_t& bits, int32_t& colorMode) {
    const int32_t kind = tree.kind();
    if (kind == JQ::kindRGB || kind == JQ::kindCMYK) {
        // The first plane speaks for the whole layer. A layer without planes, or with a plane of
        // another kind, is passed over and its children are searched.
        JQ::FBitmap* plane = tree.planeCount() > 0 ? tree.plane(0) : nullptr;
        if (plane && (plane->kind() == JQ::kind16Bit || plane->kind() == JQ::kind8Bit)) {
            bits = plane->kind() == JQ::kind16Bit ? 16 : 8;
            colorMode = kind == JQ::kindCMYK ? 1 : 0;
            return true;
        }
    }
    for (JQ::FBitmap* child : tree.children())
        if (child && describeTreeFormat(*child, bits, colorMode)) return true;
    return false;
}

// Call it after the information block has been applied, or the block would overwrite these values
// again.
void reconcileWithTree(DocFileInfo& info, JQ::FBitmap& tree) {
    info.width = tree.width;
    info.height = tree.height;
    int32_t bits = 0, colorMode = 0;
    // A tree without a matching layer leaves the depth and colour mode already in info.
    if (describeTreeFormat(tree, bits, colorMode)) {
        info.bitsPerChannel = bits;
        info.colorMode = colorMode;
    }
    if (info.resolution < 1) info.resolution = kDefaultResolution;
}
