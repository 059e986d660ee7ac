#pragma once
// One open image: the document object around its image state. It is made empty, filled by
// exactly one of OnNewDocument or OnOpenDocument, and saved through the image library with the
// document as pixel source and the native handler for .zjx.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "app/native/fbitmap_file_io.h"
#include "document/commands/doc_rect.h"
#include "document/doc_busy_hold.h"
#include "document/doc_host.h"
#include "document/save_loss.h"
#include "document/zud_doc_image_state.h"
#include "imgcore/core/dlgopt.h"
#include "platform/docview/document.h"

inline constexpr char kLoadTitle[] = "ﾌｧｲﾙ読み込み";
inline constexpr char kSaveTitle[] = "ﾌｧｲﾙ保存";
inline constexpr char kNoWritableFormatText[] = "このファイル形式では保存できません。";
inline constexpr char kRevertQuestion[] = "修正を破棄しますか？";
// Opening a damaged file whose format keeps the part it holds (a GIF cut short).
inline constexpr char kDamagedFileKeptText[] =
    "このファイルは壊れている可能性があります。\n読み込めた部分だけを開きました。";
inline constexpr char kNewLayerName[] = "新規ﾚｲﾔ";
// A close asked for while a command still works on the document (a print, a batch step).
inline constexpr char kDocumentBusyText[] = "処理中のため、閉じることができません。";

// The engine's services and the adjustment layers' filter reader, installed once.
void ensureDocumentServices();

// The block a recorder step with a text (a path) carries: this many bytes, or the text and its
// NUL when longer, so that a step names the whole file, never a cut one.
inline constexpr size_t kRecordedTextBlockSize = 260;

class CZudDoc : public CDocument {
  public:
    CZudDoc();
    ~CZudDoc() override;

    // From the application's request: a pending tree, or the new-document dialog's values.
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    // Modified exactly when the undo ring is at another state than at the last save (or open, or
    // revert), or a change that left no undo step came since.
    bool IsModified() const override { return state.isModified(); }
    // False: the document matches its file now. True: a change that left no undo step.
    void SetModifiedFlag(bool modified = true) override;
    // Writes the document to the path: .zjx natively (the whole tree), every other format of the
    // library as a flattened one-layer copy with its opacity. Takes the path and clears the
    // modified flag on success; a failure leaves the document and the previous file unchanged.
    bool OnSaveDocument(const std::string& path) override;
    // The user's save under the document's path (上書き保存, Yes before closing):
    // saveOverOwnFile, asking first.
    bool DoFileSave() override;
    // Save under the document's path (Save As without one). Nothing is written while the
    // document is unchanged since it was opened or saved and its file is there. With ask, a
    // file that would keep less than the document holds is asked about first (write, Save As
    // instead, or cancel); a recorded step does not ask. A format the library cannot write (it
    // reads PSD, for one) is said so, and the save goes on as Save As.
    bool saveOverOwnFile(bool ask);
    // Before a save writes what part names to the path: when the path is the document's own
    // file and the file would keep less than the document holds, the user's answer to the
    // question that lists what goes; write for another file, a file that keeps it all, or when
    // nobody can be asked.
    SaveLossAnswer askBeforeLoss(const std::filesystem::path& path,
                                 SavePart part = SavePart::document) const;
    // The save dialog's path for what part names, asked about as askBeforeLoss says when it is
    // the document's own file (いいえ: the dialog again); empty when the user gave none.
    std::string chooseSavePath(SavePart part = SavePart::document);
    // Whether a save under the document's path has anything to write: a change since it was
    // opened or saved, no path yet, or a file that is gone.
    bool needsSave() const;
    void OnPathNameChanged() override;
    // Outside another command: closes (the framework deletes the document) and records 57602.
    void OnCloseDocument() override;
    // While a recorder plays the close is refused, with the message; otherwise the framework's
    // question whether to save a modified document (Yes saves, No discards, Cancel keeps it open).
    bool SaveModified() override;
    // A recorded 閉じる played back: the playback may take it over (a batch closes its file's
    // document itself after saving it); otherwise the document closes as the user's close does,
    // asked first whether to save a change. kCommandCancelled when it stays open.
    int closeFromRecorder();
    // What may take a recorded 閉じる over; true when it did.
    static inline std::function<bool(CZudDoc&)> recordedCloseTaker;
    // A filter's worker or a plug-in writes the document, or a command holds it (DocBusyHold).
    bool isBusy() const override { return busy != 0 || busyHolds_->all > 0; }
    // A filter's run on the worker is cancelled (the layer goes back) and waited for, unless
    // another command holds the document too or a recorder plays: that one is waited for.
    bool endBusyWork() override;
    // While a filter's run goes on after its dialog (a print or a batch step routes its own).
    bool commandsWait() const override { return busyHolds_->workerRuns > 0; }
    void tellBusy() override;

