#include "ui/books/batch/macro_batch_run.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <optional>

#include "app/text/cp932_convert.h"
#include "document/doc_busy_hold.h"
#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/view.h"
#include "ui/app/zud_app.h"
#include "ui/books/batch/recorder_play_document.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/macro_batch_dialog.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/frame/zud_main_frame.h"

namespace {

namespace fs = std::filesystem;

int32_t unnamedBatchCounter = 1;

CZudMainFrame* batchFrame() {
    CZudApp* app = zudApp();
    return app ? dynamic_cast<CZudMainFrame*>(app->m_pMainWnd) : nullptr;
}

// The main window and its children refuse the user's input for as long as this lives. The
// windows stay enabled, since a disabled MDI area would not let the batch activate documents.
class BatchModalState : public QObject {
  public:
    BatchModalState() : frame_(batchFrame()) {
        if (frame_) qApp->installEventFilter(this);
    }
    ~BatchModalState() override {
        if (qApp) qApp->removeEventFilter(this);
    }
    BatchModalState(const BatchModalState&) = delete;
    BatchModalState& operator=(const BatchModalState&) = delete;

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::Drop:
                break;
            default:
                return false;
        }
        auto* widget = qobject_cast<QWidget*>(target);
        return frame_ && widget && (widget == frame_ || frame_->isAncestorOf(widget));
    }

  private:
    QPointer<CZudMainFrame> frame_;
};

class BatchRunner {
  public:
    explicit BatchRunner(const MacroBatchOptions& options) : options_(options) {}

    MacroBatchEnd run();

  private:
    bool shiftHeld() const {
        return options_.shiftHeld
                   ? options_.shiftHeld()
                   : QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    }
    void message(const char* text, bool stopIcon) const;
    // The recorder on the document, brought forward; false when it stopped.
    bool playRecorder(bool skipRecorded);
    // Waits while a filter works on the document, then handles what is waiting; the document is
    // held meanwhile.
    void settle(CZudDoc* doc) const;
    // One document of the run: the recorder played on it, its work waited for, then the save
    // (to output's answer) and the close its save mode or a recorded 閉じる asks for. False after
    // a stop.
    bool processDocument(CZudDoc& doc, bool skipRecorded,
                         const std::function<fs::path(CZudDoc&)>& output);
    // Saves the document; false after the message is noted.
    bool save(CZudDoc& doc, const fs::path& output);
    bool processFolder();
    bool processDocuments(const std::vector<CDocument*>& documents);
    std::string outputExtension() const;
    // A document that was not open when the batch started: the batch (or its recorder) made it,
    // so closing it loses none of the user's work.
    bool openedByBatch(const CDocument* doc) const;
    // What the end of a run that processed nothing says.
    std::string nothingProcessedText() const;

    const MacroBatchOptions& options_;
    std::optional<BatchModalState> modal_;
    const char* stopText_ = nullptr;
    std::vector<CDocument*> openBefore_;
    size_t processed_ = 0;
    size_t visibleFiles_ = 0;
    size_t listedFiles_ = 0;
};

// Documents may close while the batch runs: the walk takes a list made before it.
std::vector<CDocument*> openBatchDocuments(const std::function<bool(CDocument&)>& take) {
    std::vector<CDocument*> documents;
    CZudApp* app = zudApp();
    if (!app) return documents;
    for (const auto& docTemplate : app->templates())
        for (const auto& doc : docTemplate->documents())
            if (take(*doc)) documents.push_back(doc.get());
    return documents;
}

bool batchDocumentOpen(const CDocument* doc) {
    return !openBatchDocuments([doc](CDocument& open) { return &open == doc; }).empty();
}

bool BatchRunner::openedByBatch(const CDocument* doc) const {
    return std::find(openBefore_.begin(), openBefore_.end(), doc) == openBefore_.end();
}

void BatchRunner::message(const char* text, bool stopIcon) const {
    if (options_.message) {
        options_.message(text, stopIcon);
        return;
    }
    QMessageBox box(stopIcon ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromUtf8(kBatchTitle), QString::fromUtf8(text), QMessageBox::Ok,
                    batchFrame());
    box.exec();
}

