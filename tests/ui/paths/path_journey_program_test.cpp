// A user's way through the path tools in the running program: each shape tool shows its band
// while dragging and the path after it (its inside inverted while a path tool is current), undo
// takes it away; a corner dragged with the direct selection tool moves and the view follows;
// with the grid's snap a rectangle starts and ends on the grid; fill, stroke and selection from
// the option box act where the path is; the document turned, mirrored, scaled and given a new
// canvas carries the path and undo brings it back; a text layer stays text through a colour-mode
// change; the .zjx file keeps the path and the text layer, and loading it as layers keeps the
// text layer a text layer. Expected points come from where each command sends a pixel corner
// of the 200 x 150 picture.
#include <algorithm>
#include <functional>
#include <vector>

#include "app/dialog_params/edit_size_dpi_params.h"
#include "app/dialog_params/edit_size_params.h"
#include "document/commands/doc_command_ids.h"
#include "document/doc_host.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/fat_values.h"
#include "tests/engine/stroke/path_fixture.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/paths/path_tools_program_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/layer/layer_menu_rules.h"

namespace pathprogram {
namespace {

namespace fs = std::filesystem;
using namespace path_test;

constexpr uint32_t kLayerLoad = 33002;
constexpr int32_t kFillButton = 2648, kStrokeButton = 2646, kSelectionButton = 2647;

// The smallest and largest x and y of a path's points: a rectangle's corners.
struct Box {
    float x0, y0, x1, y1;
};

Box boxOf(const Basis& path) {
    TmpPolyPolygon chains;
    const_cast<Basis&>(path).chainPolylines(chains, -1);
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const TmpPolygon& chain : chains)
        for (const TmpPoint& p : chain) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    return b;
}

void expectBox(const Basis& path, Box want, const std::string& why) {
    const Box got = boxOf(path);
    EXPECT_NEAR(got.x0, want.x0, 0.01) << why;
    EXPECT_NEAR(got.y0, want.y0, 0.01) << why;
    EXPECT_NEAR(got.x1, want.x1, 0.01) << why;
    EXPECT_NEAR(got.y1, want.y1, 0.01) << why;
}

bool isEmpty(const Basis& path) {
    return path.next == &path;
}

std::array<uint16_t, 3> colourAt(JQ::FBitmap& layer, int32_t x, int32_t y) {
    JQ::PixVec v;
    layer.getColor({x, y}, v);
    return {v.size() > 0 ? v.get(0) : uint16_t{0}, v.size() > 1 ? v.get(1) : uint16_t{0},
            v.size() > 2 ? v.get(2) : uint16_t{0}};
}

// The layer of a tree that carries a path of its own, and whether that path still holds its
// text's characters.
JQ::FBitmap* textLayerOf(JQ::FBitmap& tree) {
    JQ::FBitmap* found = nullptr;
    std::function<void(JQ::FBitmap&)> walk = [&](JQ::FBitmap& node) {
        if (node.path && !found) found = &node;
        for (JQ::FBitmap* child : node.children())
            if (child) walk(*child);
    };
    walk(tree);
    return found;
}

std::vector<uint16_t> textOf(const Basis& path) {
    std::vector<uint16_t> codes;
    path.forEach([&codes](Base* o) {
        if (o->kind() != kindAttrString) return;
        if (const auto* body = dynamic_cast<AttrStringBody*>(o))
            for (const TextItem& item : body->items())
                if (item.kind == TextItem::characters)
                    for (const uint16_t* c = item.codes; c && *c; ++c) codes.push_back(*c);
    });
    return codes;
}

class PathJourneyProgram : public PathProgramTest {
  protected:
    void TearDown() override {
        docHost().runEditSizeDpiDialog = savedDpi;
        docHost().runEditSizeDialog = savedSize;
        docHost().chooseLayerFile = savedChoose;
        PathProgramTest::TearDown();
    }
    CZudDoc* active() const { return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument()); }
    bool route(uint32_t command) {
        CMDIFrameWnd& frame = *app->m_pMainWnd;
        return frame.queryCommand(command).enabled() && frame.routeCommand(command);
    }

    decltype(DocHost::runEditSizeDpiDialog) savedDpi = docHost().runEditSizeDpiDialog;
    decltype(DocHost::runEditSizeDialog) savedSize = docHost().runEditSizeDialog;
    decltype(DocHost::chooseLayerFile) savedChoose = docHost().chooseLayerFile;
};

