// "すべての色相を変換" from the view's Filter item on a 4000 x 3000 16-bit RGB document: from the
// moment a typed hue takes effect (300 ms after the last change) to the first redraw of previewed
// pixels at the picture's top left (target under 150 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "engine/bitmap/values/pix_vec.h"
#include "filters/filter_makers.h"
#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "platform/controls/control_clock.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/colour/colour_windows.h"
#include "ui/colour/hue/color_change_hue_all_dlg.h"
#include "ui/dialogs/dialog_item.h"

namespace {

uint16_t hueBenchRed(JQ::FBitmap& layer) {
    JQ::PixVec c;
    layer.getColor({0, 0}, c);
    return c.get(0);
}

ColorChangeHueAllDlg* hueBenchWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<ColorChangeHueAllDlg*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

void BM_AllHuesTypedHueToFirstRedraw(benchmark::State& state) {
    registerFilterCommandMakers();
    installColourWindows();
    platform::ManualControlClock clock;
    // Red at the top left, so that a hue shift changes it.
    JQ::testing::ViewDocument doc(4000, 3000, [](int32_t x, int32_t y) {
        return JQ::testing::ViewRgba{uint16_t(40000 + x * 6), uint16_t(y * 21),
                                     uint16_t((x + y) * 9), 0xFFFF};
    });
    viewtest::ShownView shown(doc, 1600, 1000);
    const uint16_t before = hueBenchRed(*doc.layer);
    for (auto _ : state) {
        UZudColorChangeHueAllDlg::staticRecord() = {};
        double seconds = -1;
        QTimer::singleShot(0, [&] {
            ColorChangeHueAllDlg* dialog = hueBenchWindow();
            if (!dialog) return;
            static_cast<QCheckBox*>(dialogItem(*dialog, ColorChangeHueAllDlg::kIds.preview))
                ->setChecked(true);
            auto* hue =
                static_cast<QLineEdit*>(dialogItem(*dialog, ColorChangeHueAllDlg::kIds.hueEdit));
            hue->selectAll();
            QTest::keyClicks(hue, QStringLiteral("90"));
            clock.advance(299);
            QElapsedTimer timer;
            timer.start();
            clock.advance(1);
            while (hueBenchRed(*doc.layer) == before && timer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            seconds = double(timer.nsecsElapsed()) / 1e9;
            // Cancel takes the preview back for the next round.
            QTest::mouseClick(static_cast<QPushButton*>(dialogItem(*dialog, 2)), Qt::LeftButton);
        });
        shown.view->OnCmdMsg(UZudColorChangeHueAllDlg::kCommandId, nullptr);
        if (seconds < 0) {
            state.SkipWithError("the all-hues window did not open");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_AllHuesTypedHueToFirstRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
