/*
 * Runs one filter command with its modal dialog on a PAM picture and plays command-line actions on
 * that dialog. DialogProbeHost stands in for the document, DialogProbeView receives the worker's
 * messages, and a small tree holds the picture as its layer. Because runFilter() blocks while the
 * dialog is up, a queued timer starts DialogDriver from inside the modal loop. Afterwards
 * filterDialogCommand() waits for a worker still running, ends the run, prints the recorded step
 * and writes the store and picture. The fractal dialog takes a shorter path that uses only the
 * picture's size and two colours.
 */
#include "tests/tools/app_probe/filter_dialog_command.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/env/dialog_data.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/run/filter_run_events.h"
#include "filters/run/filter_run_view.h"
#include "filters/run/filter_runner.h"
#include "platform/controls/control_clock.h"
#include "tests/tools/app_probe/app_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/filter_dialogs/fractal/fractal_dialog.h"

namespace app_probe {

namespace {

constexpr int exitNotConfirmed = 3;

int filterDialogUsage(const char* why) {
    std::fprintf(stderr, "app_probe filter-dialog: %s\n", why);
    return exitUsage;
}

void printApplied(std::span<const int32_t> record) {
    std::printf("%s\n", record.empty() ? "takeback" : "preview");
    std::fflush(stdout);
}

// The document's side of the runner: the store read before and written after, the drawing
// colours, and the recorder step printed as it is recorded.
struct DialogProbeHost : FilterRunHost {
    UndoRing ring;
    DialogDataList store;
    JQ::FColor16 colours[3];
    std::vector<uint8_t> recorded;
    // Kept apart from recorded because a step may carry no parameters: an empty vector alone would
    // not tell whether one was recorded. The exit code rests on this flag.
    bool stepRecorded = false;
    // The document's engine as the commands' target, so dialogs show the picture.
    UZudPinsel pinsel;
    UndoRing& undoRing() override { return ring; }
    void setModified() override {}
    void setBusy(int) override {}
    void showProgress(int32_t, int32_t) override {}
    void enableMainMenu(bool) override {}
    DialogDataList& dialogStore() override { return store; }
    bool isRecording() override { return true; }
    void appendRecorderStep(int32_t, std::vector<uint8_t> params) override {
        recorded = std::move(params);
        stepRecorded = true;
    }
    void drawingColours(JQ::FColor16 (&out)[3]) override {
        for (int i = 0; i < 3; ++i) out[i] = colours[i];
    }
    UZudPinsel* mainPinsel() override { return &pinsel; }
};

// Handles the worker's messages on its own thread at once: a headless view has nothing else
// to do, and the worker waits for each.
class DialogProbeView : public FilterRunView {
  public:
    void sendFilterMessage(int32_t message, int32_t, int32_t) override {
        // Setting acknowledge releases a worker that waits on its progress message. Other messages
        // are dropped, which is why filterDialogCommand() calls onEnd() itself.
        if (message == filterMessageProgress) filterRunEvents().acknowledge.set();
    }
    void handleMessagesUntilIdle(const std::atomic<int>& running) override {
        while (running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void setBusy(int) override {}
};

// "R,G,B,A/R,G,B,A/R,G,B,A" in 16-bit words.
bool parseColours(const char* text, JQ::FColor16 (&out)[3]) {
    long v[12];
    int n = 0;
    std::string rest = text;
    size_t start = 0;
    while (n < 12) {
        // Comma and slash are treated alike, so only the order of the numbers counts: 0 to 3 are
        // the first colour's red, green, blue and alpha, 4 to 7 the second's, 8 to 11 the third's.
        const size_t end = rest.find_first_of(",/", start);
        const std::string part = rest.substr(start, end == std::string::npos ? end : end - start);
        if (!parseInt(part.c_str(), 0, 65535, v[n])) return false;
        ++n;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (n != 12) return false;
    for (int i = 0; i < 3; ++i)
        out[i] = JQ::FColor16(uint16_t(v[i * 4]), uint16_t(v[i * 4 + 1]), uint16_t(v[i * 4 + 2]),
                              uint16_t(v[i * 4 + 3]));
    return true;
}

// "ID:VALUE" into its parts.
bool splitIdValue(const char* text, int& id, std::string& value) {
    const char* colon = std::strchr(text, ':');
    long n = 0;
    // The colon is optional: "7" gives id 7 and an empty value, the form click= and get= use. The
    // temporary string lives until the whole condition is evaluated, so its c_str() stays valid
    // inside parseInt().
    if (!parseInt(colon ? std::string(text, colon).c_str() : text, 1, 65535, n)) return false;
    id = int(n);
    value = colon ? colon + 1 : "";
    return true;
}

// One coordinate: pixels, or "N%" of the control's extent.
bool parseCoordinate(const std::string& text, int extent, int& out) {
    long n = 0;
    if (!text.empty() && text.back() == '%') {
        if (!parseInt(text.substr(0, text.size() - 1).c_str(), 0, 100000, n)) return false;
        // The product is taken in 64 bits, as an extent times 100000 can pass the int range. The
        // division truncates: 50% of 201 is 100. More than 100% gives a point beyond the control,
        // so a drag can leave it.
        out = int(int64_t{extent} * n / 100);
        return true;
    }
    if (!parseInt(text.c_str(), -100000, 100000, n)) return false;
    out = int(n);
    return true;
}

// On a control of 200 by 80, "0,0/50%,100%" gives (0,0) and (100,80), the latter one pixel below
// the last row.
bool parsePoints(const std::string& text, const QWidget& control, std::vector<QPoint>& out) {
    size_t start = 0;
    // The <= allows one more round when start equals the length, so empty text or a trailing slash
    // yields an empty point, which has no comma and is refused rather than ignored.
    while (start <= text.size()) {
        const size_t end = text.find('/', start);
        const std::string point = text.substr(start, end == std::string::npos ? end : end - start);
        const size_t comma = point.find(',');
        int x = 0, y = 0;
        if (comma == std::string::npos ||
            !parseCoordinate(point.substr(0, comma), control.width(), x) ||
            !parseCoordinate(point.substr(comma + 1), control.height(), y))
            return false;
        out.emplace_back(x, y);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return !out.empty();
}

// Keeps to Qt's use of the two button fields: a move names no button but lists the held one, a
// release names its button but lists none as held. The event goes straight to the widget, so
// points outside it arrive too.
void sendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(&w, &event);
}

// What the actions did: ended by OK or Cancel, or stopped by one that could not be done.
struct ActionOutcome {
    bool ended = false;
    bool failed = false;
};

// Plays the actions from inside the dialog's modal loop, so run() has to leave the dialog closed
// or that loop would not end. The shift state and the clock are members because they carry over
// from one action to the next.
class DialogDriver {
  public:
    explicit DialogDriver(std::vector<std::string> actions) : actions_(std::move(actions)) {}
    ActionOutcome outcome;

    void run(QDialog& dialog) {
        for (const std::string& action : actions_) {
            if (!perform(dialog, action)) {
                std::fprintf(stderr, "app_probe filter-dialog: cannot do %s\n", action.c_str());
                // Kept in outcome because the reject() that follows the loop makes the dialog's
                // own result look like a plain cancel.
                outcome.failed = true;
                break;
            }
            // An action that closed the dialog ends the run and the remaining actions are dropped.
            // After a refused OK the dialog is still visible, so the next action can correct it.
            if (!dialog.isVisible()) {
                outcome.ended = true;
                return;
            }
        }
        // Without OK or Cancel the dialog is cancelled, as its close box does.
        dialog.reject();
    }

  private:
    bool perform(QDialog& dialog, const std::string& action) {
        const char* a = action.c_str();
        int id = 0;
        std::string value;
        if (action == "ok") return press(dialog, 1);
        if (action == "cancel") return press(dialog, 2);
        if (const char* v = optionValue(a, "set")) {
            auto* edit = splitIdValue(v, id, value)
                             ? qobject_cast<QLineEdit*>(dialogItem(dialog, id))
                             : nullptr;
            if (!edit || !edit->isEnabled()) return false;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(value));
            return true;
        }
        if (const char* v = optionValue(a, "pick")) {
            auto* list = splitIdValue(v, id, value)
                             ? qobject_cast<QComboBox*>(dialogItem(dialog, id))
                             : nullptr;
            long n = 0;
            if (!list || !list->isEnabled() || !parseInt(value.c_str(), 0, list->count() - 1, n))
                return false;
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Home);
            for (long i = 0; i < n; ++i) QTest::keyClick(list, Qt::Key_Down);
            return true;
        }
        if (const char* v = optionValue(a, "click"))
            return splitIdValue(v, id, value) && press(dialog, id);
        const char* drag = optionValue(a, "drag");
        const char* rdrag = optionValue(a, "rdrag");
        if (drag || rdrag) {
            QWidget* control =
                splitIdValue(drag ? drag : rdrag, id, value) ? dialogItem(dialog, id) : nullptr;
            std::vector<QPoint> points;
            if (!control || !control->isEnabled() || !parsePoints(value, *control, points))
                return false;
            const Qt::MouseButton button = drag ? Qt::LeftButton : Qt::RightButton;
            // Points A and B send press A, move A, move B, release B. A single point sends press,
            // move and release at the same place.
            sendMouse(*control, QEvent::MouseButtonPress, points.front(), button, modifiers_);
            for (const QPoint& p : points)
                sendMouse(*control, QEvent::MouseMove, p, button, modifiers_);
            sendMouse(*control, QEvent::MouseButtonRelease, points.back(), button, modifiers_);
            return true;
        }
        if (const char* v = optionValue(a, "shift")) {
            long on = 0;
            if (!parseInt(v, 0, 1, on)) return false;
            // Stays in force for later drags until another shift= changes it; clicks and typed
            // keys do not use it.
            modifiers_ = on ? Qt::ShiftModifier : Qt::NoModifier;
            return true;
        }
        if (const char* v = optionValue(a, "wait")) {
            long ms = 0;
            if (!parseInt(v, 0, 3600000, ms)) return false;
            // Moves the manual clock on instead of sleeping, so an action can ask for up to an
            // hour (3600000 ms) without this thread waiting.
            clock_.advance(ms);
            return true;
        }
        if (const char* v = optionValue(a, "get"))
            return splitIdValue(v, id, value) && get(dialog, id);
        if (const char* v = optionValue(a, "grab"))
            return dialog.grab().save(QString::fromUtf8(v), "PNG");
        return false;
    }

    static bool press(QDialog& dialog, int id) {
        auto* button = qobject_cast<QAbstractButton*>(dialogItem(dialog, id));
        if (!button || !button->isEnabled()) return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        return true;
    }

    static bool get(QDialog& dialog, int id) {
        QWidget* control = dialogItem(dialog, id);
        if (!control) return false;
        std::string shown;
        // The first type that fits decides what is shown: text, the slider's first value, the row
        // index, or 1 or 0 for a checkable button. Anything else, plain buttons included, shows
        // its width and height. A disabled box that is checked gives "get 12 1 disabled".
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            shown = edit->text().toStdString();
        else if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(control))
            shown = std::to_string(slider->value[0]);
        else if (auto* list = qobject_cast<QComboBox*>(control))
            shown = std::to_string(list->currentIndex());
        else if (auto* button = qobject_cast<QAbstractButton*>(control);
                 button && button->isCheckable())
            shown = button->isChecked() ? "1" : "0";
        else
            shown = std::to_string(control->width()) + " " + std::to_string(control->height());
        std::printf("get %d %s%s\n", id, shown.c_str(), control->isEnabled() ? "" : " disabled");
        std::fflush(stdout);
        return true;
    }

