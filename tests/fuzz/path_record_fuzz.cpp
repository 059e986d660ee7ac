// Fuzz target of the path record reader (texts along paths included), over an archive that
// knows its length and one that hides it. Every input either reads, is dropped (a well-formed
// record with a point out of range gives null) or raises JQ::Err 100005; a path that reads is
// written again, walked, edited with undo and toggled back and forth, so that
// whatever links a record can make are exercised by the operations that follow them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/path_undo.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/glyph_line.h"
#include "engine/stroke/view/view_icon.h"
#include "tests/fuzz/hidden_length_arc.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;

class SinkArc : public ARCBase {
  public:
    int32_t write(const void*, int32_t n) override { return n; }
    int32_t read(void*, int32_t) override { throwError(errMalformed); }
};

// Texts along the path: measured, bounded along their chain, laid out and copied; then the
// path's thumbnail drawn to the end.
void exerciseTexts(Basis& path) {
    path.forEach([](Base* o) {
        const auto* text = dynamic_cast<const AttrStringBody*>(o);
        if (!text) return;
        Array<Base*> holders;
        text->collectHolders(holders);
        TmpPolyPolygon chain;
        if (holders.count > 0 && holders[0]->isUnit())
            chainPolyline(*static_cast<Unit*>(holders[0]), chain);
        (void)text->pathBounds(chain);
        GlyphLine line;
        text->buildGlyphs(line);
        line.measure();
        (void)line.indexAtX(line.totalAdvance() / 2);
        (void)text->items();
        std::unique_ptr<AttrStringBody> scaled = text->transformed(0.5f, 2.0f);
    });
    ViewIcon icon(&path, 32, 32, 640, 480);
    while (icon.render(5) != 0) {
    }
}

void exercise(Basis& path) {
    exerciseTexts(path);
    SinkArc sink;
    path.write(sink);
    path.markDirty();
    path.guidesDirty = 1;
    Array<Guide*> guides;
    path.rebuildGuides(guides, true);
    for (Guide* g : guides) delete g;
    Array<GStroke*> outlines;
    path.buildOutlines(outlines);
    for (GStroke* o : outlines) delete o;
    TmpPolyPolygon chains;
    path.chainPolylines(chains, -1);
    std::unique_ptr<Undo> move(
        path.transform(false, true, false, 2, 1, 0.5f, nullptr, nullptr, true, true));
    move->apply();
    path.forEach([](Base* o) {
        if (!o->isUnit()) return;
        auto* u = static_cast<Unit*>(o);
        (void)u->chainReaches(u->chainStart());
    });
    if (!path.emptyList() && path.next->kind() == kindUnitBez)
        std::unique_ptr<Undo>(static_cast<UnitBez*>(path.next)->reverseChain(true))->apply();
}

void readOne(ARCBase& arc) {
    try {
        std::unique_ptr<Basis> path = readPath(arc);
        if (!path) return;
        exercise(*path);
        if (!path->emptyList()) {
            std::unique_ptr<Undo> removal(path->removeCascade(path->prev, true, true));
            removal->apply();
            removal->apply();
        }
    } catch (Err e) {
        if (e != errMalformed) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    JQ::FStroke::installPathRecordReader();  // with the text reader
    JQ::MemArc known(static_cast<const void*>(data), static_cast<int32_t>(size));
    readOne(known);
    JQ::MemArc inner(static_cast<const void*>(data), static_cast<int32_t>(size));
    fuzz::HiddenLengthArc hidden(inner);
    readOne(hidden);
    return 0;
}
