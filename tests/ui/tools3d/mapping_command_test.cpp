// The main frame's 3D mapping command (33703): the picture tools rule, and after "完了" the
// wizard's picture placed as a floating selection of the document in one undo step.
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
#include "tools3d/mapping/mapping_preset.h"
#include "ui/frame/picture_tool_commands.h"
#include "ui/tools3d/tool3d_mapping_dlg.h"

namespace {

// Sets up a 120 by 90 document with one pixel layer and runs the mapping command on it without a
// main frame. The engine points at both the layer and the root, so the root is declared before it
// and is destroyed after it. The wizard blocks while it is open, so a test queues the clicks that
// finish it before calling the command, then looks at the layer's children and the undo count.
struct MappingCommandDoc {
    MappingCommandDoc() : root(120, 90), engine(nullptr) {
        JQ::installTreeServices();
        viewtest::app();
        root.initDefaults();
        layer = new JQ::FBitmapRGB(120, 90, 0, 16, true);
        root.appendChild(layer, false);
        engine.target = layer;
        engine.documentRoot = &root;
        engine.displayRoot = &root;
        // Both settings are global and would otherwise carry over from an earlier test.
        currentMappingSettings() = Tool3DMappingData();
        lastRenderedMappingSettings() = Tool3DMappingData();
    }
    JQ::FBitmapRoot root;
    JQ::FBitmap* layer = nullptr;
    UZudPinsel engine;
    viewtest::ViewDocState state;
};

// Clicks the wizard's next button twice ("次へ", then "完了") once it is up.
void finishWizardWhenOpen() {
    // Runs once the wizard's event loop turns, so it must be queued before the command starts;
    // queued later, nothing would ever press the button.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* wizard = dynamic_cast<Tool3DMappingDlg*>(w);
            if (!wizard || !wizard->isVisible()) continue;
            // The button is found by its object name, and the same button serves both steps.
            auto* next = wizard->findChild<QPushButton*>(QStringLiteral("3636"));
            ASSERT_NE(next, nullptr);
            next->click();
            next->click();
        }
    });
}

TEST(MappingCommand, PictureToolsRule) {
    MappingCommandDoc doc;
    EXPECT_TRUE(pictureToolEnabled(doc.engine));
    // The cases change one condition at a time, and visibility is restored before the target is
    // replaced, so each refusal has a single cause.
    doc.layer->setVisible(false);
    EXPECT_FALSE(pictureToolEnabled(doc.engine)) << "a hidden layer";
    doc.layer->setVisible(true);
    doc.engine.target = &doc.root;
    EXPECT_FALSE(pictureToolEnabled(doc.engine)) << "not a pixel layer";
    doc.engine.target = nullptr;
    EXPECT_FALSE(pictureToolEnabled(doc.engine)) << "no layer";
}

TEST(MappingCommand, FinishedWizardPlacesItsPictureAsOneUndoStep) {
    MappingCommandDoc doc;
    finishWizardWhenOpen();
    ASSERT_TRUE(runMappingCommand(doc.engine, &doc.state, nullptr));
    ASSERT_EQ(doc.layer->childCount(), 1) << "the picture floats on the layer";
    const JQ::FBitmap* picture = doc.layer->child(0);
    EXPECT_EQ(picture->width, picture->height) << "the square picture of the sphere";
    // Adding the picture and floating it must count as one step, so a single undo takes both back.
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
    // Without a document the picture is dropped.
    finishWizardWhenOpen();
    // Without a document state the wizard still runs to its end, but the command reports false and
    // leaves the first picture and its undo step untouched.
    EXPECT_FALSE(runMappingCommand(doc.engine, nullptr, nullptr));
    EXPECT_EQ(doc.layer->childCount(), 1);
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
}

}  // namespace