void batchBringForward(CDocument& doc) {
    CMDIChildWnd* child = doc.views().empty() ? nullptr : doc.views().front()->GetParentFrame();
    CZudMainFrame* main = batchFrame();
    if (child && main && main->mdiArea()) main->mdiArea()->setActiveSubWindow(child);
}

bool BatchRunner::playRecorder(bool skipRecorded) {
    UZudEleMacro* book = recorderBook();
    const int32_t chosen = options_.settings.recorder;
    if (!book) return chosen == 0;
    MacroBookList& list = book->rows().list();
    const bool exists = chosen > 0 && size_t(chosen) <= list.recorders.size();
    list.current = {exists ? chosen - 1 : -1, -1};
    if (!exists) return true;
    const bool ignoreOpen = skipRecorded && options_.settings.ignoreOpen;
    const bool ignoreSave = skipRecorded && options_.settings.ignoreSave;
    return book->rows().playRecorder(ignoreOpen, ignoreSave) == 1;
}

void BatchRunner::settle(CZudDoc* doc) const {
    // The step's document stays whole while its work ends, as while the recorder played on it.
    std::optional<DocBusyHold> hold;
    if (doc) hold.emplace(*doc);
    while (doc && doc->busy) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
}

std::string BatchRunner::outputExtension() const {
    const ImageLIB::DLGOPT* save = options_.saveOptions ? options_.saveOptions->blob() : nullptr;
    const char* ext = save ? save->fextName(save->typeIndx()) : nullptr;
    return ext ? ext : "";
}

bool BatchRunner::save(CZudDoc& doc, const fs::path& output) {
    ImageLIB::DLGOPT* save = options_.saveOptions ? options_.saveOptions->blob() : nullptr;
    if (save) {
        try {
            doc.saveTo(output, save);
            return true;
        } catch (const iXERR&) {
        } catch (const JQ::Err&) {
        }
    }
    stopText_ = kBatchSaveFailedText;
    return false;
}

bool BatchRunner::processDocument(CZudDoc& doc, bool skipRecorded,
                                  const std::function<fs::path(CZudDoc&)>& output) {
    batchBringForward(doc);
    // The recorder plays on this document, whatever the user brings forward meanwhile; the
    // save and the close below go to it (or to one its own steps opened), never to the window
    // that happens to be in front.
    RecorderPlayDocument play(true);
    if (shiftHeld() || !playRecorder(skipRecorded)) return false;
    CZudDoc* worked = play.document();
    settle(worked);
    if (shiftHeld()) return false;
    const bool saving = options_.settings.saveMode != MacroBatchSave::none;
    if (saving) {
        // A document the recorder closed is not there to save: no other one is saved instead.
        if (!worked) {
            stopText_ = kBatchSaveFailedText;
            return false;
        }
        if (!save(*worked, output(*worked))) return false;
    }
    if (!worked) return true;
    const bool closeAfterSave = saving && options_.settings.saveMode == MacroBatchSave::close;
    // A recorded 閉じる ends the file's work: the document closes after its save. The batch's
    // own documents close unasked; a window the user had open only through the user's question,
    // and save and close leaves it open: its unsaved work is theirs.
    if (openedByBatch(worked)) {
        if (closeAfterSave || play.closeTaken()) {
            worked->SetModifiedFlag(false);
            worked->OnCloseDocument();
        }
    } else if (play.closeTaken() && worked->readyToClose()) {
        worked->OnCloseDocument();
    }
    return true;
}

