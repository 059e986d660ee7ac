// The option box's connect and re-edit buttons in the panel's engine: the join asks only when two
// open ends are selected in path mode, Cancel joins nothing, the answer picks straight or curve;
// re-edit hands the selected chain's text to the engine's text dialog.

#include <gtest/gtest.h>

#include <optional>

#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"
#include "engine/stroke/drafter/drafter_fixture.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/panel/window/option_box_hooks.h"

// A named namespace: its using-directives stay out of the files built with it in one batch.
namespace path_command_hooks_test {

using namespace drafter_test;
namespace Pinsel = JQ::Pinsel;

// A tool whose path command puts the engine in path mode.
class HookPathTool : public Pinsel::Cmd {
  public:
    JQ::FStroke::Cmd* pathCommand() override { return &command; }
    JQ::FStroke::Cmd command;
};

// An engine that answers the text dialog from the test.
class HookTextEngine : public Pinsel::Engine {
  public:
    using Pinsel::Engine::Engine;
    bool editTextAttributes(void* record) override {
        ++asked;
        auto& list = *static_cast<Array<Attr*>*>(record);
        seen = list.count;
        if (!replacement) return false;
        list[0] = replacement;
        return true;
    }
    int asked = 0;
    int32_t seen = 0;
    Attr* replacement = nullptr;
};

// Two separate straight segments, A (0,0)-(10,0) and B (20,0)-(30,0), in a path drafter.
struct HookHost {
    HookPathTool tool;
    Basis path;
    JQ::FBitmapRoot root{64, 64};
    std::unique_ptr<HookTextEngine> engine;
    Pinsel::PathDrafter* drafter = nullptr;
    UnitBez* a = nullptr;
    UnitBez* b = nullptr;

    explicit HookHost(bool pathMode = true) {
        Pinsel::installPathDrafter();
        engine = std::make_unique<HookTextEngine>(nullptr, pathMode ? &tool : nullptr);
        Pinsel::installDrafterMaker(nullptr);
        engine->documentRoot = &root;
        drafter = dynamic_cast<Pinsel::PathDrafter*>(engine->drafter.get());
        a = addLine(path, {0, 0}, {10, 0});
        b = addLine(path, {20, 0}, {30, 0});
        if (drafter) drafter->setActivePath(&path);
    }
    void select(Base* object) { delete path.activate(object, false, false); }
    void selectEnds() {
        select(a->pts[3]);
        select(b->pts[0]);
    }
};

TEST(PathCommandHooks, ConnectAsksOnlyWhenTheJoinCanRunAndFollowsTheAnswer) {
    enum class Setup { twoEnds, nothingSelected, textTarget, notPathMode };
    const struct {
        Setup setup;
        std::optional<int32_t> answer;
        bool asks;
        bool joins;
        const char* why;
    } cases[] = {
        {Setup::twoEnds, 0, true, true, "straight"},
        {Setup::twoEnds, 1, true, true, "curve"},
        {Setup::twoEnds, std::nullopt, true, false, "cancel joins nothing"},
        {Setup::nothingSelected, 0, false, false, "no ends selected: no question"},
        {Setup::textTarget, 0, false, false, "a text layer as target"},
        {Setup::notPathMode, 0, false, false, "the engine does not edit paths"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        HookHost h(c.setup != Setup::notPathMode);
        JQ::FBitmapRGB layer(8, 8, 0, 8, true);
        Basis layerPath;
        if (c.setup == Setup::textTarget) {
            layer.path = &layerPath;
            h.engine->target = &layer;
        }
        if (c.setup != Setup::nothingSelected && h.drafter) h.selectEnds();
        const std::string before = dump(h.path);
        int asked = 0;
        const bool ran = panelConnectPaths(h.engine.get(), [&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        EXPECT_EQ(ran, c.joins);
        if (c.joins) {
            ASSERT_NE(h.a->chainNext, nullptr);
            EXPECT_EQ(h.a->chainNext, h.b->chainPrev) << "a bridge joins A's end to B's start";
            auto* bridge = static_cast<UnitBez*>(h.a->chainNext);
            // A straight bridge keeps its handles on its ends; a curve pulls them off.
            const bool straight = bridge->pts[1]->position() == bridge->pts[0]->position() &&
                                  bridge->pts[2]->position() == bridge->pts[3]->position();
            EXPECT_EQ(straight, *c.answer == 0);
        } else {
            EXPECT_EQ(dump(h.path), before);
        }
        layer.path = nullptr;
    }
    EXPECT_FALSE(panelConnectPaths(nullptr, [] { return std::optional<int32_t>(0); }));
}

TEST(PathCommandHooks, ReEditHandsTheSelectedTextToTheTextDialog) {
    HookHost h;
    ASSERT_NE(h.drafter, nullptr);
    auto* old = new WidthText(5);
    h.path.insert(old);
    h.a->setAttr(old, 0);
    h.select(h.a);
    h.engine->replacement = new WidthText(30);
    ASSERT_TRUE(panelReEditText(h.engine.get()));
    EXPECT_EQ(h.engine->asked, 1);
    EXPECT_EQ(h.engine->seen, 1) << "the one text of the selected chain";
    EXPECT_EQ(h.a->attrs[0], h.engine->replacement);
    // Nothing selected: no question.
    HookHost bare;
    EXPECT_TRUE(panelReEditText(bare.engine.get()));
    EXPECT_EQ(bare.engine->asked, 0);
    EXPECT_FALSE(panelReEditText(nullptr));
}

}  // namespace path_command_hooks_test