    // Reads an image file into the record through the image library with the native handler
    // and the given load options (null: the library's current ones); 1 done, keeping the
    // options the library answers in lastLoadOptions, 0 failed (the library's text shown titled
    // "ﾌｧｲﾙ読み込み").
    int loadFile(const std::filesystem::path& path, FBitmapFileIO& record,
                 ImageLIB::DLGOPT* options = nullptr);
    // Saves without touching the path or modified flag, with the given save options (null: the
    // library's current ones); answers the options the library used. Throws the library's error.
    ImageLIB::DLGOPT* saveTo(const std::filesystem::path& path,
                             ImageLIB::DLGOPT* saveOptions = nullptr);
    // Saves one node (a layer, a selection's content) as a one-layer image of width x height in
    // the document's depth and colour model, like saveTo: nothing of the document changes.
    ImageLIB::DLGOPT* saveNodeTo(const std::filesystem::path& path, JQ::FBitmap& node,
                                 int32_t width, int32_t height,
                                 ImageLIB::DLGOPT* saveOptions = nullptr);
    // 2 without a path, 0 when the load failed or the user said No, 1 reverted (undoable).
    int revert();

    void recordMenuCommand(int32_t commandId, const uint8_t* block = nullptr, int32_t size = 0);
    // A recorded document step played back: the worker of the recorder code with the step's
    // block (the dialog shown or not, confirmed values written back into the block); 2 for a
    // code without a worker or a block the worker refuses.
    int runMacroCommand(int32_t code, bool showDialog, bool store, std::span<uint8_t> block);
    // The image size, resolution and white-paper page value into the state, then the state's
    // page settings into the record.
    void refreshImageInfo(PageSetupData& setup);
    // The record's size, resolution, page values and paper colour into the document; the
    // command panel gets the paper colour.
    void applyPageSetup(const PageSetupData& setup);
    // The whole document's canvas becomes the rectangle (current image coordinates) as one undo
    // step, releasing the selection with it; without an engine document only the size is read.
    void resizeCanvas(const DocRect& rect);
    // Nothing for an empty text; the block is 260 bytes, or the text and its NUL when longer.
    void recordMenuCommandText(int32_t commandId, const std::string& text);

    // The options of the last successful load into this document, and of its last save; a
    // save reuses the latter when they take the file's name.
    ImageLIB::FileDLGOPT lastLoadOptions;
    ImageLIB::FileDLGOPT lastSaveOptions;
    uint32_t createdTick = 0;
    ZudDocImageState state;
    // 余白を削除's last look at the picture, which flattens it: valid while the tree and its
    // change stamp are these.
    struct TrimBoundsKept {
        const void* root = nullptr;
        std::pair<uint64_t, uint64_t> stamp;
        DocRect bounds;
    } trimBoundsKept;
    int32_t busy = 0;  // a filter works on the document

  private:
    friend class DocBusyHold;
    // The holds of commands still working on the document; shared so that a hold outliving the
    // document (it never should) touches nothing.
    std::shared_ptr<DocBusyHolds> busyHolds_ = std::make_shared<DocBusyHolds>();
    // 名前を付けて保存 through chooseSavePath; false when nothing was saved.
    bool saveAsChosenPath();
    // The library's save of the record, with the native handler; throws the library's error.
    // With flattenFrom, the record's one-layer tree receives that node's composite band by band
    // as the writer reads its rows.
    ImageLIB::DLGOPT* writeRecord(const std::filesystem::path& path, FBitmapFileIO& record,
                                  ImageLIB::DLGOPT* saveOptions,
                                  JQ::FBitmap* flattenFrom = nullptr);
    bool formatNotWritable_ = false;  // the last save found no format that writes its name
};
