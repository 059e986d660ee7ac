// A handle drag of the direct selection tool on a path of 10,000 segments (1,000 chains of 10)
// with everything selected: per move the tool's own feedback, then what a view does for the
// move (rebuildGuides, diffGuides of the old guides against the new, buildOutlines).
#include <benchmark/benchmark.h>

#include "engine/stroke/commands/cmd_edit.h"
#include "engine/stroke/drafter/drafter.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_undo.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;

constexpr int kDragChains = 1000;
constexpr int kDragChainLength = 10;

void dragBuildPath(Basis& path) {
    for (int c = 0; c < kDragChains; ++c) {
        const float y = 60.0f * static_cast<float>(c);
        auto* start = new Pt({0, y});
        path.insert(start);
        UnitBez* prev = nullptr;
        for (int i = 0; i < kDragChainLength; ++i) {
            const float x = 30.0f * static_cast<float>(i);
            auto* c1 = new Pt({x + 10, y + 30});
            auto* c2 = new Pt({x + 20, y + 30});
            auto* end = new Pt({x + 30, y});
            for (Pt* p : {c1, c2, end}) path.insert(p);
            auto* s = new UnitBez(prev ? prev->pts[3] : start, c1, c2, end);
            path.insert(s);
            if (prev) {
                prev->chainNext = s;
                s->chainPrev = prev;
            }
            prev = s;
        }
    }
}

// The path with everything selected and the tool holding the first segment's first handle.
struct DragScene {
    Basis path;
    Drafter d;
    CmdEdit tool;
    const TmpPoint grip{10, 30};
    int step = 0;

    explicit DragScene(benchmark::State& state) {
        dragBuildPath(path);
        path.forEach([this](Base* o) {
            if (o->isUnit()) delete path.activate(o, false, false);
        });
        d.path = &path;
        d.command = &tool;
        d.refreshSelectionSets();
        path.rebuildGuides(path.guides, true);
        d.buttonDown(nullptr, grip);
        if (!tool.movingHandle) state.SkipWithError("the press did not grab a handle");
    }
    ~DragScene() {
        d.buttonUp(nullptr, grip);
        d.path = nullptr;
        d.command = nullptr;
    }
    void move() {
        ++step;
        d.mouseMove(nullptr,
                    {grip.x + static_cast<float>(step % 7), grip.y + static_cast<float>(step % 5)});
    }
};

// The tool's own part of a move: the handle, its tied handle and the feedback outlines.
void BM_HandleDragToolOnly(benchmark::State& state) {
    DragScene scene(state);
    for (auto _ : state) scene.move();
}
BENCHMARK(BM_HandleDragToolOnly);

void BM_HandleDragAllSelected(benchmark::State& state) {
    DragScene scene(state);
    Basis& path = scene.path;
    for (auto _ : state) {
        scene.move();
        Array<Guide*> old;
        for (Guide* g : path.guides) old.add(g->clone());
        path.rebuildGuides(path.guides, true);
        Array<FRectF> changed;
        diffGuides(old, path.guides, changed);
        Array<GStroke*> outlines;
        path.buildOutlines(outlines);
        benchmark::DoNotOptimize(changed.count);
        for (Guide* g : old) delete g;
        for (GStroke* o : outlines) delete o;
    }
}
BENCHMARK(BM_HandleDragAllSelected)->Unit(benchmark::kMillisecond);

}  // namespace
