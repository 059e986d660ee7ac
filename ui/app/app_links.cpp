#include "ui/app/app_links.h"

#include <QCursor>
#include <QMessageBox>

#include "app/env/bitmap_tree_files.h"
#include "app/shell_seams.h"
#include "app/text/cp932_convert.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/bmp_file_load_io.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/pending_document.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/undo/selection_planes.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "tools/params/seams/active_document.h"
#include "tools/params/seams/bitmap_tree_reader.h"
#include "ui/app/zud_app.h"
#include "ui/dialogs/doc_prop/run_doc_prop.h"
#include "ui/dialogs/setup/program_regist_targets.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/print/page_property_dlg.h"
#include "ui/view/commands/view_commands.h"
#include "ui/view/view_links.h"
#include "ui/view/zud_view.h"

namespace {

CZudDoc* appLinksDocumentOf(CDocument& document) {
    return dynamic_cast<CZudDoc*>(&document);
}

// Whether the document has outlines that march: a selection or layers being edited. Asked on
// each animation tick: it reads the channels' tables of uniform areas, not their pixels.
bool outlinesShown(JQ::FBitmapRoot& root) {
    return root.editList.count > 0 || JQ::anySelectionContent(root);
}

// The document commands' reach into the windows: the active view, the tool, new documents and
// the layer-load file dialog; the recorder's document steps go to the active document.
void installDocumentCommandLinks(DocHost& host) {
    host.activeViewReady = [](CZudDoc& doc) {
        CZudApp* app = zudApp();
        CView* view = app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveView() : nullptr;
        if (!view || view->GetDocument() != &doc) return false;
        auto* preparing = frameLinks().isPreparingPrint;
        return !(preparing && preparing(*view));
    };
    host.currentToolId = []() -> int32_t {
        auto* tool = frameLinks().currentToolId;
        return tool ? tool() : 0;
    };
    host.openPendingDocument = [] {
        CZudApp* app = zudApp();
        return app && app->newDocument(true, false, nullptr, 0) == kNewDocCreated;
    };
    host.chooseLayerFile = [](std::string& path, const std::string& title) {
        CBmpFileLoadIo loader(docHost().activeDocument ? docHost().activeDocument() : nullptr);
        loader.setTitle(title);
        if (!path.empty()) loader.setInitialPath(path);
        if (loader.runOpenDialog() == 0) return false;
        path = loader.fileAt(0);
        return !path.empty();
    };
    installMacroDispatcher(
        kMacroDoc, [](int32_t code, bool showDialog, bool writeBack, std::span<uint8_t> params) {
            CZudDoc* doc = docHost().activeDocument ? docHost().activeDocument() : nullptr;
            if (!doc) return kCommandNotApplicable;
            return doc->runMacroCommand(code, showDialog, writeBack, params);
        });
}

// A recorded view step plays on the image view the main frame has active; without one it does
// not apply.
int appLinksPlayViewStep(int32_t code, bool showDialog, bool writeBack, std::span<uint8_t> params) {
    CZudApp* app = zudApp();
    CView* active = app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveView() : nullptr;
    auto* view = dynamic_cast<CZudView*>(active);
    if (!view) return kCommandNotApplicable;
    return playViewMacroStep(*view, code, ViewWorkerCall{showDialog, writeBack, params});
}

}  // namespace

// The command panel's records read texture and touch files and run path actions on the active
// document; preferences restack its boxes.
void installCommandPanelSeams() {
    JQ::installBitmapTreeFileReader([](const std::string& path) -> std::unique_ptr<JQ::FBitmap> {
        const std::optional<std::string> utf8 = utf8FromCp932Text(path);
        if (!utf8) return nullptr;
        return loadBitmapTreeFile(std::filesystem::path(*utf8));
    });
    JQ::installActiveDocumentSource([]() -> DocImageState* {
        CZudDoc* doc = docHost().activeDocument ? docHost().activeDocument() : nullptr;
        return doc ? &doc->state : nullptr;
    });
    registHooks().applyBoxOrder = [](const std::vector<int32_t>& boxes) {
        if (CCommandPanelWnd* panel = programCommandPanel()) panel->applyBoxOrder(boxes);
    };
    // The drawing cache holds the composite buffers of 64 KB the layer tree keeps between
    // redraws; its size in those buffers.
    registHooks().setDrawCacheSize = [](int32_t buffers) {
        JQ::JQGlobal::setTileGroupCacheSize(buffers);
    };
}

