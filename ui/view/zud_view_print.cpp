// Printing the view's document: the job with its dialog, status window and questions, and the
// strips each page's image is drawn in.
#include <QFileDialog>
#include <QFileInfo>
#include <optional>

#include "app/native/page_setup_defaults.h"
#include "app/print/page_setup_ranges.h"
#include "document/commands/command_answer.h"
#include "document/commands/doc_command_ids.h"
#include "document/doc_busy_hold.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/command_line_info.h"
#include "platform/docview/win_app.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "ui/print/command_line_printer.h"
#include "ui/print/print_pages.h"
#include "ui/print/print_status_window.h"
#include "ui/print/zud_preview_view.h"
#include "ui/print/zud_print_dialog.h"
#include "ui/view/commands/view_command_table.h"
#include "ui/view/zud_view.h"

namespace {

constexpr char kCannotStartPrintText[] = "印刷ｼﾞｮﾌﾞを開始できませんでした。";
constexpr char kPaperDiffersText[] =
    "「ﾍﾟｰｼﾞ設定」ﾀﾞｲｱﾛｸﾞと異なる用紙ｻｲｽﾞが選択されています。\n印刷を続行しますか";
constexpr char kPrintCancelledText[] = "印刷を中止しました";
constexpr int kJobNameLength = 31;
// Source parts wider than this are drawn in two halves.
constexpr int32_t kWidestStripSource = 4095;

// The running job's abort procedure; none outside a job.
std::function<bool()> gPrintKeepGoing;

void printMessage(const char* text) {
    if (auto* stop = docHost().showStop) stop(text, "");
}

ViewRect viewRect(const print_layout::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

QString askPrintFileName(QWidget* owner) {
    return QFileDialog::getSaveFileName(owner, QStringLiteral("印刷先のファイル名"), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
}

// Clears the view's printing mark and the abort procedure on every way out.
struct PrintingMark {
    bool& mark;
    explicit PrintingMark(bool& m) : mark(m) { mark = true; }
    ~PrintingMark() {
        mark = false;
        gPrintKeepGoing = nullptr;
    }
};

}  // namespace

PageSetupData CZudView::printPageSetup() const {
    PageSetupData record = defaultPageSetup();
    if (auto* doc = dynamic_cast<CZudDoc*>(GetDocument())) {
        doc->refreshImageInfo(record);
    } else {
        record.imageWidth = imageWidth();
        record.imageHeight = imageHeight();
    }
    holdToSheetRanges(record);
    return record;
}

bool CZudView::printImageStrips(QPainter& printer, const print_layout::Rect& clip,
                                const print_layout::Rect& image, const print_layout::Rect& source,
                                const print_layout::Rect& visibleDestination,
                                const print_layout::Rect& visibleSource, int32_t& lastSourceRow) {
    const std::vector<print_layout::Strip> strips = print_layout::planImageStrips(
        clip, image, source, visibleDestination, visibleSource, lastSourceRow);
    if (strips.empty()) return false;
    for (const print_layout::Strip& strip : strips) {
        if (gPrintKeepGoing && !gPrintKeepGoing()) return false;
        printer.save();
        printer.setClipRect(
            QRect(strip.clip.left, strip.clip.top, strip.clip.width(), strip.clip.height()),
            Qt::IntersectClip);
        const print_layout::Rect& d = strip.destination;
        const print_layout::Rect& s = strip.source;
        if (s.width() > kWidestStripSource) {
            const int32_t sourceMiddle = s.left + s.width() / 2;
            const int32_t destinationMiddle = d.left + d.width() / 2;
            drawImageToDevice(printer, {d.left, d.top, destinationMiddle, d.bottom},
                              {s.left, s.top, sourceMiddle, s.bottom}, true);
            drawImageToDevice(printer, {destinationMiddle, d.top, d.right, d.bottom},
                              {sourceMiddle, s.top, s.right, s.bottom}, true);
        } else {
            drawImageToDevice(printer, viewRect(d), viewRect(s), true);
        }
        printer.restore();
        if (gPrintKeepGoing && !gPrintKeepGoing()) return false;
    }
    return true;
}

int CZudView::printDocument(bool showDialog) {
    PrintingMark printing(isPreparingPrint);
    FZudPrintDialog::closedWithoutPrinting = false;
    const PageSetupData record = printPageSetup();
    const int32_t highestPage = printPageCount(record);

    platform::PrinterRecord printer;
    int32_t firstPage = 1, lastPage = highestPage, copies = 1;
    bool collate = true;
    QString outputFile;
    if (showDialog) {
        FZudPrintDialog dialog(highestPage, this);
        if (dialog.exec() != QDialog::Accepted || FZudPrintDialog::closedWithoutPrinting) return 2;
        printer = dialog.printer();
        firstPage = dialog.fromPage();
        lastPage = dialog.toPage();
        copies = dialog.copies();
        collate = dialog.collate();
        if (dialog.printToFile()) {
            outputFile = askPrintFileName(this);
            if (outputFile.isEmpty()) return 0;
        }
    } else {
        // A print from the command line goes where the line says.
        const CWinApp* app = AfxGetApp();
        const std::optional<platform::PrinterRecord> current =
            app && app->m_pCmdInfo ? commandLinePrinter(*app->m_pCmdInfo)
                                   : platform::printerDeviceDefaults();
        if (!current) {
            printMessage(kCannotStartPrintText);
            return 2;
        }
        printer = *current;
    }
    // Our PDF printer without a file of its own asks where the PDF goes; no answer, no job.
    if (outputFile.isEmpty() && platform::needsOutputFileName(printer)) {
        outputFile = askPrintFileName(this);
        if (outputFile.isEmpty()) return 0;
    }

    CDocument* doc = GetDocument();
    // The status window names the job in at most 31 characters; the printed document (the PDF's
    // title, the spooler's job) carries the title whole.
    const QString title = doc ? QString::fromStdString(doc->GetTitle()) : window()->windowTitle();
    const QString jobName = title.left(kJobNameLength);
    const QString statusText =
        outputFile.isEmpty()
            ? QStringLiteral("%1 へ出力中").arg(QString::fromStdString(printer.port))
            : QStringLiteral("%1 へ").arg(QFileInfo(outputFile).fileName());

    std::unique_ptr<PrintPageDevice> device = openPrintDevice(printer, outputFile, copies, collate);
    if (!device) {
        printMessage(kCannotStartPrintText);
        return 2;
    }
    if (!paperMatchesPage(record, device->page())) {
        const auto ask = docHost().askYesNo;
        if (ask && !ask(kPaperDiffersText)) {
            printMessage(kCannotStartPrintText);
            return 0;
        }
    }

    // The document stays whole while its pages go out: the status window's events let the
    // books and closes through otherwise.
    std::optional<DocBusyHold> hold;
    if (auto* held = dynamic_cast<CZudDoc*>(doc)) hold.emplace(*held);
    // The status window stays usable while the main window is off.
    QWidget* mainWindow = window();
    PrintStatusWindow status(jobName, QString::fromStdString(printer.device), statusText);
    status.show();
    if (mainWindow != this) mainWindow->setEnabled(false);
    gPrintKeepGoing = [&status] { return status.keepGoing(); };
    PrintPageHooks hooks;
    hooks.keepGoing = gPrintKeepGoing;
    hooks.pageStarting = [&status](int32_t page) { status.showPage(page); };
    hooks.drawStrips = [this](QPainter& painter, const print_layout::Rect& clip,
                              const print_layout::Rect& image, const print_layout::Rect& source,
                              const print_layout::Rect& visibleDest,
                              const print_layout::Rect& visibleSource, int32_t& lastSourceRow) {
        // A page whose strips come to nothing is left blank; only the user's cancel stops.
        return printImageStrips(painter, clip, image, source, visibleDest, visibleSource,
                                lastSourceRow) ||
               (gPrintKeepGoing && gPrintKeepGoing());
    };
    const PrintPagesEnd end = printLayoutPages(*device, record, title, firstPage, lastPage, hooks);
    if (mainWindow != this) mainWindow->setEnabled(true);
    status.hide();
    switch (end) {
        case PrintPagesEnd::kDone:
            return 1;
        case PrintPagesEnd::kStartFailed:
            printMessage(kCannotStartPrintText);
            return 2;
        case PrintPagesEnd::kCancelled:
            if (status.cancelled()) printMessage(kPrintCancelledText);
            return 2;
        case PrintPagesEnd::kFailed:
            return 2;
    }
    return 2;
}

bool CZudView::OnCmdMsg(uint32_t id, CCmdUI* ui) {
    if (!FZudPreviewView::of(*this)) return CZudViewBase::OnCmdMsg(id, ui);
    if (id == kCmdPageSetup) {
        if (ui) ui->Enable(false);
        return true;
    }
    CDocument* doc = GetDocument();
    return doc && doc->OnCmdMsg(id, ui);
}

std::span<const ViewCommandRow> printCommandRows() {
    static const auto canPrint = [](CZudView& view) {
        return view.getImage() != nullptr && !view.preparingPrint() &&
               !(view.documentLink().busy && *view.documentLink().busy);
    };
    static const auto canPreview = [](CZudView& view) {
        return canPrint(view) && FZudPreviewView::of(view) == nullptr;
    };
    static const ViewCommandRow rows[] = {
        // Print: the dialog unless the recorder's step asks for none; a finished job is recorded.
        {kCmdPrint, kPrintStepCode, canPrint, nullptr,
         [](CZudView& view, const ViewWorkerCall& call) {
             return view.printDocument(call.showDialog) == 1 ? kCommandDone : kCommandCancelled;
         }},
        // Print directly: the application's printer, no dialog.
        {kCmdPrintDirect, 0, canPrint, nullptr,
         [](CZudView& view, const ViewWorkerCall&) {
             const bool complete = view.printDocument(false) == 1;
             // A finished print is the recorder's print step, whichever command printed.
             if (complete) view.recordMacroStep(kCmdPrint);
             // A command-line print ends the program with the outcome.
             if (CWinApp* app = AfxGetApp(); app && app->m_pCmdInfo)
                 app->m_pCmdInfo->m_bPrintCompleted = complete;
             return complete ? kCommandDone : kCommandCancelled;
         },
         false},
        // Print preview: shown in the view's frame until closed.
        {kCmdPrintPreview, kPrintPreviewStepCode, canPreview, nullptr,
         [](CZudView& view, const ViewWorkerCall&) {
             return FZudPreviewView::start(view) ? kCommandDone : kCommandCancelled;
         }},
    };
    return rows;
}
