#pragma once
// The native image file (.zjx): a compound file with the streams "\005SummaryInformation" (the
// summary property set), "Image" (the native image stream with the information block as its
// settings block) and "Stat" (manager, company and category texts, then an int32 0).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "app/native/fbitmap_file_io.h"
#include "engine/storage/archive/layer_archive.h"

namespace platform {
class CompoundReader;
}

inline constexpr char kNativeImageStream[] = "Image";
inline constexpr char kNativeStatStream[] = "Stat";
// The text of the stop message a failed archive write shows.
inline constexpr char kSaveFailedText[] = "保存できませんでした";
// Why a document of more paths than a file holds is not written.
inline constexpr char kTooManyPathsText[] =
    "ﾊﾟｽの数が多すぎるため保存できません。\nﾊﾟｽは 65536 個まで保存できます。";
// Why a file of more paths than a document holds does not open.
inline constexpr char kTooManyPathsReadText[] =
    "ﾊﾟｽの数が多すぎるため読み込めません。\nﾊﾟｽは 65536 個まで読み込めます。";
// What a file that opens without some of its paths tells, followed by their number.
inline constexpr char kDroppedPathsText[] =
    "読み込めないﾊﾟｽがあったため、取り除きました。\n取り除いたﾊﾟｽ: ";
// The program's largest canvas side: a document or layer beyond it is refused as damaged.
inline constexpr int32_t kNativeMaxSide = JQ::kMaxLayerSide;

// The library's code for a write that failed with errno `error`: 2005 for a full disk, else 2004.
int nativeWriteFailureCode(int error);

// The pictures and the other paths of a file open although some of its paths could not be kept:
// the user learns how many are missing (nothing for 0).
void tellDroppedPaths(int32_t count);

// A compound file holding the stream "Image".
bool isNativeFile(const std::filesystem::path& path);

// Writes the record's tree, summary and settings through a temporary beside the target that
// replaces it only when complete. Throws ImageLIB::Err: 2000 when the file cannot be created or
// may not be written, 2005 when the disk is full, 2004 when a stream cannot be made or written
// or the document holds more paths than a file may (with kTooManyPathsText), 6000 after the stop
// message of a failed archive write. The previous file is untouched on every failure. Returns 1.
int writeNativeFile(const std::filesystem::path& path, FBitmapFileIO& record);

// Reads summary, tree, information block and texts into the record; false when no tree was read.
bool openNativeFile(const std::filesystem::path& path, FBitmapFileIO& record);
// The stream-reading step of openNativeFile (no summary).
bool readNativeStorage(const platform::CompoundReader& storage, FBitmapFileIO& record);
// The tree; with a record also the information block and the texts into it.
std::unique_ptr<JQ::FBitmap> readNativeFile(const std::filesystem::path& path,
                                            FBitmapFileIO* record);
// The preview of chunk 0 (RGB, at most 128 x 128) without reading the tree; with a record also
// the information block.
std::unique_ptr<JQ::FBitmap> readNativePreview(const std::filesystem::path& path,
                                               FBitmapFileIO* record);
// The readers over a compound file in memory (tests and fuzzing); the summary is read too when
// a record is given and the preview is not asked for.
std::unique_ptr<JQ::FBitmap> readNativeMemory(std::span<const uint8_t> bytes, FBitmapFileIO* record,
                                              bool previewOnly);

// The depth (8 or 16) and colour mode (0 RGB, 1 CMYK) of the first layer with pixels; false
// when the tree has none.
bool describeTreeFormat(JQ::FBitmap& tree, int32_t& bits, int32_t& colorMode);
// Puts what the tree says over what an information block said: its size, depth and colour mode;
// a resolution below 1 becomes 72.
void reconcileWithTree(DocFileInfo& info, JQ::FBitmap& tree);
