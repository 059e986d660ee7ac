#pragma once
// Batch processing: one recorder applied to the image files of a folder, to the images a TWAIN
// acquisition brings in, or to the open documents, each result saved under the output folder.
// The main window refuses input while the batch runs; holding Shift stops it between steps.
// A folder's files are always read from disk into documents of the batch's own, also when one of
// them is open, and the batch closes only documents it opened: the user's unsaved work in an
// open window is never taken over or discarded. The recorder plays on each file's document
// whatever window is in front, and the save and the close go to that document; a recorded 閉じる
// ends the file's work: the document closes after its save (a window the user had open only
// through the save question).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imgcore/core/dlgopt.h"
#include "recorder/macro_batch_settings.h"

inline constexpr char kBatchTitle[] = "ﾊﾞｯﾁ処理";
inline constexpr char kBatchDoneText[] = "ﾊﾞｯﾁ処理が終了しました。";
inline constexpr char kBatchLoadFailedText[] = "ﾌｧｲﾙの読み込みに失敗しました。処理を中断します。";
inline constexpr char kBatchSaveFailedText[] = "ﾌｧｲﾙの保存に失敗しました。処理を中断します。";
// A run that went through without processing anything says so instead of the finished text.
inline constexpr char kBatchNoFileText[] = "処理したﾌｧｲﾙはありません。";
inline constexpr char kBatchNoDocumentText[] = "処理したﾄﾞｷｭﾒﾝﾄはありません。";

// nothingProcessed: the run ended without a stop but found nothing to work on.
enum class MacroBatchEnd { completed, stopped, notStarted, nothingProcessed };

struct MacroBatchOptions {
    MacroBatchSettings settings;
    // The application's batch option sets: folders, the chosen types, the native save form.
    ImageLIB::FileDLGOPT* openOptions = nullptr;
    ImageLIB::FileDLGOPT* saveOptions = nullptr;
    // The message boxes titled "ﾊﾞｯﾁ処理" (stopIcon for the two failures); null: QMessageBox.
    std::function<void(const std::string& text, bool stopIcon)> message;
    // Polled between steps; null: the keyboard's Shift state.
    std::function<bool()> shiftHeld;
};

// The dialog (its block kept under 170), then the run. Greyed while recording.
void runBatch();
MacroBatchEnd runBatchWith(const MacroBatchOptions& options);

// The regular, not hidden (dot) files of the load folder that the open options accept for their
// type and, when saving, whose output path the save options accept; sorted by name. With
// visibleFiles, the count of the regular, not hidden files before the type test.
std::vector<std::filesystem::path> listBatchFolder(const ImageLIB::DLGOPT& openOptions,
                                                   const ImageLIB::DLGOPT* saveOptions,
                                                   size_t* visibleFiles = nullptr);
// What a folder run that processed no file tells the user: the folder, the type, how many files
// it found there and how many of them the type takes.
std::string batchNoFileText(const std::string& folder, const std::string& typeName,
                            size_t visibleFiles, size_t listedFiles);
// The save folder, the source's base name and the save type's extension (or the source's own
// when the type has none).
std::filesystem::path batchOutputPath(const std::filesystem::path& source,
                                      const std::filesystem::path& saveFolder,
                                      const std::string& extension);
// The next "Recorder"n name for an untitled document, counting across batches from 1.
std::string nextUnnamedBatchName();