    std::vector<std::string> actions_;
    Qt::KeyboardModifiers modifiers_ = Qt::NoModifier;
    platform::ManualControlClock clock_;
};

// The fractal tool's dialog, which has no filter command: IN gives the document's size, the
// first two colours its colour pair, and after "完了" OUT is the final picture's whole square.
int fractalDialogCommand(const JQ::FBitmap& in, const JQ::FColor16 (&colours)[3],
                         std::vector<std::string> actions, const char* outPath) {
    FilterFractalDlg dialog;
    dialog.setDocumentSize(in.width, in.height);
    const auto pair = [](const JQ::FColor16& c) {
        return JQ::FractalColor16{c.red, c.green, c.blue, c.alpha};
    };
    dialog.setColorPair(pair(colours[0]), pair(colours[1]));
    DialogDriver driver(std::move(actions));
    // Queued first because runDialog() blocks; the zero timer fires once its event loop runs. The
    // captured locals outlive that call.
    QTimer::singleShot(0, [&] { driver.run(dialog); });
    const int result = dialog.runDialog();
    // Tested before the result, as a failed action also rejects the dialog and would otherwise
    // come out as merely not confirmed.
    if (driver.outcome.failed) return exitUsage;
    if (result != 1) return exitNotConfirmed;
    JQ::FractalPicture picture = dialog.renderFinal();
    if (!picture.layer) return filterDialogUsage("no final picture");
    picture.layer->setOffset({0, 0}, false);
    if (!engine_probe::writeComposite(*picture.layer, outPath))
        return filterDialogUsage("cannot write OUT");
    return exitOk;
}

}  // namespace

int filterDialogCommand(int argc, char** argv) {
    if (argc < 3)
        return filterDialogUsage("CLASS IN.pam OUT.pam [store=FILE] [colors=...] ACTION...");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    static char qtName[] = "app_probe";
    static char* qtArgv[] = {qtName, nullptr};
    QApplication qt(qtArgc, qtArgv);

    // What the program installs at start: the tree's services the engines need, the makers.
    JQ::installTreeServices();
    registerFilterCommandMakers();
    registerFilterDialogMakers();
    // Matched by name because this dialog has no filter command. row may be null for it, so the
    // fractal branch has to return before row->commandId is read.
    const bool fractal = std::strcmp(argv[0], "FilterFractalDlg") == 0;
    const FilterDialogCommandRow* row = findFilterDialogCommand(argv[0]);
    if (!row && !fractal) return filterDialogUsage("no dialog for this class");

    DialogProbeHost host;
    const char* storePath = nullptr;
    std::vector<std::string> actions;
    // store= and colors= may stand anywhere after OUT. Every other word is kept in order as an
    // action and checked only when performed, so an unknown one fails while the dialog is open.
    for (int i = 3; i < argc; ++i) {
        if (const char* v = optionValue(argv[i], "store"))
            storePath = v;
        else if (const char* c = optionValue(argv[i], "colors")) {
            if (!parseColours(c, host.colours)) return filterDialogUsage("bad colors=");
        } else
            actions.emplace_back(argv[i]);
    }
    // A store file that is not there yet starts empty; one that does not read is refused.
    if (storePath && std::filesystem::exists(storePath) &&
        !host.store.readDialogPositions(std::filesystem::path(storePath)))
        return filterDialogUsage("store= does not read");

    std::string error;
    std::unique_ptr<JQ::FBitmap> in =
        engine_probe::readPamLayer(argv[1], engine_probe::kAnyRgbPam, error);
    if (!in) return filterDialogUsage(error.c_str());
    if (fractal) return fractalDialogCommand(*in, host.colours, std::move(actions), argv[2]);
    // in gives the bitmap up to the tree just below and is empty from then on. This plain pointer
    // serves as the filter's target and for writing OUT, and is valid while root lives.
    JQ::FBitmap* layer = in.get();
    auto root = std::make_unique<JQ::FBitmapRoot>(in->width, in->height);
    root->appendChild(in.release(), false);

    std::unique_ptr<CFilterBase> command = createFilter(row->commandId);
    if (!command) return filterDialogUsage("no command for this class");
    DialogProbeView view;
    command->engineContext.target = layer;
    command->engineContext.displayRoot = root.get();
    command->engineContext.documentRoot = root.get();
    command->view = &view;
    host.pinsel.documentRoot = root.get();

    // The store and the observer are set before runFilter() brings up the dialog, and cleared once
    // the retired commands are released, so no pointer to the local host is left behind.
    setFilterDialogStore(&host.store);
    setFilterApplyObserver(&printApplied);
    DialogDriver driver(std::move(actions));
    // The actions run once the modal dialog is up (a parameter dialog or the curved surface's own).
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            driver.run(*dialog);
        else
            driver.outcome.failed = true;
    });
    FilterRunner runner(host);
    // The runner owns a command whose final run still goes on until its end is handled.
    const CFilterBase* running = command.get();
    runner.runFilter(std::move(command));
    if (runner.hasHandedOver()) {
        // The worker clears the flag after its last change and before its end message; an
        // earlier preview's end message says nothing about this run.
        while (running->running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runner.onEnd();
    }
    runner.releaseRetired();
    setFilterApplyObserver(nullptr);
    setFilterDialogStore(nullptr);

    if (host.stepRecorded) {
        std::printf("record ");
        for (uint8_t b : host.recorded) std::printf("%02x", b);
        std::printf("\n");
    }
    // The store and OUT are written after a cancelled dialog as well; the exit code, not the
    // presence of the files, tells whether the run was confirmed.
    if (storePath && !host.store.writeDialogPositions(std::filesystem::path(storePath)))
        return filterDialogUsage("cannot write store=");
    if (!engine_probe::writeComposite(*layer, argv[2]))
        return filterDialogUsage("cannot write OUT");
    if (driver.outcome.failed) return exitUsage;
    return host.stepRecorded ? exitOk : exitNotConfirmed;
}

}  // namespace app_probe