void installApplicationLinks(CZudApp& app) {
    installCommandPanelSeams();
    // The pointer has left a quiet active view: the current tool gets its idle time there.
    app.idleHooks().engineIdleOutsideView = [] {
        CZudApp* current = zudApp();
        CView* active =
            current && current->m_pMainWnd ? current->m_pMainWnd->GetActiveView() : nullptr;
        if (auto* view = dynamic_cast<CZudView*>(active)) view->idleEngineOutside(QCursor::pos());
    };
    installViewLinks();
    installMacroDispatcher(kMacroView, appLinksPlayViewStep);
    DocHost& host = docHost();
    host.mainWindow = []() -> void* {
        CZudApp* app = zudApp();
        return app ? static_cast<QWidget*>(app->m_pMainWnd) : nullptr;
    };
    host.activeDocument = []() -> CZudDoc* {
        CZudApp* app = zudApp();
        CDocument* document =
            app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveDocument() : nullptr;
        return document ? appLinksDocumentOf(*document) : nullptr;
    };
    host.dialogData = []() -> DialogDataList* {
        CZudApp* app = zudApp();
        return app ? &app->dialogData() : nullptr;
    };
    // Return answers いいえ: the questions here guard the user's work (復帰 would discard the
    // edits) or a long job (a print on another paper).
    host.askYesNo = [](const std::string& text) {
        CZudApp* app = zudApp();
        return QMessageBox::question(app ? app->m_pMainWnd : nullptr, QStringLiteral("Lumicraft"),
                                     QString::fromStdString(text),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    host.runDocumentProperties = runDocumentPropertiesDialog;
    host.runPageSetup = runPageSetupSheet;
    host.showStop = [](const std::string& text, const std::string& title) {
        CZudApp* app = zudApp();
        QMessageBox::critical(app ? app->m_pMainWnd : nullptr, QString::fromStdString(title),
                              QString::fromStdString(text));
    };

    installDocumentCommandLinks(host);

    // Long reads and saves report to the painting engine and the main frame's progress bar; a
    // failed save says so.
    ShellSeams& seams = shellSeams();
    seams.painterProgress = []() -> JQ::FBitmap::Progress* { return &getPinsel(); };
    seams.showStopMessage = [](const char* text) {
        CZudApp* app = zudApp();
        QMessageBox::critical(app ? app->m_pMainWnd : nullptr, QStringLiteral("Lumicraft"),
                              QString::fromUtf8(text));
    };
    seams.showProgress = [](int32_t value, int32_t total) {
        CZudApp* app = zudApp();
        if (auto* frame = dynamic_cast<CZudMainFrame*>(app ? app->m_pMainWnd : nullptr))
            frame->showProgress(total, total > 0 ? value : 0);
    };

    FrameLinks& links = frameLinks();
    links.documentBusy = [](CDocument& document) {
        CZudDoc* doc = appLinksDocumentOf(document);
        return doc && doc->busy != 0;
    };
    links.thumbnailStep = [] {
        CZudApp* app = zudApp();
        return app && app->idleHooks().advanceThumbnails && app->idleHooks().advanceThumbnails();
    };
    links.eightBitDocument = [](CDocument& document) {
        CZudDoc* doc = appLinksDocumentOf(document);
        return !doc || doc->state.info.bitsPerChannel == 8;
    };
    links.plugins = []() {
        std::vector<PluginMenuEntry> entries;
        if (CZudApp* app = zudApp())
            for (const PluginEntry& entry : app->plugins())
                entries.push_back({entry.name, entry.category});
        return entries;
    };
    // The animation tick moves the outlines of the active document's selection and floats one
    // step (their views redraw the outline tiles only) and gives the painting engine its timer
    // event (a spray held still keeps spraying). It keeps ticking while outlines show or the
    // engine's tool or action asks for it; without either the timer sleeps.
    links.animateDocument = [](CDocument& document) {
        CZudDoc* doc = appLinksDocumentOf(document);
        if (!doc || !doc->state.root) return false;
        const bool outlines = outlinesShown(*doc->state.root);
        if (outlines) doc->state.root->advanceStripes();
        JQ::Pinsel::Engine* engine = programPanelEngine().engine();
        if (!engine) return outlines;
        engine->timer(&doc->state);
        return engine->wantsTimer() || outlines;
    };
    // A float dropped on the frame's background becomes the next new document, of its size.
    links.setPendingDocument = keepTreeForNextDocument;
    // The active view then makes the document of it; a tree no document took goes.
    CZudView::newDocumentFromPending = [] { openPendingDocument(); };
}

void uninstallApplicationLinks() {
    installMacroDispatcher(kMacroDoc, nullptr);
    installMacroDispatcher(kMacroView, nullptr);
    DocHost& host = docHost();
    host.mainWindow = nullptr;
    host.activeDocument = nullptr;
    host.dialogData = nullptr;
    host.askYesNo = nullptr;
    host.runDocumentProperties = nullptr;
    host.runPageSetup = nullptr;
    host.showStop = nullptr;
    host.activeViewReady = nullptr;
    host.currentToolId = nullptr;
    host.openPendingDocument = nullptr;
    host.chooseLayerFile = nullptr;
    ShellSeams& seams = shellSeams();
    seams.painterProgress = nullptr;
    seams.showStopMessage = nullptr;
    seams.showProgress = nullptr;
}
