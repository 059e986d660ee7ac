// The document's paths follow its turns, mirrors, image scaling, canvas changes and trimmed
// margins from the menus, are saved where they went and opened again there, and come back with
// undo; a text layer stays a text layer (its path and its text) through colour-mode and depth
// changes and a duplicated document. Expected points come from where each command sends a
// pixel corner of the 300 x 200 picture.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_params/edit_size_dpi_params.h"
#include "app/dialog_params/edit_size_params.h"
#include "document/commands/doc_command_ids.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/fat_values.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/engine/stroke/path_fixture.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/save_as_prompt.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace document_path_motion_test {

namespace fs = std::filesystem;
using namespace path_test;

// Fixture for tests that run menu commands on a 300 x 200 document. The tests replace two dialog
// hooks on docHost(), which outlives a single test, so the fixture keeps the previous hooks and
// puts them back.
class DocumentPathMotion : public appuitest::ProgramTest {
  protected:
    // Without this restore, a later test in the same process would get this test's fixed dialog
    // answers.
    void TearDown() override {
        docHost().runEditSizeDpiDialog = savedDpi;
        docHost().runEditSizeDialog = savedSize;
        ProgramTest::TearDown();
    }

    // The block's position fixes what trimming must give: columns 50 to 249 and rows 40 to 159
    // leave a 200 x 120 picture whose origin was at (50, 40).
    fs::path picture() {
        // White margins around a block from (50, 40) to (249, 159).
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        for (int y = 40; y < 160; ++y)
            for (int x = 50; x < 250; ++x) image.setPixel(x, y, qRgb(200, 60, 30));
        const fs::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // Finds an open document by exact comparison of the path text, so the path must be spelled as
    // the document holds it. Gives null when no open document matches.
    CZudDoc* documentAt(const fs::path& path) const {
        for (const auto& doc : app->docTemplate()->documents())
            if (doc->GetPathName() == path.string()) return dynamic_cast<CZudDoc*>(doc.get());
        return nullptr;
    }

    CZudDoc* active() const { return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument()); }

    // A 300 x 200 native file whose one drawn path runs from (20, 20) to (140, 150), open in
    // the program.
    CZudDoc* openDocumentWithPath() {
        // Each failed step returns null, which the caller's ASSERT_TRUE(doc) reports. The program
        // keeps running until the teardown.
        if (!startProgram({picture().string()})) return nullptr;
        CZudDoc* doc = active();
        if (!doc || !doc->state.root) return nullptr;
        auto* path = new Basis();
        path->name = String("drawn");
        addLine(*path, {20, 20}, {140, 150});
        // The path is put straight on the root, not through a command. Saving, closing and
        // reopening then gives the tests a path read from a file.
        doc->state.root->addPath(path);
        const fs::path file = files() / "paths.zjx";
        if (!doc->OnSaveDocument(file.string())) return nullptr;
        doc->OnCloseDocument();
        if (!app->OpenDocumentFile(file.string().c_str())) return nullptr;
        // The pointer from before the close must not be used again, so the reopened document is
        // looked up by its file.
        return documentAt(file);
    }

    // Lists the end points of each segment of the first path named "drawn" as x, y pairs. The
    // single line gives four numbers, {20, 20, 140, 150}, in drawing order, so a swapped direction
    // shows up too.
    static std::vector<float> drawnAnchors(CZudDoc& doc) {
        for (Basis* path : doc.state.root->paths) {
            if (!path->pathName() || std::string(path->pathName()) != "drawn") continue;
            std::vector<float> out;
            path->forEach([&out](Base* o) {
                if (o->kind() != kindUnitBez) return;
                // Entries 0 and 3 are the segment's two ends; the points between them are not
                // compared.
                for (int i : {0, 3}) {
                    const TmpPoint p = static_cast<UnitBez*>(o)->pts[i]->position();
                    out.push_back(p.x);
                    out.push_back(p.y);
                }
            });
            return out;
        }
        // An empty list makes expectNear fail on the size, so a lost path cannot pass as a match.
        return {};
    }

    static void expectNear(const std::vector<float>& got, const std::vector<float>& want,
                           const std::string& why) {
        // Guards the indexing of want below. A failed ASSERT here leaves only this helper: the
        // test is marked failed but its body carries on.
        ASSERT_EQ(got.size(), want.size()) << why;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 0.01) << why << " #" << i;
    }

    // Null when the book box does not exist, or when the page under that tab is missing or of
    // another type.
    static UZudEleLayer* layerBook() {
        CpBookBox* box = CpBookBox::instance();
        return box ? dynamic_cast<UZudEleLayer*>(box->page(kLayerBookTab)) : nullptr;
    }

    // These initialisers run when the fixture object is built, before a test body can replace the
    // hooks, so they hold the originals.
    decltype(DocHost::runEditSizeDpiDialog) savedDpi = docHost().runEditSizeDpiDialog;
    decltype(DocHost::runEditSizeDialog) savedSize = docHost().runEditSizeDialog;
};