TEST_F(PathJourneyProgram, DrawEditSnapUseTurnAndKeepThePaths) {
    CZudView* view = startOnPicture(200, 150);
    ASSERT_NE(view, nullptr);
    CZudDoc* doc = active();
    ASSERT_NE(doc, nullptr);
    Basis& path = *doc->state.root->paths[0];

    // Each shape tool: the band while dragging, the path after, nothing after undo.
    for (const int32_t tool : {kPathRect, kPathOval}) {
        SCOPED_TRACE(tool);
        choosePathSubTool(tool);
        mouse(*view, QEvent::MouseButtonPress, deviceOf(*view, 10, 10));
        mouse(*view, QEvent::MouseMove, deviceOf(*view, 25, 20));
        mouse(*view, QEvent::MouseMove, deviceOf(*view, 40, 35));
        const QImage dragging = shown(*view);
        EXPECT_TRUE(marked(*view, dragging, 25, 10)) << "the band's top";
        EXPECT_TRUE(marked(*view, dragging, 25, 35)) << "the band's bottom";
        mouse(*view, QEvent::MouseButtonRelease, deviceOf(*view, 40, 35));
        const QImage after = shown(*view);
        EXPECT_TRUE(marked(*view, after, 25, 10)) << "the path's top";
        EXPECT_EQ(at(*view, after, 25, 24), kInverse & 0xFFFFFF) << "its inside";
        EXPECT_EQ(at(*view, after, 60, 24), kPicture & 0xFFFFFF) << "outside";
        while (!isEmpty(path)) ASSERT_TRUE(route(kEditUndo));
        EXPECT_FALSE(marked(*view, shown(*view), 25, 10)) << "after undo";
    }
    // The path pen: three clicks, two straight segments.
    choosePathSubTool(kPathPen);
    for (const TmpPoint p : {TmpPoint{10, 60}, TmpPoint{70, 60}, TmpPoint{70, 100}}) {
        mouse(*view, QEvent::MouseButtonPress, deviceOf(*view, p.x, p.y));
        mouse(*view, QEvent::MouseButtonRelease, deviceOf(*view, p.x, p.y));
    }
    expectBox(path, {10, 60, 70, 100}, "the pen's anchors");
    EXPECT_TRUE(marked(*view, shown(*view), 40, 60)) << "the pen's first segment";
    while (!isEmpty(path)) ASSERT_TRUE(route(kEditUndo));

    // A rectangle, then one corner dragged away with the direct selection tool.
    choosePathSubTool(kPathRect);
    drag(*view, {20, 20}, {80, 60});
    expectBox(path, {20, 20, 80, 60}, "drawn");
    choosePathSubTool(kDirectSelect);
    mouse(*view, QEvent::MouseButtonPress, deviceOf(*view, 150, 130));  // nothing there: none
    mouse(*view, QEvent::MouseButtonRelease, deviceOf(*view, 150, 130));
    EXPECT_FALSE(marked(*view, shown(*view), 100, 80)) << "nothing there yet";
    drag(*view, {80, 60}, {100, 80});
    expectBox(path, {20, 20, 100, 80}, "the corner moved alone");
    EXPECT_TRUE(marked(*view, shown(*view), 100, 80)) << "the view follows the corner";
    while (!isEmpty(path)) ASSERT_TRUE(route(kEditUndo));

    // Snap to a 10 x 10 grid.
    ASSERT_TRUE(view->cache.setGridStepX(10));
    ASSERT_TRUE(view->cache.setGridStepY(10));
    view->cache.setSnap(true);
    choosePathSubTool(kPathRect);
    drag(*view, {13, 17}, {52, 51});
    view->cache.setSnap(false);
    expectBox(path, {10, 20, 50, 50}, "snapped");

    // Fill, stroke and selection from the option box, where the (selected) rectangle is.
    JQ::FBitmap& layer = *doc->state.folder->child(0);
    const std::array<uint16_t, 3> picture{40 * 257, 80 * 257, 160 * 257};
    viewtest::setDrawingColor(getCommandPanel(), 0xFFFF, 0, 0);
    ASSERT_NE(button(kFillButton), nullptr);
    button(kFillButton)->click();
    EXPECT_EQ(colourAt(layer, 30, 35), (std::array<uint16_t, 3>{0xFFFF, 0, 0})) << "filled";
    EXPECT_EQ(colourAt(layer, 5, 35), picture) << "left of the path";
    viewtest::setDrawingColor(getCommandPanel(), 0, 0xFFFF, 0);
    ASSERT_NE(button(kStrokeButton), nullptr);
    button(kStrokeButton)->click();
    EXPECT_EQ(colourAt(layer, 30, 20)[1], 0xFFFF) << "stroked along the top";
    EXPECT_EQ(colourAt(layer, 30, 35), (std::array<uint16_t, 3>{0xFFFF, 0, 0})) << "inside";
    ASSERT_NE(button(kSelectionButton), nullptr);
    button(kSelectionButton)->click();
    std::unique_ptr<JQ::FBitmap> selection(getPinsel().copySelectionMask());
    ASSERT_TRUE(selection) << "the path became the selection";
    EXPECT_GT(selection->getPixel({30, 35}), 0);
    EXPECT_EQ(selection->getPixel({5, 35}), 0);

    // Whole-document commands carry the path; undo brings it back. The rectangle's corners
    // (10, 20) and (50, 50) go where the command sends those pixel corners.
    docHost().runEditSizeDpiDialog = [](EditSizeDpiParams& p) {
        p.width = 400;
        p.height = 300;
        return true;
    };
    docHost().runEditSizeDialog = [](EditSizeParams& p) {
        p.anchor = 4;  // centred: the picture moves by (20, 20) on a 240 x 190 canvas
        p.width = 240;
        p.height = 190;
        return true;
    };
    const float sx = 400.5f / 200, sy = 300.5f / 150;  // the command's factors
    struct Case {
        uint32_t command;
        Box want;
    };
    const Case cases[] = {
        {kCmdRotateRight90, {100, 10, 130, 50}},
        {kCmdFlipLeftRight, {150, 20, 190, 50}},
        {kCmdImageResolution, {10 * sx, 20 * sy, 50 * sx, 50 * sy}},
        {kCmdImageSize, {30, 40, 70, 70}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(route(c.command)) << c.command;
        expectBox(path, c.want, std::to_string(c.command));
        if (c.command == kCmdRotateRight90) {
            const QImage turned = shown(*view);
            EXPECT_TRUE(marked(*view, turned, 115, 10)) << "the view shows it turned";
        }
        ASSERT_TRUE(route(kEditUndo)) << c.command;
        expectBox(path, {10, 20, 50, 50}, std::to_string(c.command) + " undone");
    }
    EXPECT_EQ(doc->state.getWidth(), 200);

    // A text layer through a colour-mode change.
    UZudEleLayer* layers = layerBook();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->runCommand(layermenu::kNewText), 1);
    JQ::FBitmap* text = layers->rows().currentLayer();
    ASSERT_TRUE(text && text->path);
    UnitBez* baseline = addLine(*text->path, {10, 120}, {190, 120});
    auto* body = new AttrStringBody;
    body->append(std::make_unique<FatFontSize>(24));
    body->append(std::make_unique<FatString>(std::vector<uint16_t>{'o', 'k'}));
    baseline->setAttr(body, 0);
    text->path->insert(body);
    const std::vector<uint16_t> ok{'o', 'k'};
    ASSERT_TRUE(route(kCmdColorCmyk));
    JQ::FBitmap* kept = textLayerOf(*doc->state.root);
    ASSERT_TRUE(kept) << "still a text layer";
    EXPECT_EQ(textOf(*kept->path), ok);

    // Saved as .zjx and opened again: the path where it was, the text layer with its text.
    const fs::path file = files() / "journey.zjx";
    ASSERT_TRUE(doc->OnSaveDocument(file.string()));
    doc->OnCloseDocument();
    ASSERT_TRUE(app->OpenDocumentFile(file.string().c_str()));
    doc = active();
    ASSERT_TRUE(doc);
    ASSERT_GT(doc->state.root->paths.count, 0);
    expectBox(*doc->state.root->paths[0], {10, 20, 50, 50}, "opened again");
    kept = textLayerOf(*doc->state.root);
    ASSERT_TRUE(kept) << "the text layer opened again";
    EXPECT_EQ(textOf(*kept->path), ok);

    // The file loaded as layers into the document: its text layer comes in as a text layer.
    ASSERT_EQ(layers->runCommand(layermenu::kNewText), 1);  // a second one to tell them apart
    const int32_t before = doc->state.folder->childCount();
    static fs::path loadFrom;
    loadFrom = file;
    docHost().chooseLayerFile = [](std::string& chosen, const std::string&) {
        chosen = loadFrom.string();
        return true;
    };
    ASSERT_TRUE(route(kLayerLoad));
    ASSERT_GT(doc->state.folder->childCount(), before);
    int32_t withText = 0;
    for (int32_t i = 0; i < doc->state.folder->childCount(); ++i) {
        JQ::FBitmap* l = doc->state.folder->child(i);
        if (l && l->path && textOf(*l->path) == ok) ++withText;
    }
    EXPECT_EQ(withText, 2) << "the opened text layer and the one loaded from the file";
}

}  // namespace
}  // namespace pathprogram