bool BatchRunner::processFolder() {
    const ImageLIB::DLGOPT* open = options_.openOptions ? options_.openOptions->blob() : nullptr;
    if (!open) return true;
    const bool saving = options_.settings.saveMode != MacroBatchSave::none;
    const ImageLIB::DLGOPT* save =
        saving && options_.saveOptions ? options_.saveOptions->blob() : nullptr;
    const std::vector<fs::path> files = listBatchFolder(*open, save, &visibleFiles_);
    listedFiles_ = files.size();
    const std::string ext = outputExtension();
    CZudApp* app = zudApp();
    CDocTemplate* docTemplate =
        app && !app->templates().empty() ? app->templates().front().get() : nullptr;
    for (const fs::path& file : files) {
        if (shiftHeld()) return false;
        // Always a document of its own read from the file: a window the user has open on the
        // same file keeps its unsaved work and is neither played on nor closed.
        std::error_code ec;
        const fs::path absolute = fs::absolute(file, ec);
        const std::string path = (ec ? file : absolute).string();
        auto* opened = docTemplate
                           ? dynamic_cast<CZudDoc*>(docTemplate->OpenDocumentFileAnew(path.c_str()))
                           : nullptr;
        if (!opened) {
            stopText_ = kBatchLoadFailedText;
            return false;
        }
        app->AddToRecentFileList(path);
        {
            // The opened document stays whole while what waits is handled: the user's close and
            // the books wait for the step.
            const DocBusyHold hold(*opened);
            QCoreApplication::processEvents();
        }
        if (!batchDocumentOpen(opened)) continue;
        const fs::path output = save ? batchOutputPath(file, save->pathName(), ext) : fs::path();
        if (!processDocument(*opened, true, [&output](CZudDoc&) { return output; })) return false;
        ++processed_;
    }
    return true;
}

bool BatchRunner::processDocuments(const std::vector<CDocument*>& documents) {
    const ImageLIB::DLGOPT* save = options_.saveOptions ? options_.saveOptions->blob() : nullptr;
    if (options_.settings.saveMode != MacroBatchSave::none && !save) return false;
    const std::string ext = outputExtension();
    const auto output = [&](CZudDoc& doc) {
        const fs::path named = doc.GetPathName().empty() ? fs::path(nextUnnamedBatchName() + ".zjx")
                                                         : fs::path(doc.GetPathName());
        return batchOutputPath(named, save->pathName(), ext);
    };
    for (CDocument* listed : documents) {
        // The recorder may have closed a later document of the list.
        if (!batchDocumentOpen(listed) || listed->views().empty()) continue;
        auto* doc = dynamic_cast<CZudDoc*>(listed);
        if (!doc) continue;
        if (!processDocument(*doc, false, output)) return false;
        ++processed_;
    }
    return true;
}

std::string BatchRunner::nothingProcessedText() const {
    if (options_.settings.source != MacroBatchSource::folder) return kBatchNoDocumentText;
    const ImageLIB::DLGOPT* open = options_.openOptions ? options_.openOptions->blob() : nullptr;
    return batchNoFileText(open ? open->pathName() : "",
                           open ? open->typeName(open->typeIndx()) : "", visibleFiles_,
                           listedFiles_);
}

// The window the user had in front when the batch started comes back to the front when it ends
// (the batch brings each document forward in turn, and closing one it opened brings whichever
// window the area picks); a window that closed meanwhile leaves the area's choice.
class BatchFrontWindow {
  public:
    BatchFrontWindow() {
        CZudMainFrame* main = batchFrame();
        if (main) window_ = main->MDIGetActive();
    }
    ~BatchFrontWindow() {
        CZudMainFrame* main = batchFrame();
        if (!main || !window_ || !main->mdiArea()) return;
        if (main->mdiArea()->subWindowList().contains(window_.data()))
            main->mdiArea()->setActiveSubWindow(window_.data());
    }
    BatchFrontWindow(const BatchFrontWindow&) = delete;
    BatchFrontWindow& operator=(const BatchFrontWindow&) = delete;

  private:
    QPointer<CMDIChildWnd> window_;
};

