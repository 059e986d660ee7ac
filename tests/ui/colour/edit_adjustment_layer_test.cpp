// Editing an adjustment layer by its kind code: the hue kinds run their window over the layer's
// filter (a preview writes into it, Cancel puts it back), inversion and grey only say that they
// have no settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/point_filters.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "filters/run/filter_window.h"
#include "platform/controls/control_clock.h"
#include "ui/colour/adjust/edit_adjustment_layer.h"
#include "ui/colour/colour_windows.h"
#include "ui/colour/hue/color_change_hue_one_dlg.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/view/commands/dialog_worker.h"

namespace {

// An adjustment layer holding a filter, its plane 0 named with the kind code.
std::unique_ptr<JQ::FBitmapFilterPixBlk> adjustmentLayer(std::unique_ptr<JQ::Pinsel::Filter> f,
                                                         const char* code) {
    auto layer = std::make_unique<JQ::FBitmapFilterPixBlk>(8, 8, 1);
    layer->setFilter(new JQ::Pinsel::AdjustmentFilter(std::move(f)), true);
    std::unique_ptr<JQ::FBitmap> plane(JQ::FBitmap::createPlane(8, 8, 1, 16, nullptr));
    plane->setName(JQ::String(code));
    // The slot first, as a new adjustment layer gets it; its own plane makes way.
    layer->appendPlane(false);
    if (JQ::FBitmap* old = layer->plane(0)) {
        layer->setPlane(0, nullptr, false);
        delete old;
    }
    layer->setPlane(0, plane.release(), true);
    return layer;
}

JQ::Pinsel::FilterHLS& hlsOf(JQ::FBitmapFilterPixBlk& layer) {
    auto* held = dynamic_cast<JQ::Pinsel::AdjustmentFilter*>(layer.filter());
    return dynamic_cast<JQ::Pinsel::FilterHLS&>(held->filter());
}

}  // namespace

TEST(EditAdjustmentLayer, HueWindowPreviewsIntoTheLayerAndCancelRestores) {
    installColourWindows();
    platform::ManualControlClock clock;
    auto hls = std::make_unique<JQ::Pinsel::FilterHLS>();
    hls->mode = 1;
    hls->lightness = 32767;
    hls->hue = 2500;
    auto layer = adjustmentLayer(std::move(hls), "hls1");
    int32_t previewed = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<ColorChangeHueOneDlg*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            EXPECT_EQ(dialog->working().lightness, 49);
            EXPECT_EQ(dialog->working().hue, 25);
            dynamic_cast<QCheckBox*>(dialogItem(*dialog, 1679))->setChecked(true);
            auto* edit = dynamic_cast<QLineEdit*>(dialogItem(*dialog, 1676));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("10"));
            clock.advance(300);
            previewed = hlsOf(*layer).lightness;
            dialog->reject();
        }
    });
    EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 2);
    EXPECT_EQ(previewed, 6553);  // 10 x 65535 / 100
    EXPECT_EQ(hlsOf(*layer).lightness, 32767);
    EXPECT_EQ(hlsOf(*layer).hue, 2500);
    for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
    setViewDialogRunner(164, {});
    setColorChooser({});
}

TEST(EditAdjustmentLayer, KindsWithoutSettingsSaySoAndChangeNothing) {
    std::vector<QString> messages;
    setDialogAnswerer({.message = [&](QWidget*, const QString& text) { messages.push_back(text); },
                       .ask = nullptr});
    auto nega = adjustmentLayer(std::make_unique<JQ::Pinsel::FilterNega>(), "nega");
    auto mono = adjustmentLayer(std::make_unique<JQ::Pinsel::FilterMono>(), "mono");
    EXPECT_EQ(editAdjustmentLayer(nega.get(), nullptr), 0);
    EXPECT_EQ(editAdjustmentLayer(mono.get(), nullptr), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], QStringLiteral("階調反転には設定ﾀﾞｲｱﾛｸﾞはありません"));
    EXPECT_EQ(messages[1], QStringLiteral("ｸﾞﾚｰ化には設定ﾀﾞｲｱﾛｸﾞはありません"));
    // A code whose filter is of another class runs nothing.
    auto wrong = adjustmentLayer(std::make_unique<JQ::Pinsel::FilterNega>(), "hlsa");
    EXPECT_EQ(editAdjustmentLayer(wrong.get(), nullptr), 0);
    EXPECT_EQ(editAdjustmentLayer(nullptr, nullptr), 0);
    setDialogAnswerer({});
}
