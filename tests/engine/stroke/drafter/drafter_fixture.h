#pragma once
// A drafter as a test host: it keeps every committed undo step (to undo and redo them), the
// cursor shapes, pointer captures and readout kinds, and answers the text dialog from a
// function. Paths compare through their text dump.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/pinsel/info.h"
#include "engine/stroke/commands/cmd.h"
#include "engine/stroke/drafter/drafter.h"
#include "engine/stroke/path_dump.h"
#include "engine/stroke/path_fixture.h"
#include "engine/stroke/path_undo.h"

namespace drafter_test {

using namespace path_test;

class HostDrafter : public JQ::FStroke::Drafter {
  public:
    std::vector<std::unique_ptr<UndoAry>> steps;
    std::vector<int32_t> shapes;
    std::vector<int32_t> pointKinds;
    int captures = 0;
    int releases = 0;
    std::function<bool(Array<Attr*>&)> texts;

    // The steps go before the path: the path must outlive the drafter.
    explicit HostDrafter(Basis& active) { path = &active; }
    ~HostDrafter() override {
        steps.clear();
        path = nullptr;
    }

    void commitUndo(DocImageState*, UndoAry* list) override { steps.emplace_back(list); }
    void setCursorShape(int32_t shape) override { shapes.push_back(shape); }
    void capturePointer(DocImageState*) override { ++captures; }
    void releasePointer(DocImageState*) override { ++releases; }
    void setPointReadout(const TmpPoint&, int32_t kind) override { pointKinds.push_back(kind); }
    void setPointReadout(const TmpPoint&) override { pointKinds.push_back(4); }
    bool askTextAttributes(Array<Attr*>& list) override { return texts && texts(list); }

    void click(TmpPoint p) {
        buttonDown(nullptr, p);
        buttonUp(nullptr, p);
    }
    void drag(TmpPoint from, std::initializer_list<TmpPoint> through) {
        buttonDown(nullptr, from);
        TmpPoint last = from;
        for (const TmpPoint& p : through) {
            mouseMove(nullptr, p);
            last = p;
        }
        buttonUp(nullptr, last);
    }
    // Undoes the last committed step; redo applies it again.
    void undo() { steps.back()->apply(); }
    void redo() { steps.back()->apply(); }
};

// A text of a fixed width, one glyph.
class WidthText : public AttrString {
  public:
    explicit WidthText(float w) : width(w) {}
    int32_t measure(float& w, int32_t& glyphs, float& plain) const override {
        w = plain = width;
        glyphs = 1;
        return 1;
    }
    float width;
};

inline std::string dump(const Basis& path) {
    return JQ::FStroke::describePath(path);
}

// Runs an edit that must make exactly one undo step, then checks that undoing it gives the
// path before and redoing it the path after.
template <class Edit>
void expectOneExactStep(HostDrafter& d, Basis& path, Edit&& edit) {
    const std::string before = dump(path);
    const size_t steps = d.steps.size();
    edit();
    ASSERT_EQ(d.steps.size(), steps + 1) << "one undo step";
    const std::string after = dump(path);
    d.undo();
    EXPECT_EQ(dump(path), before) << "undo restores the path";
    d.redo();
    EXPECT_EQ(dump(path), after) << "redo restores the edit";
}

inline Pt* pointAt(const Basis& path, TmpPoint at) {
    Pt* found = nullptr;
    path.forEach([&](Base* o) {
        if (!found && o->isPt() && static_cast<Pt*>(o)->position() == at)
            found = static_cast<Pt*>(o);
    });
    return found;
}

inline std::vector<UnitBez*> segmentsOf(const Basis& path) {
    std::vector<UnitBez*> out;
    path.forEach([&](Base* o) {
        if (o->kind() == JQ::FStroke::kindUnitBez) out.push_back(static_cast<UnitBez*>(o));
    });
    return out;
}

// A closed chain of four straight sides around the square (x, y, x + size, y + size).
inline std::vector<UnitBez*> addSquare(Basis& path, float x, float y, float size) {
    UnitBez* a = addLine(path, {x, y}, {x + size, y});
    UnitBez* b = addLine(path, {x + size, y}, {x + size, y + size}, a);
    UnitBez* c = addLine(path, {x + size, y + size}, {x, y + size}, b);
    Pt* c0 = new Pt({x, y + size});
    Pt* c1 = new Pt({x, y});
    path.insert(c0);
    path.insert(c1);
    auto* d = new UnitBez(c->pts[3], c0, c1, a->pts[0]);
    path.insert(d);
    c->chainNext = d;
    d->chainPrev = c;
    d->chainNext = a;
    a->chainPrev = d;
    return {a, b, c, d};
}

}  // namespace drafter_test
