// The engine's edit actions in path mode: select all, deselect, mirror, rotation, scale and the
// connection of two ends reach the path drafter as one document undo step each, and the menu's
// availability questions read the path's selection.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drafter_fixture.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/pinsel/actions/aid_modify.h"
#include "engine/pinsel/actions/aid_path_connect.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/stroke/path_record.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_list.h"

namespace {

using namespace drafter_test;
namespace Pinsel = JQ::Pinsel;

// An engine tool whose path command makes the engine's path mode.
class PathActionsTool : public Pinsel::Cmd {
  public:
    JQ::FStroke::Cmd* pathCommand() override { return &command; }
    JQ::FStroke::Cmd command;
};

// An engine in path mode with the path drafter on a path of two separate straight segments:
// A from (0, 0) to (10, 4) and B from (20, 0) to (30, 0). The path outlives the engine.
struct PathActionsHost {
    PathActionsTool tool;
    Basis path;
    JQ::FBitmapRoot root{64, 64};
    std::unique_ptr<Pinsel::Engine> engine;
    Pinsel::PathDrafter* drafter = nullptr;
    UnitBez* a = nullptr;
    UnitBez* b = nullptr;

    explicit PathActionsHost(bool withPath = true) {
        Pinsel::installPathDrafter();
        engine = std::make_unique<Pinsel::Engine>(nullptr, &tool);
        Pinsel::installDrafterMaker(nullptr);
        engine->documentRoot = &root;
        drafter = dynamic_cast<Pinsel::PathDrafter*>(engine->drafter.get());
        if (!withPath) return;
        a = addLine(path, {0, 0}, {10, 4});
        b = addLine(path, {20, 0}, {30, 0});
        drafter->setActivePath(&path);
    }
    void select(Base* object) { delete path.activate(object, false, false); }
};

TEST(PathEditActions, EachActionIsOneDocumentStepThatUndoesExactly) {
    using Check = std::function<void(PathActionsHost&)>;
    struct Case {
        const char* name;
        std::function<void(PathActionsHost&)> select;
        std::function<Pinsel::Aid*()> make;
        Check after;
    };
    auto anchors = [](UnitBez* s, TmpPoint p0, TmpPoint p3) {
        EXPECT_NEAR(s->pts[0]->position().x, p0.x, 1e-4);
        EXPECT_NEAR(s->pts[0]->position().y, p0.y, 1e-4);
        EXPECT_NEAR(s->pts[3]->position().x, p3.x, 1e-4);
        EXPECT_NEAR(s->pts[3]->position().y, p3.y, 1e-4);
    };
    auto selectA = [](PathActionsHost& h) { h.select(h.a); };
    const float quarter = std::numbers::pi_v<float> / 2;
    // Transforms turn A about the centre of its points' box, (5.5, 2.5): the box's corners count
    // as inclusive pixel edges. B is not selected and stays.
    const Case cases[] = {
        {"select all", [](PathActionsHost&) {},
         [] { return new Pinsel::AidSelectionAll(nullptr, 0, false); },
         [](PathActionsHost& h) {
             ASSERT_EQ(h.path.active.count, 2);
             EXPECT_EQ(h.path.active[0], h.a);
             EXPECT_EQ(h.path.active[1], h.b);
         }},
        {"deselect", selectA, [] { return new Pinsel::AidSelectionOff(nullptr, 0, false); },
         [](PathActionsHost& h) {
             EXPECT_EQ(h.path.active.count, 0);
             ASSERT_GT(h.root.selectionChannels.count, 0);
             EXPECT_EQ(h.root.plane(0)->getPixel({3, 3}), 0xFFFF) << "the pixel selection stays";
         }},
        {"mirror left-right", selectA,
         [] { return new Pinsel::AidModifyRev(nullptr, true, false); },
         [&](PathActionsHost& h) {
             anchors(h.a, {11, 0}, {1, 4});
         }},
        {"mirror top-bottom", selectA,
         [] { return new Pinsel::AidModifyRev(nullptr, false, true); },
         [&](PathActionsHost& h) {
             anchors(h.a, {0, 5}, {10, 1});
         }},
        {"rotate a quarter", selectA,
         [quarter] { return new Pinsel::AidModifyRot(nullptr, quarter); },
         // a positive angle turns counter-clockwise on screen (y grows downwards)
         [&](PathActionsHost& h) {
             anchors(h.a, {3, 8}, {7, -2});
         }},
        {"scale", selectA, [] { return new Pinsel::AidModifyScale(nullptr, 2.0f, 0.5f); },
         [&](PathActionsHost& h) {
             anchors(h.a, {-5.5f, 1.25f}, {14.5f, 3.25f});
         }},
        {"connect straight",
         [](PathActionsHost& h) {
             h.select(h.a->pts[3]);
             h.select(h.b->pts[0]);
         },
         [] { return new Pinsel::AidPathConnect(nullptr, false); },
         [](PathActionsHost& h) {
             ASSERT_NE(h.a->chainNext, nullptr);
             EXPECT_EQ(h.a->chainNext, h.b->chainPrev);
             EXPECT_EQ(segmentsOf(h.path).size(), 3u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathActionsHost h;
        // A pixel selection, held by the test: path edits must not reach it.
        JQ::FBitmap8Bit channel(64, 64, 0);
        channel.setPixel({3, 3}, 0xFFFF, false);
        h.root.selectionChannels.add(&channel);
        c.select(h);
        const std::string before = dump(h.path);
        h.engine->runAid(c.make(), 0);
        ASSERT_NE(h.engine->keptList, nullptr) << "one document step";
        ASSERT_EQ(h.engine->keptList->Array<JQ::FBitmap::UndoBase*>::count, 1);
        c.after(h);
        if (c.name != std::string("connect straight") && c.name != std::string("select all")) {
            EXPECT_EQ(h.b->pts[0]->position(), (TmpPoint{20, 0}));
            EXPECT_EQ(h.b->pts[3]->position(), (TmpPoint{30, 0}));
        }
        const std::string after = dump(h.path);
        EXPECT_NE(after, before);
        h.engine->keptList->apply(true);
        EXPECT_EQ(dump(h.path), before) << "undo";
        h.engine->keptList->apply(true);
        EXPECT_EQ(dump(h.path), after) << "redo";
        EXPECT_EQ(h.engine->pendingAid(), nullptr) << "the action finished at once";
        h.root.selectionChannels[0] = nullptr;
    }
}

TEST(PathEditActions, ActionsWithNothingToChangeLeaveNoStep) {
    // Nothing selected: no ends to connect; the transforms move no point.
    PathActionsHost h;
    const std::string before = dump(h.path);
    h.engine->runAid(new Pinsel::AidPathConnect(nullptr, true), 0);
    h.engine->runAid(new Pinsel::AidModifyScale(nullptr, 2.0f, 2.0f), 0);
    EXPECT_EQ(dump(h.path), before);
    EXPECT_EQ(h.engine->keptList, nullptr);
    // Without an active path the drafter takes nothing.
    PathActionsHost bare(false);
    bare.engine->runAid(new Pinsel::AidSelectionAll(nullptr, 0, false), 0);
    EXPECT_EQ(bare.engine->keptList, nullptr);
}

// The scale action applied again and again (a factor of 1000 passes the range a file keeps in
// two steps, one of 1e30 at once) leaves a path whose record reads back, every point in range.
TEST(PathEditActions, ScalingAgainAndAgainKeepsThePathWritableAndReadable) {
    JQ::FStroke::installPathRecordReader();
    for (const float factor : {1000.0f, 1e30f, -1e30f}) {
        PathActionsHost h;
        h.engine->runAid(new Pinsel::AidSelectionAll(nullptr, 0, false), 0);
        for (int i = 0; i < 4; ++i)
            h.engine->runAid(new Pinsel::AidModifyScale(nullptr, factor, factor), 0);
        for (Base* o : listOf(h.path)) {
            if (!o->isPt()) continue;
            const TmpPoint p = static_cast<Pt*>(o)->position();
            EXPECT_TRUE(std::fabs(p.x) <= 1e6f && std::fabs(p.y) <= 1e6f)
                << factor << ": " << p.x << ", " << p.y;
        }
        std::unique_ptr<Basis> back;
        ASSERT_NO_THROW(back.reset(h.path.clone())) << factor;
        ASSERT_NE(back, nullptr) << factor << ": the record written reads back";
        EXPECT_EQ(segmentPointsOf(*back), segmentPointsOf(h.path)) << factor;
    }
}

TEST(PathEditActions, AvailabilityReadsThePathSelection) {
    struct Case {
        const char* name;
        std::function<void(PathActionsHost&)> select;
        bool selectAll, deselect, clear, cut, copy, duplicate;
    };
    const Case cases[] = {
        {"nothing selected", [](PathActionsHost&) {}, true, false, false, false, false, false},
        // one anchor: clear and cut remove it, but no segment is there to copy
        {"one anchor", [](PathActionsHost& h) { h.select(h.a->pts[0]); }, true, true, true, true,
         false, false},
        // both anchors select the segment through them
        {"both anchors",
         [](PathActionsHost& h) {
             h.select(h.a->pts[0]);
             h.select(h.a->pts[3]);
         },
         true, true, true, true, true, true},
        // a segment without points: copy and duplicate take it; clear and cut ask for points
        {"a segment", [](PathActionsHost& h) { h.select(h.a); }, true, true, false, false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathActionsHost h;
        c.select(h);
        Pinsel::Engine& e = *h.engine;
        EXPECT_EQ(Pinsel::canSelectAll(e), c.selectAll);
        EXPECT_EQ(Pinsel::canSelectionOpOrPath(e), c.deselect);
        EXPECT_EQ(Pinsel::canClear(e), c.clear);
        EXPECT_EQ(Pinsel::canCut(e), c.cut);
        EXPECT_EQ(Pinsel::canCopy(e), c.copy);
        EXPECT_EQ(Pinsel::canDuplicate(e), c.duplicate);
    }
    PathActionsHost empty(false);
    EXPECT_FALSE(Pinsel::canSelectAll(*empty.engine)) << "no active path";
    Basis none;
    empty.drafter->setActivePath(&none);
    EXPECT_FALSE(Pinsel::canSelectAll(*empty.engine)) << "a path without segments";
    empty.drafter->setActivePath(nullptr);

    PathActionsHost h;
    EXPECT_FALSE(Pinsel::canPaste(*h.engine, true));
    h.select(h.a);
    h.engine->copy(nullptr, nullptr);
    EXPECT_TRUE(Pinsel::canPaste(*h.engine, true)) << "the path clipboard, no target needed";
}

}  // namespace
