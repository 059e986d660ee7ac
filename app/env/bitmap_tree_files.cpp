/*
 * Loads and saves bitmap trees, turning engine and standard exceptions from the stream code into a
 * null pointer or a 0. Loading first tells native files from plain streams and sends each to its
 * own reader. Saving to a path opens a replacing file, lets the archive function write the stream
 * into it and commits only after that succeeds.
 */
#include "app/env/bitmap_tree_files.h"

#include <exception>

#include "app/native/native_file.h"
#include "app/native/stdio_arc.h"
#include "app/shell_seams.h"
#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "platform/files/replacing_file.h"

namespace {
// Version 1 of the stream and archive setting 6: what every reader of these files takes.
constexpr int32_t kTreeFileVersion = 1;
constexpr int32_t kTreeFileLevel = 6;
constexpr int32_t kTreeReadVersion = 2;
constexpr int32_t kTreeReadMask = -1;
}  // namespace

std::unique_ptr<JQ::FBitmap> loadBitmapTreeFile(const std::filesystem::path& path) {
    if (isNativeFile(path)) return readNativeFile(path, nullptr);
    // Only the plain-stream path gets here; a native file has already gone to readNativeFile.
    ensureEngineServices();
    JQ::FileArchive file;
    if (!file.open(path, JQ::FileArchive::Mode::load)) return nullptr;
    JQ::WARC arc(file);
    ShellSeams& seams = shellSeams();
    try {
        // The progress object is optional: with no painterProgress hook set, the reader gets null.
        return JQ::readZJX(arc, false, seams.painterProgress ? seams.painterProgress() : nullptr,
                           nullptr, nullptr, JQ::zjxChunkSettings, kTreeReadVersion, kTreeReadMask);
    } catch (const JQ::Err&) {
    } catch (const std::exception&) {
    }
    return nullptr;
}

// An exception can come after part of the stream is written, so on 0 the caller should not keep
// the archive's contents.
int saveBitmapTreeToArchive(JQ::ARCBase& arc, JQ::FBitmap& tree) {
    try {
        JQ::writeZJX(tree, arc, nullptr, nullptr, 0, JQ::zjxChunkSettings, kTreeFileVersion,
                     kTreeFileLevel);
        return 1;
    } catch (const JQ::Err&) {
    } catch (const std::exception&) {
    }
    return 0;
}

int saveBitmapTreeFile(const std::filesystem::path& path, JQ::FBitmap& tree) {
    platform::ReplacingFile file(path);
    if (!file.isOpen()) return 0;
    {
        // The inner scope destroys the archive before commit, so it no longer uses the file when
        // that replaces the old one.
        StdioWriteArc arc(file.file());
        // Returning here skips the commit, which is what keeps the previous file in place.
        if (!saveBitmapTreeToArchive(arc, tree)) return 0;
    }
    return file.commit() ? 1 : 0;
}
