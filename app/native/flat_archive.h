#pragma once
// Flat archives of the earlier product line: a plain file holding the native image stream with a
// 348-byte information block. Any .zjx that is not a compound file is read as one, and its tree
// is brought to the document layout; the record's sourceKind tells which layout it had.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "app/native/fbitmap_file_io.h"
#include "engine/bitmap/runtime/arc_base.h"

inline constexpr int32_t kFlatInfoBlockSize = 348;
using FlatInfoBlock = std::array<uint8_t, kFlatInfoBlockSize>;

void fillFlatInfoBlock(FlatInfoBlock& block, const DocFileInfo& info, bool version2);
void defaultFlatInfoBlock(FlatInfoBlock& block);
// Size, resolution and page values from the block; 8-bit RGB on white paper, no texts.
void applyFlatInfoBlock(DocFileInfo& info, const FlatInfoBlock& block);

// Writes the record's tree (header version 2 or 1). False after the stop message when the
// archive write fails.
bool writeFlatArchive(JQ::ARCBase& arc, FBitmapFileIO& record, bool version2);

// Reads a flat archive into the record (tree, settings, sourceKind); false when it is malformed
// or its layout cannot be converted. With the message flag a failure shows the stop message.
bool readFlatArchive(JQ::ARCBase& arc, FBitmapFileIO& record, bool message);
bool readFlatFile(const std::filesystem::path& path, FBitmapFileIO& record, bool message);
// A compound file through openNativeFile, anything else through readFlatFile.
bool readFlatOrNative(const std::filesystem::path& path, FBitmapFileIO& record, bool message);
// The preview of chunk 0; with a record also the size and settings the file gives.
std::unique_ptr<JQ::FBitmap> readFlatPreview(const std::filesystem::path& path,
                                             FBitmapFileIO* record);
std::unique_ptr<JQ::FBitmap> readFlatPreview(std::span<const uint8_t> bytes, FBitmapFileIO* record);
