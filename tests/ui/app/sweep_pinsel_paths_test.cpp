// Paths as a user makes and edits them: a rectangle drawn with the path tool, then each command
// of the Edit, Select and Arrange menus while the path tool is current (they act on the path): the
// command changes the path, marks the document changed, is one step that Undo takes back exactly
// (the document unchanged again when it was) and Redo gives back.
#include <string>
#include <vector>

#include "engine/stroke/path_dump.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/paths/path_tools_program_support.h"

namespace pathprogram {
namespace {

struct PathCase {
    const char* name;
    uint32_t command;
    std::vector<uint32_t> before;  // run first, part of the history the check starts from
    // the anchors chosen first with the direct selection tool's band
    bool points = false;
};

class SweepPinselPathsTest : public PathProgramTest {
  protected:
    bool enabled(uint32_t command) { return app->m_pMainWnd->queryCommand(command).enabled(); }
    bool route(uint32_t command) { return app->m_pMainWnd->routeCommand(command); }
    CZudDoc* active() const { return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument()); }
    // Every path of the document, as text.
    std::string paths() {
        std::string all;
        JQ::FBitmapRoot& root = *active()->state.root;
        for (int32_t i = 0; i < root.paths.count; ++i)
            all += root.paths[i] ? JQ::FStroke::describePath(*root.paths[i]) : "-";
        return all + "|" + std::to_string(root.paths.count);
    }
};

TEST_F(SweepPinselPathsTest, DrawingAPathAndEachPathCommandIsOneStepThatUndoesExactly) {
    const PathCase cases[] = {
        {"draw", 0, {}},
        {"select all", kSelectAll, {33502}},
        {"deselect", 33502, {kSelectAll}},
        {"cut", 57635, {}, true},
        {"clear", 57632, {}, true},
        {"copy and paste", 57637, {kCopy}, true},
        {"paste", 57637, {kSelectAll, kCopy}},
        {"duplicate", 33104, {kSelectAll}},
        {"mirror left-right", 33301, {kSelectAll}},
        {"mirror top-bottom", 33302, {kSelectAll}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZudView* view = startOnPicture();
        ASSERT_NE(view, nullptr);
        CZudDoc* doc = active();
        ASSERT_NE(doc, nullptr);
        choosePathSubTool(kPathRect);
        const bool drawing = c.command == 0;
        std::string was = paths();
        if (!drawing) {
            drag(*view, {10, 10}, {60, 40});
            if (c.points) {
                choosePathSubTool(kDirectSelect);
                drag(*view, {4, 4}, {70, 25});  // the two top corners
            }
            for (uint32_t first : c.before) {
                ASSERT_TRUE(enabled(first)) << first;
                ASSERT_TRUE(route(first)) << first;
            }
            was = paths();
            ASSERT_TRUE(enabled(c.command)) << "enabled on the path";
        }
        const bool modifiedBefore = doc->IsModified();
        if (drawing)
            drag(*view, {10, 10}, {60, 40});
        else
            ASSERT_TRUE(route(c.command));
        app->runIdleNow();
        const std::string done = paths();
        EXPECT_NE(done, was) << "the path changed";
        EXPECT_TRUE(doc->IsModified()) << "marked changed";
        ASSERT_TRUE(enabled(kUndo));
        ASSERT_TRUE(route(kUndo));
        EXPECT_EQ(paths(), was) << "one Undo gives the path back exactly";
        EXPECT_EQ(doc->IsModified(), modifiedBefore);
        ASSERT_TRUE(enabled(kRedo));
        ASSERT_TRUE(route(kRedo));
        EXPECT_EQ(paths(), done) << "Redo gives the command's result again";
        stop();
    }
}

}  // namespace
}  // namespace pathprogram
