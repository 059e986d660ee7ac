#pragma once
// What a document reaches of the windows and books it does not own: the painting engine, the
// book box and file book, its views' display caches, message boxes, the new-document dialog and
// the recorder. The GUI fills these hooks; unset hooks do nothing, so tests need no windows.

#include <cstdint>
#include <string>

#include "app/native/doc_file_info.h"

class DialogDataList;
class EditSizeDpiParams;
class EditSizeParams;

namespace JQ::Pinsel {
class Engine;
}
class ZudDocImageState;
class CZudDoc;
class CView;
class BookView;

// What the views of a document are told.
enum class DocViewEvent : int32_t {
    detachCaches,   // the tree is about to be replaced
    attachCaches,   // the new tree is in place
    imageChanged,   // size changed: recompute layout and scroll range, scroll to the top left
    maskOverlay,    // show the current layer's mask in place of the image, or stop
    linkFirstPath,  // link the root's first path to the display caches
    followPaths,    // the current layer's own path and the path book's path go to the caches
    nameChanged,    // the document's path changed: rebuild the captions
};

// The answers to the question before 上書き保存 writes a file that keeps less than the document.
enum class SaveLossAnswer : int32_t {
    write,   // はい: write it
    saveAs,  // いいえ: choose another file instead
    cancel,  // ｷｬﾝｾﾙ: nothing is saved
};

// The values the new-document dialog yields.
struct NewDocSettings {
    int32_t width = 640;
    int32_t height = 480;
    int32_t widthUnit = 0;  // 0 pixels, 1 millimetres
    int32_t heightUnit = 0;
    int32_t resolution = 72;
    int32_t imageType = 0;       // 0 RGB 8, 1 RGB 16, 2 CMYK 8, 3 CMYK 16, 4 the Zarvo layout
    int32_t sizePreset = 0;      // row of the dialog's size list, 0 free size
    int32_t backgroundKind = 0;  // 0 or 1 filled, 2 transparent
    bool white = true;
    ColorSpec background = ColorSpec::rgb(0, 0, 0);
};

struct DocHost {
    // The painting engine whose target follows the current layer; null: none.
    JQ::Pinsel::Engine* (*engine)() = nullptr;
    // The book box and file book show this document (null: no document shown).
    void (*showInBooks)(ZudDocImageState* state) = nullptr;
    // The file book forgets the document.
    void (*forgetInBooks)(ZudDocImageState& state) = nullptr;
    void (*tellViews)(ZudDocImageState& state, DocViewEvent event) = nullptr;
    // The command panel's colour box gets the paper colour; the tool is rebuilt for the depth.
    void (*refreshPanel)(const ColorSpec& paper, int32_t bits, bool cmyk) = nullptr;
    // Yes/No question; unset answers yes.
    bool (*askYesNo)(const std::string& text) = nullptr;
    // The question (its text) before a save writes over the document's own file in a format
    // that keeps less than the document holds; unset answers write.
    SaveLossAnswer (*askSaveLoss)(const std::string& question) = nullptr;
    // Stop message with a title, owned by the main window.
    void (*showStop)(const std::string& text, const std::string& title) = nullptr;
    // Runs the new-document dialog on the settings; false on Cancel. Unset: the settings as
    // they are.
    bool (*runNewDocDialog)(NewDocSettings& settings) = nullptr;
    // The main frame records into the current recorder.
    bool (*isRecording)() = nullptr;
    // Appends a step (command id, parameter block or null) to the current recorder.
    void (*appendRecorderStep)(int32_t commandId, const uint8_t* block, int32_t size) = nullptr;
    // The recorder book plays a recorder.
    bool (*recorderPlaying)() = nullptr;
    // Cancels every filter run still going on the document's worker, as Esc would, and waits for
    // each to end without running the event loop.
    void (*endWorkerRuns)(CZudDoc& doc) = nullptr;
    // A document became busy or free: the books follow the active one.
    void (*busyChanged)() = nullptr;
    // The main window, owner of the library's dialogs (null: none).
    void* (*mainWindow)() = nullptr;
    // The application's dialog-data store (null: none), where the new-document dialog's block
    // is kept between uses.
    DialogDataList* (*dialogData)() = nullptr;
    // The active document, or null.
    CZudDoc* (*activeDocument)() = nullptr;
    // The books' side of one of the document's views (null when it has none).
    BookView* (*bookViewOf)(CView* view) = nullptr;

    // --- what the document's menu commands reach (unset: the command is not available) ---
    // The document's active view exists and is not preparing a print.
    bool (*activeViewReady)(CZudDoc& doc) = nullptr;
    // The id of the current tool (unset: none, 0).
    int32_t (*currentToolId)() = nullptr;
    // The page-setup dialog on the record; false on Cancel.
    bool (*runPageSetup)(PageSetupData& setup) = nullptr;
    // The image-resolution and canvas-size dialogs on their blocks' fields; false on Cancel.
    bool (*runEditSizeDpiDialog)(EditSizeDpiParams& params) = nullptr;
    bool (*runEditSizeDialog)(EditSizeParams& params) = nullptr;
    // The open dialog of the layer load, titled, starting from the path; false on Cancel.
    bool (*chooseLayerFile)(std::string& path, const std::string& title) = nullptr;
    // A new document from newDocumentRequest()'s pending tree; false when none was made.
    bool (*openPendingDocument)() = nullptr;
    // The document's properties dialog.
    void (*runDocumentProperties)(CZudDoc& doc) = nullptr;
    // The layer book shows the row of the current folder and refreshes its scroll range; the
    // active view's caption is rebuilt.
    void (*refreshLayerBook)(ZudDocImageState& state, int32_t row) = nullptr;
};
DocHost& docHost();