TEST_F(DocumentPathMotion, TurnedRightTheSavedPathFollowsAndUndoBringsItBack) {
    CZudDoc* doc = openDocumentWithPath();
    ASSERT_TRUE(doc);
    expectNear(drawnAnchors(*doc), {20, 20, 140, 150}, "opened");
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    ASSERT_TRUE(frame.queryCommand(kCmdRotateRight90).enabled());
    ASSERT_TRUE(frame.routeCommand(kCmdRotateRight90));
    ASSERT_EQ(doc->state.getWidth(), 200);
    // A right turn of a picture 200 high sends (x, y) to (200 - y, x): (20, 20) goes to (180, 20)
    // and (140, 150) to (50, 140).
    expectNear(drawnAnchors(*doc), {180, 20, 50, 140}, "turned");
    ASSERT_TRUE(frame.queryCommand(kEditUndo).enabled());
    ASSERT_TRUE(frame.routeCommand(kEditUndo));
    EXPECT_EQ(doc->state.getWidth(), 300);
    expectNear(drawnAnchors(*doc), {20, 20, 140, 150}, "undone");
    // The undo put the picture back upright, so it is turned again to have the turned state in the
    // saved file.
    ASSERT_TRUE(frame.routeCommand(kCmdRotateRight90));
    ASSERT_TRUE(frame.routeCommand(kFileSave));

    // The path is copied first, because the document is closed on the next line and is needed
    // again only by name.
    const fs::path file = doc->GetPathName();
    doc->OnCloseDocument();
    ASSERT_TRUE(app->OpenDocumentFile(file.string().c_str()));
    doc = documentAt(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->state.getWidth(), 200);
    EXPECT_EQ(doc->state.getHeight(), 300);
    expectNear(drawnAnchors(*doc), {180, 20, 50, 140}, "saved and opened again");
}

TEST_F(DocumentPathMotion, EveryDocumentCommandCarriesThePathAndUndoPutsItBack) {
    CZudDoc* doc = openDocumentWithPath();
    ASSERT_TRUE(doc);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    // Stands in for the dialog: it fills in the values and returns true, as a confirmed dialog
    // would.
    docHost().runEditSizeDpiDialog = [](EditSizeDpiParams& p) {
        p.width = 600;
        p.height = 400;
        return true;
    };
    docHost().runEditSizeDialog = [](EditSizeParams& p) {
        p.anchor = 4;  // centred: the picture moves by (50, 50) on a 400 x 300 canvas
        p.width = 400;
        p.height = 300;
        return true;
    };
    // The extra half pixel matters to the check: 20 * sx is about 40.03, while a plain factor of 2
    // gives 40, which is outside the 0.01 tolerance of expectNear.
    const float sx = 600.5f / 300, sy = 400.5f / 200;  // the command's factors
    struct Case {
        uint32_t command;
        std::vector<float> want;
        int32_t width, height;
    };
    // On the 300 x 200 picture a half turn sends (x, y) to (300 - x, 200 - y), a left turn to (y,
    // 300 - x), and the flips change one coordinate each. Trimming subtracts (50, 40), so (20, 20)
    // becomes (-30, -20): a point outside the picture is kept, not clipped.
    const std::vector<Case> cases = {
        {kCmdRotate180, {280, 180, 160, 50}, 300, 200},
        {kCmdRotateLeft90, {20, 280, 150, 160}, 200, 300},
        {kCmdFlipLeftRight, {280, 20, 160, 150}, 300, 200},
        {kCmdFlipTopBottom, {20, 180, 140, 50}, 300, 200},
        {kCmdImageResolution, {20 * sx, 20 * sy, 140 * sx, 150 * sy}, 600, 400},
        {kCmdImageSize, {70, 70, 190, 200}, 400, 300},
        // The white margins go: the block's corner becomes the picture's.
        {kCmdTrimMargins, {-30, -20, 90, 110}, 200, 120},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(frame.queryCommand(c.command).enabled()) << c.command;
        ASSERT_TRUE(frame.routeCommand(c.command)) << c.command;
        EXPECT_EQ(doc->state.getWidth(), c.width) << c.command;
        EXPECT_EQ(doc->state.getHeight(), c.height) << c.command;
        expectNear(drawnAnchors(*doc), c.want, std::to_string(c.command));
        // Every expected value is worked out from the untouched picture, so each case has to be
        // undone before the next one runs.
        ASSERT_TRUE(frame.routeCommand(kEditUndo)) << c.command;
        EXPECT_EQ(doc->state.getWidth(), 300) << c.command;
        expectNear(drawnAnchors(*doc), {20, 20, 140, 150}, std::to_string(c.command) + " undone");
    }
}

