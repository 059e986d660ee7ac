#pragma once
// Batch processing: one recorder applied to the image files of a folder, to the images a TWAIN
// acquisition brings in, or to the open documents, each result saved under the output folder.
// The main window refuses input while the batch runs; holding Shift stops it between steps.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "recorder/macro_batch_settings.h"
#include "imgcore/core/dlgopt.h"

inline constexpr char kBatchTitle[] = "ﾊﾞｯﾁ処理";
inline constexpr char kBatchDoneText[] = "ﾊﾞｯﾁ処理が終了しました。";
inline constexpr char kBatchLoadFailedText[] = "ﾌｧｲﾙの読み込みに失敗しました。処理を中断します。";
inline constexpr char kBatchSaveFailedText[] = "ﾌｧｲﾙの保存に失敗しました。処理を中断します。";

enum class MacroBatchEnd { completed, stopped, notStarted };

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
// type and, when saving, whose output path the save options accept; sorted by name.
std::vector<std::filesystem::path> listBatchFolder(const ImageLIB::DLGOPT& openOptions,
                                                   const ImageLIB::DLGOPT* saveOptions);
// The save folder, the source's base name and the save type's extension (or the source's own
// when the type has none).
std::filesystem::path batchOutputPath(const std::filesystem::path& source,
                                      const std::filesystem::path& saveFolder,
                                      const std::string& extension);
// The next "Recorder"n name for an untitled document, counting across batches from 1.
std::string nextUnnamedBatchName();
