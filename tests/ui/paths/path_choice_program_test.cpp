// The path the path tools edit follows what the user picks: a row of the path book with the path
// tool current (the view draws that path with its handles and a drag adds to it), a text layer
// of the layer book with the path-text tool current (its own path, and the views take the layer
// as the one whose path they draw), and a layer without a path of its own leaves the path-text
// tools nothing to edit while the path tool keeps the book's path.
#include "tests/ui/paths/path_tools_program_support.h"
#include "ui/books/layer/layer_menu_rules.h"

namespace pathprogram {
namespace {

using PathChoiceProgram = PathProgramTest;

TEST_F(PathChoiceProgram, APathPickedInThePathBookIsTheOneThePathToolDrawsAndEdits) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    CpBookPathBox* book = pathBook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->newPathLayer(), 1);
    JQ::FBitmapRoot& root = *doc->state.root;
    ASSERT_EQ(root.paths.count, 2);
    JQ::FStroke::Basis* first = root.paths[0];
    JQ::FStroke::Basis* second = root.paths[1];

    choosePathSubTool(kPathRect);
    EXPECT_EQ(editedPath(), second) << "the new path is the book's current one";
    clickPathRow(0);
    EXPECT_EQ(root.currentPath, first);
    EXPECT_EQ(editedPath(), first) << "the row picked";
    EXPECT_EQ(view->cache.linkedObject(), first);
    drag(*view, {10, 10}, {40, 35});
    EXPECT_NE(first->next, first) << "the rectangle went into the path picked";
    EXPECT_EQ(second->next, second);
    // The rectangle is selected: a handle square at its corner, which inverts the inside back.
    const QPoint corner = deviceOf(*view, 10, 10) + QPoint(2, 2);
    EXPECT_NE(shown(*view).pixel(corner) & 0xFFFFFF, kInverse & 0xFFFFFF) << "handle shown";

    // The other row: the first path is no longer the one edited, so its handles go.
    clickPathRow(1);
    EXPECT_EQ(editedPath(), second);
    EXPECT_EQ(shown(*view).pixel(corner) & 0xFFFFFF, kInverse & 0xFFFFFF) << "handle gone";

    // Choosing a layer without a path of its own leaves the path tool on the book's path.
    UZudEleLayer* layers = layerBook();
    ASSERT_NE(layers, nullptr);
    layers->rows().selectRow(0);
    EXPECT_EQ(editedPath(), second);
}

TEST_F(PathChoiceProgram, ALayerPickedWithThePathTextToolHandsOnItsOwnPath) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    UZudEleLayer* layers = layerBook();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->runCommand(layermenu::kNewText), 1);
    JQ::FBitmap* firstText = layers->rows().currentLayer();
    ASSERT_EQ(layers->runCommand(layermenu::kNewText), 1);
    JQ::FBitmap* secondText = layers->rows().currentLayer();
    ASSERT_TRUE(firstText && firstText->path && secondText && secondText->path);
    ASSERT_NE(firstText, secondText);
    const auto rowOf = [&](JQ::FBitmap* layer) {
        for (int32_t i = 0; i < doc->state.folder->childCount(); ++i)
            if (doc->state.folder->child(i) == layer) return i;
        return -1;
    };

    getCommandPanel().selectTool(kNewTextOnPath);
    ASSERT_EQ(viewtest::currentToolId(), kTextPathTool);
    EXPECT_EQ(editedPath(), secondText->path) << "the current text layer's path";

    layers->rows().selectRow(rowOf(firstText));
    EXPECT_EQ(editedPath(), firstText->path) << "the text layer picked";
    EXPECT_EQ(view->cache.strokeView(), firstText) << "the views draw the layer's path";

    layers->rows().selectRow(0);  // the picture's layer: no path of its own
    EXPECT_EQ(editedPath(), nullptr) << "nothing for the path-text tools to edit";
    EXPECT_EQ(view->cache.strokeView(), nullptr);
}

}  // namespace
}  // namespace pathprogram