MacroBatchEnd BatchRunner::run() {
    // The batch runs the event loop between its steps: the program stays open until it ends.
    const CZudMainFrame::QuitWait batching;
    bool completed = false;
    const BatchFrontWindow front;
    openBefore_ = openBatchDocuments([](CDocument&) { return true; });
    switch (options_.settings.source) {
        case MacroBatchSource::folder:
            modal_.emplace();
            completed = processFolder();
            break;
        case MacroBatchSource::openDocuments:
            modal_.emplace();
            completed = processDocuments(openBatchDocuments([](CDocument&) { return true; }));
            break;
        case MacroBatchSource::twain: {
            CZudApp* app = zudApp();
            if (!app || app->acquireTwainImages() != 1) return MacroBatchEnd::notStarted;
            modal_.emplace();
            completed = processDocuments(
                openBatchDocuments([this](CDocument& doc) { return openedByBatch(&doc); }));
            break;
        }
    }
    modal_.reset();
    if (stopText_) message(stopText_, true);
    if (!completed) return MacroBatchEnd::stopped;
    if (processed_ == 0) {
        message(nothingProcessedText().c_str(), false);
        return MacroBatchEnd::nothingProcessed;
    }
    message(kBatchDoneText, false);
    return MacroBatchEnd::completed;
}

}  // namespace

std::vector<fs::path> listBatchFolder(const ImageLIB::DLGOPT& openOptions,
                                      const ImageLIB::DLGOPT* saveOptions, size_t* visibleFiles) {
    std::vector<fs::path> files;
    if (visibleFiles) *visibleFiles = 0;
    const fs::path folder(openOptions.pathName());
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.' || !it->is_regular_file(ec)) continue;
        if (visibleFiles) ++*visibleFiles;
        if (!openOptions.verifyName(path.string().c_str(), true)) continue;
        if (saveOptions && !saveOptions->verifyName(
                               batchOutputPath(path, saveOptions->pathName(),
                                               saveOptions->fextName(saveOptions->typeIndx())
                                                   ? saveOptions->fextName(saveOptions->typeIndx())
                                                   : "")
                                   .string()
                                   .c_str(),
                               true))
            continue;
        files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

fs::path batchOutputPath(const fs::path& source, const fs::path& saveFolder,
                         const std::string& extension) {
    fs::path name = source.stem();
    name += extension.empty() ? source.extension().string() : "." + extension;
    return saveFolder / name;
}

std::string batchNoFileText(const std::string& folder, const std::string& typeName,
                            size_t visibleFiles, size_t listedFiles) {
    return std::string(kBatchNoFileText) + "\nﾌｫﾙﾀﾞ: " + folder + "\nﾌｧｲﾙﾀｲﾌﾟ: " + typeName +
           "\n見つかったﾌｧｲﾙ: " + std::to_string(visibleFiles) + " 個（このﾀｲﾌﾟのﾌｧｲﾙ " +
           std::to_string(listedFiles) + " 個）\n処理したﾌｧｲﾙ: 0 個";
}

std::string nextUnnamedBatchName() {
    return "Recorder" + std::to_string(unnamedBatchCounter++);
}

MacroBatchEnd runBatchWith(const MacroBatchOptions& options) {
    BatchRunner runner(options);
    return runner.run();
}

void runBatch() {
    CZudApp* app = zudApp();
    if (!app) return;
    // The run starts from the library's first load type and its second save type, then takes
    // what the last confirmed run stored.
    if (ImageLIB::DLGOPT* open = app->batchOpenOptions.blob()) open->typeIndx(1);
    if (ImageLIB::DLGOPT* save = app->batchSaveOptions.blob()) save->typeIndx(2);
    CMacroBatchDialog dialog(app->batchOpenOptions, app->batchSaveOptions, batchFrame());
    if (UZudEleMacro* book = recorderBook())
        for (const auto& recorder : book->rows().list().recorders)
            dialog.recorderNames.append(
                QString::fromStdString(utf8FromCp932Text(recorder->name).value_or(std::string())));
    dialog.setUp(true, true);
    if (dialog.DoModal() != CZudDialog::kIdOk) return;
    MacroBatchOptions options;
    options.settings = dialog.settings;
    options.openOptions = &app->batchOpenOptions;
    options.saveOptions = &app->batchSaveOptions;
    runBatchWith(options);
}
