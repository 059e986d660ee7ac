// The tone-curve window from the view's Filter item on a 4000 x 3000 16-bit RGB document: from
// the moment typed levels take effect (400 ms after the last change) to the first redraw of
// previewed pixels at the picture's top left (target under 150 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "engine/bitmap/values/pix_vec.h"
#include "filters/filter_makers.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_window.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"
#include "platform/controls/control_clock.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/tone_curve/tone_curve_dlg.h"

namespace {

// QApplication keeps referring to argc and argv, so they must outlive it. Members are destroyed in
// reverse order, so app, declared last, goes first.
struct ToneCurveBenchApp {
    int argc = 1;
    char name[16] = "bench_filters";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    ToneCurveBenchApp() {
        // With an application already running, app stays null and the destructor leaves that
        // application alone.
        if (QApplication::instance()) return;
        // Must precede the QApplication constructor, which picks the platform. A value set by the
        // caller wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
};

uint16_t toneBenchRed(JQ::FBitmap& layer) {
    JQ::PixVec c;
    layer.getColor({0, 0}, c);
    return c.get(0);
}

ToneCurveDlg* toneBenchWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<ToneCurveDlg*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

void BM_ToneCurveLevelsToFirstRedraw(benchmark::State& state) {
    ToneCurveBenchApp app;
    registerFilterCommandMakers();
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, [](CFilterBase& command) {
        auto* toneCurve = dynamic_cast<UZudToneCurveDlg*>(&command);
        return toneCurve && runToneCurveDialog(*toneCurve, nullptr) ? kFilterWindowOk
                                                                    : kFilterWindowCancel;
    });
    // Time on this clock moves only through advance, so the 400 ms delay costs no real waiting.
    platform::ManualControlClock clock;
    JQ::testing::ViewDocument doc(4000, 3000, [](int32_t x, int32_t y) {
        // The largest values, 3999 * 16 = 63984, 2999 * 21 = 62979 and 6998 * 9 = 62982, fit 16
        // bits without wrapping. Pixel (0, 0) is black, so raising the output black level must
        // change it.
        return JQ::testing::ViewRgba{uint16_t(x * 16), uint16_t(y * 21), uint16_t((x + y) * 9),
                                     0xFFFF};
    });
    viewtest::ShownView shown(doc, 1600, 1000);
    // Read once for all runs, so closing the window has to restore the pixel; otherwise the wait
    // below would end at once.
    const uint16_t before = toneBenchRed(*doc.layer);
    for (auto _ : state) {
        // Stays negative if the timer callback finds no window, which the check after the command
        // reports.
        double seconds = -1;
        // Queued before the command because OnCmdMsg does not return while the window is open; the
        // callback runs from the window's event loop.
        QTimer::singleShot(0, [&] {
            ToneCurveDlg* dialog = toneBenchWindow();
            if (!dialog) return;
            static_cast<QCheckBox*>(dialogItem(*dialog, 1588))->setChecked(true);
            auto* outputBlack = static_cast<QLineEdit*>(dialogItem(*dialog, 1578));
            // Typing then replaces the old text instead of adding to it.
            outputBlack->selectAll();
            QTest::keyClicks(outputBlack, QStringLiteral("40"));
            // Stops 1 ms short of the 400 ms delay, so the timer starts just before the final step
            // that lets the levels take effect.
            clock.advance(399);
            QElapsedTimer timer;
            timer.start();
            clock.advance(1);
            // Handling events lets the preview's work arrive. After 10 seconds the wait gives up,
            // and that time is recorded.
            while (toneBenchRed(*doc.layer) == before && timer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            seconds = double(timer.nsecsElapsed()) / 1e9;
            // Closes the window, without which OnCmdMsg would never return.
            QTest::mouseClick(static_cast<QPushButton*>(dialogItem(*dialog, 2)), Qt::LeftButton);
        });
        shown.view->OnCmdMsg(33406, nullptr);
        if (seconds < 0) {
            state.SkipWithError("the tone-curve window did not open");
            break;
        }
        state.SetIterationTime(seconds);
    }
    // The registration outlasts this function, so it is replaced with an empty one, also after an
    // early break.
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, {});
}
// Manual time counts only the seconds set above, leaving out opening and closing the window.
BENCHMARK(BM_ToneCurveLevelsToFirstRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
