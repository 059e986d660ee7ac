/*
 * Ties the recorder book page to the rest of the program by filling global hooks: those of the
 * document host, the frame links, the closing of documents, the frame's commands and the macro
 * dispatchers. The hooks that need the page look it up through one guarded pointer at the moment
 * of the call, so they answer "nothing" or "not applicable" once it is gone. Steps travel in from
 * the program through the recording host to the page's list, and travel out during playback
 * through the dispatchers. When the page is destroyed, the hooks that serve it are cleared again.
 */
#include "ui/books/macro/recorder_book_links.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "app/env/program_folder.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "recorder/macro_recording.h"
#include "recorder/macro_step_play.h"
#include "ui/app/zud_app.h"
#include "ui/books/batch/macro_batch_run.h"
#include "ui/books/batch/recorder_play_document.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/escape_key_state.h"
#include "ui/books/macro/macro_messages.h"
#include "ui/books/macro/macro_tool_state.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/frame_menus.h"
#include "ui/frame/zud_child_frame.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"

namespace {

// The pointer goes null by itself when the page is destroyed, which is why each use tests it
// first.
QPointer<UZudEleMacro> theRecorderBook;

constexpr uint32_t kRecorderKeyFirst = 35000;
constexpr uint32_t kRecorderKeyCount = 22;  // F2..F12, then Shift+F2..Shift+F12
constexpr int32_t kFirstFunctionKey = 113;
constexpr uint32_t kBatchCommand = 33701;

// Null without a page; the hooks below treat that as not recording, not playing and nothing to
// run.
CEleMacroView* recorderRows() {
    return theRecorderBook ? &theRecorderBook->rows() : nullptr;
}

// Null while the application has no main window yet, or when that window is of another class.
CZudMainFrame* recorderMainFrame() {
    CZudApp* app = zudApp();
    return app ? dynamic_cast<CZudMainFrame*>(app->m_pMainWnd) : nullptr;
}

// Every recordable command of the program lands here while recording.
class RecorderBookRecording final : public MacroRecordingHost {
  public:
    bool isRecording() override {
        CEleMacroView* rows = recorderRows();
        return rows && rows->list().recording();
    }
    // Without a page the step is simply freed with the argument.
    void recordCommand(std::unique_ptr<CMacroCmd> step) override {
        if (CEleMacroView* rows = recorderRows()) rows->appendCommand(std::move(step));
    }
};
RecorderBookRecording recorderBookRecording;

// Steps come either as a menu command id or as a macro code (books, filters).
void appendRecorderStepFromHost(int32_t id, const uint8_t* block, int32_t size) {
    // A null block or a size of zero or less becomes an empty span, so the negative size never
    // reaches the cast.
    const std::span<const uint8_t> params(block, block && size > 0 ? size_t(size) : 0);
    // The id is tried as a menu command first; only when that gives 0 is it taken as a macro code,
    // and then only if the command table has a row for it. Other ids record nothing.
    const int32_t code = macroCodeOfCommand(id);
    if (code != 0)
        recordMacroStep(recorderBookRecording, code, params);
    else if (macroRowOfCode(id))
        recordMacroStep(recorderBookRecording, id, params);
}

void installRecorderFrameCommands(CZudMainFrame& frame) {
    frame.onCommand(kBatchCommand, [](uint32_t) { runBatch(); });
    frame.onUpdate(kBatchCommand, [](CCmdUI& ui) {
        CEleMacroView* rows = recorderRows();
        // The batch needs no page to be available; only a running recording greys it.
        ui.Enable(!rows || !rows->list().recording());
    });
    frame.onCommandRange(
        kRecorderKeyFirst, kRecorderKeyFirst + kRecorderKeyCount - 1, [](uint32_t id) {
            // The 22 ids fold into eleven keys and a Shift flag: id 35013 gives index 13, so key
            // 113 + 2 = 115 with Shift, while id 35002 gives the same key without it.
            const uint32_t index = id - kRecorderKeyFirst;
            if (CEleMacroView* rows = recorderRows())
                rows->playByKey(kFirstFunctionKey + int32_t(index % 11), index >= 11);
        });
    frame.onUpdateRange(
        kRecorderKeyFirst, kRecorderKeyFirst + kRecorderKeyCount - 1, [](CCmdUI& ui) {
            // Enabled only where the key would play something.
            CEleMacroView* rows = recorderRows();
            // This must stay the same mapping as in the command handler above, or an item would be
            // enabled for a key other than the one it plays.
            const uint32_t index = ui.m_nID - kRecorderKeyFirst;
            ui.Enable(rows && rows->list().state() == MacroBookState::idle &&
                      rows->list().hasKey(kFirstFunctionKey + int32_t(index % 11), index >= 11));
        });
    // The full command id is handed on, not its offset from kRecorderItemFirst, so playByMenuIndex
    // has to work from the id.
    frame.onCommandRange(kRecorderItemFirst, kRecorderItemLast, [](uint32_t id) {
        if (CEleMacroView* rows = recorderRows()) rows->playByMenuIndex(int32_t(id));
    });
    frame.onUpdateRange(kRecorderItemFirst, kRecorderItemLast, [](CCmdUI& ui) {
        CEleMacroView* rows = recorderRows();
        ui.Enable(rows && rows->list().state() == MacroBookState::idle);
    });
}

// Expects one page at a time: each hook is a single slot, and the handler at the end clears the
// slots without asking which page filled them.
void installRecorderProgramLinks(UZudEleMacro& page) {
    theRecorderBook = &page;
    DocHost& host = docHost();
    host.isRecording = [] { return recorderBookRecording.isRecording(); };
    host.appendRecorderStep = appendRecorderStepFromHost;
    host.recorderPlaying = [] {
        CEleMacroView* rows = recorderRows();
        return rows && rows->list().playing();
    };
    // The list belongs to the page, so a caller should ask again each time and not keep the
    // pointer.
    frameLinks().recorders = []() -> const MacroList* {
        CEleMacroView* rows = recorderRows();
        return rows ? &rows->list().recorders : nullptr;
    };
    if (CZudApp* app = zudApp()) app->setRecordingHost(&recorderBookRecording);
    // The frame keeps its own copy of the flag, which is brought up to date only through this
    // callback.
    page.rows().list().recordingChanged = [](bool on) {
        if (CZudMainFrame* frame = recorderMainFrame()) frame->recording = on ? 1 : 0;
    };
    watchEscapeKey();
    // Stopping takes Shift and Escape together. queryKeyboardModifiers asks for the keys held at
    // this moment, not at the last event handled, which matters while a playback keeps the event
    // loop busy.
    page.rows().list().stopKeysHeld = [] {
        return QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier) &&
               recorderEscapeHeld();
    };
    // A playback works on the document it started on (or opened): each step brings it forward
    // and holds it, so a user's close meanwhile is refused with the message and the books wait.
    // A batch makes the record for its file itself.
    page.rows().list().startPlayback = []() -> std::shared_ptr<void> {
        // A record that is already current, as in a batch, is left in charge and null is returned.
        // Otherwise the returned handle owns the new record, which ends when its last holder lets
        // go.
        if (RecorderPlayDocument::current()) return nullptr;
        return std::make_shared<RecorderPlayDocument>();
    };
    // With no playback record the step gets a default MacroStepStart.
    page.rows().list().startStep = [](int32_t code) {
        RecorderPlayDocument* play = RecorderPlayDocument::current();
        return play ? play->startStep(code) : MacroStepStart{};
    };
    // Answers false unless a playback is under way and takes the close for itself.
    CZudDoc::recordedCloseTaker = [](CZudDoc& doc) {
        RecorderPlayDocument* play = RecorderPlayDocument::current();
        return play && play->takeClose(doc);
    };
    // The book is made while the main frame is being built, before the application knows it:
    // the frame's commands are added once the event loop runs.
    if (CZudMainFrame* frame = recorderMainFrame())
        installRecorderFrameCommands(*frame);
    else
        QTimer::singleShot(0, &page, [] {
            // The page is the timer's context object, so the call is dropped if the page goes
            // first. The frame is looked up afresh because it was not there when the timer was
            // set.
            if (CZudMainFrame* frame = recorderMainFrame()) installRecorderFrameCommands(*frame);
        });
    installMacroDispatcher(kMacroMacroBook, [](int32_t code, bool showDialog, bool writeBack,
                                               std::span<uint8_t> params) {
        return theRecorderBook ? theRecorderBook->replay(code, showDialog, writeBack, params)
                               : kMacroPlayNotApplicable;
    });
    installMacroMessageDialogs(&page);
    // The tool-state steps read and set the program's command panel.
    page.toolStateBlock = [](uint32_t command) {
        // Relies on the three record commands and the codes 1510 to 1512 being consecutive and in
        // the same order: the command one past kMacroRecordColorTool gives 1511.
        return recordToolState(getCommandPanel(),
                               kMacroColorToolCode + int32_t(command - kMacroRecordColorTool));
    };
    page.restoreToolState = [](int32_t code, std::span<const uint8_t> block) {
        return restoreToolState(getCommandPanel(), code, block);
    };
    // The application's and the child frame's steps.
    installMacroDispatcher(
        kMacroApp, [](int32_t code, bool showDialog, bool writeBack, std::span<uint8_t> params) {
            CZudApp* app = zudApp();
            // The lambda has no written return type, so its returns must agree in type; hence the
            // casts to int.
            if (!app) return int(kMacroPlayNotApplicable);
            // An empty span is passed on as null with size 0.
            return int(app->playAppCommand(code, showDialog, writeBack,
                                           params.empty() ? nullptr : params.data(),
                                           int32_t(params.size())));
        });
    // The main frame's own steps: paste into a new document and the command panel's toggle.
    installMacroDispatcher(
        kMacroMainFrame, [](int32_t code, bool, bool, std::span<uint8_t>) -> int {
            CZudMainFrame* frame = recorderMainFrame();
            return frame ? frame->playFrameCommand(code) : kMacroPlayNotApplicable;
        });
    installMacroDispatcher(
        kMacroChildFrame, [](int32_t code, bool showDialog, bool writeBack, std::span<uint8_t>) {
            CZudMainFrame* frame = recorderMainFrame();
            // The step runs on the active child window; with none, or one of another class, it is
            // not applicable.
            auto* child = frame ? dynamic_cast<CZudChildFrame*>(frame->MDIGetActive()) : nullptr;
            if (!child) return int(kMacroPlayNotApplicable);
            return int(child->runMacroCommand(code, showDialog, writeBack, 0, 0));
        });
    // The signal comes from the QObject destructor, when the page's own part is already gone, so
    // the handler captures nothing and touches only the global hooks. A new hook that depends on
    // the page should be cleared here as well. The application and frame dispatchers stay, since
    // they do not use the page.
    QObject::connect(&page, &QObject::destroyed, [] {
        DocHost& links = docHost();
        links.isRecording = nullptr;
        links.appendRecorderStep = nullptr;
        links.recorderPlaying = nullptr;
        CZudDoc::recordedCloseTaker = nullptr;
        frameLinks().recorders = nullptr;
        if (CZudApp* app = zudApp()) app->setRecordingHost(nullptr);
        installMacroDispatcher(kMacroMacroBook, {});
        macroMessageHooks() = {};
    });
}

}  // namespace

// Null before the page is made and again after it is destroyed.
UZudEleMacro* recorderBook() {
    return theRecorderBook.data();
}

// The store is opened before the links are installed, so the program's first look through the
// hooks already finds the loaded recorders.
BookBoxPage makeRecorderBookPage(QWidget* parent) {
    auto* page = new UZudEleMacro(parent);
    page->rows().openStore(envFolder() / "Recorder.dat", getProgramFolder() / "Recorder.ini");
    installRecorderProgramLinks(*page);
    BookBoxPage made;
    made.widget = page;
    return made;
}
