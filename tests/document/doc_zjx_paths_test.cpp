// A document's paths go into its native file and come back when it opens again: every path with
// its name, points and place in the list, and a text along a path with its values. The probe that
// reads native files opens the result too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "doc_command_fixture.h"
#include "engine/stroke/text/attr_string_body.h"
#include "tests/engine/stroke/path_fixture.h"

namespace {

using namespace path_test;

const AttrStringBody* textOf(const Basis& path) {
    const AttrStringBody* text = nullptr;
    path.forEach([&text](Base* o) {
        if (o->kind() == kindAttrString) text = dynamic_cast<AttrStringBody*>(o);
    });
    return text;
}

struct ExpectedPath {
    std::string name;
    std::vector<Segment> segments;
};

class DocZjxPaths : public doctest::DocCommandTest {
  protected:
    // Adds the paths as the path book's new-path command does: each at the end of the list.
    void addPaths(CZudDoc& d) {
        JQ::FBitmapRoot& root = *d.state.root;
        auto* outline = new Basis();
        outline->name = String("outline");
        UnitBez* a = addSegment(*outline, {1, 2}, {3, 7}, {8, 9}, {10, 4});
        addLine(*outline, {10, 4}, {20, 30}, a);
        root.addPath(outline);

        auto* caption = new Basis();
        caption->name = String("caption");
        UnitBez* s = addLine(*caption, {0, 5.5f}, {50, 5.5f});
        auto* text = new AttrStringBody;
        text->align = 2;
        text->append(std::make_unique<FatFontSize>(18));
        text->append(std::make_unique<FatColor>(0x1234, 0x5678, 0x9ABC));
        text->append(std::make_unique<FatString>(std::vector<uint16_t>{'h', 'i'}));
        s->setAttr(text, 0);
        caption->insert(text);
        root.addPath(caption);

        auto* last = new Basis();
        last->name = String("last");
        addLine(*last, {40.5f, 5}, {60, 44.25f});
        root.addPath(last);
        root.currentPath = caption;
    }
};

TEST_F(DocZjxPaths, SavedPathsOpenAgainInTheProgramAndTheProbe) {
    CZudDoc& first = makeDocument(64, 48);
    ASSERT_EQ(first.state.root->paths.count, 1) << "a new document has its one empty path";
    const std::string newPathName = first.state.root->paths[0]->pathName();
    addPaths(first);
    const std::vector<ExpectedPath> want = {
        {newPathName, {}},
        {"outline", {{1, 2, 3, 7, 8, 9, 10, 4}, {10, 4, 10, 4, 20, 30, 20, 30}}},
        {"caption", {{0, 5.5f, 0, 5.5f, 50, 5.5f, 50, 5.5f}}},
        {"last", {{40.5f, 5, 40.5f, 5, 60, 44.25f, 60, 44.25f}}},
    };
    ASSERT_TRUE(first.OnSaveDocument(at("paths.zjx")));
    EXPECT_EQ(first.state.root->paths.count, 4) << "saving leaves the document's list as it is";

    CZudDoc second;
    ASSERT_TRUE(second.OnOpenDocument(at("paths.zjx"))) << (stops.empty() ? "" : stops[0]);
    JQ::FBitmapRoot& back = *second.state.root;
    ASSERT_EQ(back.paths.count, int32_t(want.size()));
    for (int32_t i = 0; i < back.paths.count; ++i) {
        EXPECT_STREQ(back.paths[i]->pathName(), want[size_t(i)].name.c_str()) << i;
        EXPECT_EQ(segmentPointsOf(*back.paths[i]), want[size_t(i)].segments) << i;
    }
    EXPECT_EQ(back.currentPath, back.paths[2]);

    const AttrStringBody* text = textOf(*back.paths[2]);
    ASSERT_TRUE(text) << "the text along the caption comes back";
    EXPECT_EQ(text->align, 2);
    ASSERT_EQ(text->values.size(), 3u);
    const auto* size = dynamic_cast<const FatFontSize*>(text->values[0].get());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->value, 18.0f);
    const auto* colour = dynamic_cast<const FatColor*>(text->values[1].get());
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->red, 0x1234);
    EXPECT_EQ(colour->green, 0x5678);
    EXPECT_EQ(colour->blue, 0x9ABC);
    const auto* chars = dynamic_cast<const FatString*>(text->values[2].get());
    ASSERT_TRUE(chars);
    EXPECT_EQ(chars->text, (std::vector<uint16_t>{'h', 'i', 0}));

    // Saved again from the reopened document: the same list once more, nothing doubled.
    ASSERT_TRUE(second.OnSaveDocument(at("again.zjx")));
    CZudDoc third;
    ASSERT_TRUE(third.OnOpenDocument(at("again.zjx")));
    ASSERT_EQ(third.state.root->paths.count, int32_t(want.size()));
    for (int32_t i = 0; i < third.state.root->paths.count; ++i)
        EXPECT_STREQ(third.state.root->paths[i]->pathName(), want[size_t(i)].name.c_str()) << i;

    // The probe reads native files as the batch and the tools do.
    const std::string probe = LUMICRAFT_APP_PROBE;
    ASSERT_TRUE(std::filesystem::exists(probe)) << "app_probe is not built";
    const std::string command = probe + " zjx-read " + at("paths.zjx") + " " + at("probe.pam") +
                                " > " + at("probe.log") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// The reader takes at most 65,536 paths: a document holding more is not written over its file,
// which stays as it was and opens again.
TEST_F(DocZjxPaths, MorePathsThanAFileHoldsKeepTheOldFile) {
    CZudDoc& d = makeDocument(16, 12);
    ASSERT_TRUE(d.OnSaveDocument(at("full.zjx")));
    JQ::FBitmapRoot& root = *d.state.root;
    while (root.paths.count < 65536) root.addPath(new Basis());
    ASSERT_TRUE(d.OnSaveDocument(at("full.zjx"))) << "65,536 paths are written";
    root.addPath(new Basis());
    stops.clear();
    EXPECT_FALSE(d.OnSaveDocument(at("full.zjx")));
    EXPECT_EQ(stops.size(), 1u) << "the user is told";
    CZudDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(at("full.zjx"))) << "the file of 65,536 paths is whole";
    EXPECT_EQ(reopened.state.root->paths.count, 65536);
}

}  // namespace