TEST_F(DocumentPathMotion, ATextLayerStaysATextLayerThroughColourModesAndADuplicate) {
    installBookPages();
    ASSERT_TRUE(startProgram({picture().string()}));
    CZudDoc* doc = active();
    ASSERT_TRUE(doc);
    UZudEleLayer* book = layerBook();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->runCommand(layermenu::kNewText), 1);
    // The new text layer is expected to be the current one and to have a path already, which the
    // text is added to below.
    JQ::FBitmap* layer = book->rows().currentLayer();
    ASSERT_TRUE(layer && layer->path);
    // The text the text tool would give it.
    UnitBez* s = addLine(*layer->path, {10, 120}, {200, 120});
    auto* text = new AttrStringBody;
    text->append(std::make_unique<FatFontSize>(24));
    text->append(std::make_unique<FatString>(std::vector<uint16_t>{'o', 'k'}));
    // The same text object is attached to the segment as an attribute and also inserted in the
    // path, where expectTextLayer looks for it with forEach.
    s->setAttr(text, 0);
    layer->path->insert(text);
    // Taken before any command runs, as the reference for all later checks. Those compare exactly,
    // without a tolerance, since no command here should move a point.
    const std::vector<Segment> segments = segmentPointsOf(*layer->path);

    // The text layer of a document's tree: the one child with a path.
    const auto textLayerOf = [](CZudDoc& d) -> JQ::FBitmap* {
        // Walks the tree depth first from the root, skipping null children, and keeps the first
        // node that has a path.
        JQ::FBitmap* found = nullptr;
        std::function<void(JQ::FBitmap&)> walk = [&](JQ::FBitmap& node) {
            if (node.path && !found) found = &node;
            for (JQ::FBitmap* child : node.children())
                if (child) walk(*child);
        };
        walk(*d.state.root);
        return found;
    };
    const auto expectTextLayer = [&](CZudDoc& d, const std::string& why) {
        JQ::FBitmap* t = textLayerOf(d);
        ASSERT_TRUE(t) << why << ": the layer keeps its path";
        ASSERT_TRUE(t->pathView) << why;
        EXPECT_EQ(segmentPointsOf(*t->path), segments) << why;
        const AttrStringBody* kept = nullptr;
        t->path->forEach([&kept](Base* o) {
            if (o->kind() == kindAttrString) kept = dynamic_cast<AttrStringBody*>(o);
        });
        ASSERT_TRUE(kept) << why << ": and its text";
        std::vector<uint16_t> codes;
        // Only character items count, so the font size item is passed over. The codes end at a
        // zero, and a null pointer gives none; the text set above comes out as 'o', 'k'.
        for (const TextItem& item : kept->items())
            if (item.kind == TextItem::characters)
                for (const uint16_t* c = item.codes; c && *c; ++c) codes.push_back(*c);
        EXPECT_EQ(codes, (std::vector<uint16_t>{'o', 'k'})) << why;
    };

    CMDIFrameWnd& frame = *app->m_pMainWnd;
    // Nothing is undone between these commands, so each one works on the result of the one before,
    // and the text layer has to survive the whole chain.
    for (const uint32_t command : {kCmdColorCmyk, kCmdDepth16, kCmdColorRgb, kCmdDepth8}) {
        ASSERT_TRUE(frame.queryCommand(command).enabled()) << command;
        ASSERT_TRUE(frame.routeCommand(command)) << command;
        expectTextLayer(*doc, "colour command " + std::to_string(command));
    }
    EXPECT_EQ(doc->state.info.colorMode, 0);

    // Counted beforehand, so that the check below proves exactly one document was added.
    const size_t open = app->docTemplate()->documents().size();
    ASSERT_TRUE(frame.queryCommand(kCmdDuplicateDocument).enabled());
    ASSERT_TRUE(frame.routeCommand(kCmdDuplicateDocument));
    ASSERT_EQ(app->docTemplate()->documents().size(), open + 1);
    // The duplicate is expected to come to the front, so the active document must no longer be the
    // source.
    CZudDoc* copy = active();
    ASSERT_TRUE(copy && copy != doc);
    expectTextLayer(*copy, "duplicated document");
    JQ::FBitmap* copied = textLayerOf(*copy);
    ASSERT_TRUE(copied);
    // The contents were already found equal, so this compares addresses: a shared path would let
    // an edit in one document change the other.
    EXPECT_NE(copied->path, textLayerOf(*doc)->path) << "the copy's own path";
}

// The save dialog's document facts show the resolution the document has now, after 画像解像度
// changed it, as the saved file will carry it.
TEST_F(DocumentPathMotion, TheSaveDialogShowsTheResolutionTheDocumentNowHas) {
    CZudDoc* doc = openDocumentWithPath();
    ASSERT_TRUE(doc);
    // Only the resolution is changed; the other fields keep the values the command passed in.
    docHost().runEditSizeDpiDialog = [](EditSizeDpiParams& p) {
        p.resolution = 2880;
        return true;
    };
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    ASSERT_TRUE(frame.queryCommand(kCmdImageResolution).enabled());
    ASSERT_TRUE(frame.routeCommand(kCmdImageResolution));
    // Read after the command has run, so a description still holding the earlier resolution would
    // fail on both axes below.
    const std::optional<SaveImageDesc> shown = saveImageDescOf(*doc);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->pix.xResolution, 2880);
    EXPECT_EQ(shown->pix.yResolution, 2880);
}

}  // namespace document_path_motion_test
