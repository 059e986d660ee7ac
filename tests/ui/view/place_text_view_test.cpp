// The text tool's click on a view: the dialog opens on the settings the view kept from the last
// use, and after OK the text is placed in the colour of the chosen colour list entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/dialogs/text/string_prop_dlg.h"
#include "ui/view/view_place_text.h"
#include "view_panel_tools.h"

namespace {

// Runs `answer` on the text dialog once it is the modal window.
void answerTextDialog(std::function<void(StringPropDlg&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = dynamic_cast<StringPropDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the text dialog is not open";
            return;
        }
        answer(*dialog);
    });
}

template <class W>
W* textViewItem(StringPropDlg& d, int id) {
    return d.findChild<W*>(QString::number(id));
}

TEST(PlaceTextView, ClickPlacesInTheChosenColourAndKeepsTheSettings) {
    JQ::installTreeServices();
    JQ::FBitmapRoot root(160, 80);
    root.initDefaults();
    auto* layer = new JQ::FBitmapRGB(160, 80, 0, 16, true);
    JQ::PixVec white;
    for (int i = 0; i < 3; ++i) white.add(0xFFFF);
    layer->fill(white, 0);
    root.appendChild(layer, false);
    viewtest::ShownView shown(root, layer, 200, 120);
    shown.state.resolution = 144;
    // Colour 1 red, colour 2 green, background blue: the second entry must give green.
    setTextColourSource([](int32_t choice) {
        const TextColour colours[] = {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}};
        return colours[choice];
    });

    answerTextDialog([](StringPropDlg& d) {
        EXPECT_EQ(d.working.resolution, 144);
        auto* text = textViewItem<QPlainTextEdit>(d, StringPropDlg::kText);
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("Hi"));
        auto* size = textViewItem<QLineEdit>(d, StringPropDlg::kSize);
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("10"));
        textViewItem<QComboBox>(d, StringPropDlg::kColorList)->setCurrentIndex(1);
        QTest::mouseClick(textViewItem<QPushButton>(d, StringPropDlg::kIdOk), Qt::LeftButton);
    });
    shown.view->placeTextAt(20, 10);
    ASSERT_EQ(layer->childCount(), 1) << "the text is the layer's float";
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    getPinsel().settleFloats(&shown.state, true);
    int changed = 0;
    for (int32_t y = 0; y < 80; ++y) {
        for (int32_t x = 0; x < 160; ++x) {
            const uint16_t r = layer->plane(0)->getPixel({x, y});
            const uint16_t g = layer->plane(1)->getPixel({x, y});
            const uint16_t b = layer->plane(2)->getPixel({x, y});
            if (r == 0xFFFF && g == 0xFFFF && b == 0xFFFF) continue;
            ++changed;
            ASSERT_EQ(r, 0) << x << "," << y;
            ASSERT_EQ(g, 0xFFFF) << x << "," << y;
            ASSERT_EQ(b, 0) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 20);

    // The next click opens on what was confirmed; Cancel places nothing.
    const int32_t steps = shown.state.undo.undoCount();
    answerTextDialog([](StringPropDlg& d) {
        EXPECT_EQ(d.working.text, "Hi");
        EXPECT_EQ(d.working.tenths, 100);
        EXPECT_EQ(d.working.colorChoice, 1);
        QTest::mouseClick(textViewItem<QPushButton>(d, StringPropDlg::kIdCancel), Qt::LeftButton);
    });
    shown.view->placeTextAt(20, 10);
    EXPECT_EQ(shown.state.undo.undoCount(), steps);
    setTextColourSource(nullptr);
}

}  // namespace
