// The main frame's 3D text command (33702): the picture tools rule, and after "完了" the letters
// placed as a floating selection of the document in one undo step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/ui/view/view_test_support.h"
#include "tools3d/text/tool3d_string_data.h"
#include "ui/frame/picture_tool_commands.h"
#include "ui/tools3d/tool3d_string_dlg.h"

namespace {

struct StringCommandDoc {
    StringCommandDoc() : root(160, 90), engine(nullptr) {
        JQ::installTreeServices();
        viewtest::app();
        root.initDefaults();
        layer = new JQ::FBitmapRGB(160, 90, 0, 16, true);
        root.appendChild(layer, false);
        engine.target = layer;
        engine.documentRoot = &root;
        engine.displayRoot = &root;
        currentStringSettings() = Tool3DStringData();
        lastRenderedStringSettings() = Tool3DStringData();
    }
    JQ::FBitmapRoot root;
    JQ::FBitmap* layer = nullptr;
    UZudPinsel engine;
    viewtest::ViewDocState state;
};

// Clicks the wizard's next button twice ("次へ", then "完了") once it is up.
void finishStringWizardWhenOpen() {
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* wizard = dynamic_cast<Tool3DStringDlg*>(w);
            if (!wizard || !wizard->isVisible()) continue;
            auto* next = wizard->findChild<QPushButton*>(QStringLiteral("3685"));
            ASSERT_NE(next, nullptr);
            next->click();
            next->click();
        }
    });
}

TEST(StringCommand, FinishedWizardPlacesTheLettersAsOneUndoStep) {
    StringCommandDoc doc;
    EXPECT_EQ(kTextCommand, 33702u);
    finishStringWizardWhenOpen();
    ASSERT_TRUE(run3DText(doc.engine, &doc.state, nullptr));
    ASSERT_EQ(doc.layer->childCount(), 1) << "the letters float on the layer";
    const JQ::FBitmap* letters = doc.layer->child(0);
    EXPECT_GT(letters->width, letters->height) << "a line of text";
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
    // Without a document the letters are dropped.
    finishStringWizardWhenOpen();
    EXPECT_FALSE(run3DText(doc.engine, nullptr, nullptr));
    EXPECT_EQ(doc.layer->childCount(), 1);
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
}

}  // namespace
