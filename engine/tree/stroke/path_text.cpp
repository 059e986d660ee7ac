/*
 * Redraws text along a node's path inside the area that path edits have changed. syncStroke takes
 * that area from the path view, clears it in the node, and for each text unit meeting it flattens
 * the Bezier chain into a polyline measured by length. TextLayout then walks the text items in
 * order, places glyph outlines by distance along the polyline in a coverage plane shared by the
 * units, and composites that plane run by run. ensureStroke needs an installed path maker, and
 * installPathText makes syncStroke reachable through the node services.
 */
#include "engine/tree/stroke/path_text.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/scans/polygon_fill.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

namespace JQ {

namespace {

// "ＭＳ 明朝" in CP932; the platform's font substitution maps it to an installed face. A
// leading '@' asks for the vertical form.
constexpr const char* kDefaultFace = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9";
constexpr float kDefaultSize = 100.0f;
constexpr uint16_t kFullCover = 0xFFFF;

bool isVertical(int32_t direction) {
    return direction >= 3 && direction <= 5;
}

// A polyline with the running length at each point.
struct Polyline {
    std::vector<TmpPoint> points;
    std::vector<double> lengths;  // lengths[i]: distance from the start to points[i]

    double total() const { return lengths.empty() ? 0.0 : lengths.back(); }

    // Must run again whenever points change, since the lookups below index both vectors alike.
    void measure() {
        lengths.assign(points.size(), 0.0);
        for (size_t i = 1; i < points.size(); ++i) {
            const double dx = points[i].x - points[i - 1].x;
            const double dy = points[i].y - points[i - 1].y;
            lengths[i] = lengths[i - 1] + std::sqrt(dx * dx + dy * dy);
        }
    }

    // The segment that holds the distance: before the start the first, past the end the last.
    size_t segmentAt(double distance) const {
        // Starts at 1 so that k - 1 is valid; at least two points are required. With lengths 0,
        // 10, 30, a distance of 10 gives segment 1, and 10.5 or 40 gives segment 2.
        size_t k = 1;
        while (k + 1 < points.size() && lengths[k] < distance) ++k;
        return k;
    }

    TmpPoint pointAt(double distance) const {
        const size_t k = segmentAt(distance);
        const TmpPoint& a = points[k - 1];
        const TmpPoint& b = points[k];
        const double span = lengths[k] - lengths[k - 1];
        // Not limited to 0..1, so text beyond an end runs on straight: with lengths 0, 10, 30,
        // distance 40 gives t = 1.5 on the last segment. A segment of no length yields its start
        // point.
        const double t = span > 0 ? (distance - lengths[k - 1]) / span : 0.0;
        return {static_cast<float>(a.x + (b.x - a.x) * t),
                static_cast<float>(a.y + (b.y - a.y) * t)};
    }

    // Sine and cosine of the direction of the segment that holds the distance.
    void directionAt(double distance, double& sine, double& cosine) const {
        const size_t k = segmentAt(distance);
        const double dx = points[k].x - points[k - 1].x;
        const double dy = points[k].y - points[k - 1].y;
        const double len = std::sqrt(dx * dx + dy * dy);
        // A segment of no length counts as horizontal, which avoids dividing by zero.
        sine = len > 0 ? dy / len : 0.0;
        cosine = len > 0 ? dx / len : 1.0;
    }
};

// The unit's Bezier chain flattened into one polyline; a closed unit returns to its start.
Polyline flatten(const TmpPolygon& controls) {
    Polyline line;
    TmpPolygon out;
    // Consecutive segments share an end point, so 7 control points make 2 segments; points left
    // over after the last full segment are ignored.
    const int32_t segments = (controls.count - 1) / 3;
    for (int32_t k = 0; k < segments; ++k) {
        const TmpPoint* s = controls.data + 3 * k;
        out.add(s[0]);
        subdivideBezier(std::span<const TmpPoint, 4>(s, 4), out, 1.0f, 16, 16);
    }
    if (segments > 0) {
        out.add(controls.data[3 * segments]);
        // The closing piece is a straight line, and it adds to the length the text is aligned on.
        if (controls.closed) out.add(controls.data[0]);
    }
    line.points.assign(out.begin(), out.end());
    line.measure();
    return line;
}

FRectF unitArea(const FStroke::UnitEntry& unit) {
    FRectF area;
    // A unit with text is judged by the text's bounds, not by its polygons.
    if (unit.text) return unit.text->bounds();
    unit.polygons.bounds(area);
    return area;
}

bool overlaps(const FRectF& a, const FRectF& b) {
    FRectF p, q;
    p.assign(a, true);
    q.assign(b, true);
    // Areas that only touch at an edge count as overlapping; an invalid area overlaps nothing.
    return p.valid() && q.valid() && p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1;
}

// Lays one unit's text along its polyline into the coverage plane, compositing each run into
// the node in its colour.
class TextLayout {
  public:
    TextLayout(FBitmap& node, FBitmap& cover, const FStroke::AttrString& text, Polyline line)
        : node_(node), cover_(cover), text_(text), line_(std::move(line)) {}

    void run() {
        // Keeps segmentAt within its precondition; a line of two points or fewer gets no text.
        if (line_.points.size() <= 2) return;
        const int32_t alignment = text_.alignment();
        face_ = isVertical(text_.direction()) ? std::string("@") + kDefaultFace : kDefaultFace;
        float width = 0, bare = 0;
        int32_t glyphs = 0;
        text_.measure(width, glyphs, bare);
        const double length = line_.total();
        // With a length of 300 and a width of 200, centred text starts at 50 and end-aligned text
        // at 100. Alignment 3 spreads the glyphs instead: 5 of them get (300 - 200) / 4 = 25
        // between neighbours. A single glyph is centred, as there is no gap to divide by. Text
        // wider than the line starts at a negative distance when centred or end-aligned.
        if (alignment == 1 || (alignment == 3 && glyphs < 2)) distance_ = (length - width) * 0.5;
        if (alignment == 2) distance_ = length - width;
        if (alignment == 3 && glyphs >= 2)
            spacing_ = static_cast<float>((length - width) / (glyphs - 1));
        // Items act as state changes for the characters that follow them, so their order matters.
        for (const FStroke::TextItem& item : text_.items()) take(item, alignment);
    }

  private:
    void take(const FStroke::TextItem& item, int32_t alignment) {
        switch (item.kind) {
            case FStroke::TextItem::faceName:
                // A vertical text draws every face in its vertical form, as it was measured.
                face_ = std::string(isVertical(text_.direction()) ? "@" : "") +
                        (item.face ? item.face : "");
                // The font is only marked here and created by the next run, so several changes in
                // a row cost one creation.
                fontStale_ = true;
                break;
            case FStroke::TextItem::size:
                size_ = item.number;
                fontStale_ = true;
                break;
            case FStroke::TextItem::fontValue:
                fontValue_ = item.value;
                fontStale_ = true;
                break;
            case FStroke::TextItem::fontFlag:
                fontFlag_ = item.value;
                fontStale_ = true;
                break;
            case FStroke::TextItem::spacing:
                // Spread text keeps the spacing computed in run; an item's own value would break
                // the fit.
                if (alignment != 3) spacing_ = item.number;
                break;
            case FStroke::TextItem::colour:
                if (item.colourKind != 0) break;
                if (item.red == colour_.red && item.green == colour_.green &&
                    item.blue == colour_.blue)
                    break;
                if (filled_) compositeCover();
                colour_ = FColor16{item.red, item.green, item.blue, 0xFFFF};
                clearCover();
                break;
            case FStroke::TextItem::characters:
                layRun(item.codes, alignment);
                // The plane holds coverage without colour, so a run is composited before a later
                // item can change the colour, then cleared so that the next run does not paint
                // these glyphs again.
                compositeCover();
                clearCover();
                break;
        }
    }

    void layRun(const uint16_t* codes, int32_t alignment) {
        if (!codes) return;
        if (fontStale_) {
            // The size loses its fraction here: 12.7 asks for 12.
            JQGlobal::createFont(face_.c_str(), static_cast<int32_t>(size_), fontFlag_ != 0,
                                 fontValue_);
            fontStale_ = false;
        }
        for (const uint16_t* c = codes; *c != 0; ++c) {
            TmpPolyPolygon outline;
            float advance = 0;
            JQGlobal::glyphOutline(*c, outline, &advance);
            const TmpPoint origin = line_.pointAt(distance_);
            double sine = 0, cosine = 1;
            // The glyph starts at distance_ but takes its direction from the middle of its
            // advance, so on a bend it follows the part of the line it covers.
            line_.directionAt(distance_ + advance * 0.5, sine, cosine);
            for (TmpPolygon& p : outline) {
                // The turn is about the outline's own origin, so it has to come before the move
                // onto the path.
                p.rotate(-sine, cosine);
                p.offset(origin);
            }
            fillPolyPolygon(cover_, outline, PixVec(kFullCover), 0, false, 0);
            filled_ = true;
            float step = spacing_;
            // Negative spacing is held to 80 percent of the advance: with an advance of 50, a
            // spacing of -60 becomes -40 and the next glyph starts 10 further on. Spread text is
            // exempt, as its spacing must add up to the line length.
            if (alignment != 3 && step < 0) step = std::max(step, -0.8f * advance);
            distance_ += advance + step;
        }
    }

    void compositeCover() {
        FBitmapSimpleColor source(colour_);
        // The coverage plane acts as the stencil through which the solid colour reaches the node.
        FBitmap* stencils[] = {&cover_};
        transferFrom(node_, kBlendNormal, source, stencils, true, true, 0, nullptr);
        filled_ = false;
    }

    void clearCover() { cover_.fill(PixVec(0), 0); }

    FBitmap& node_;
    FBitmap& cover_;
    const FStroke::AttrString& text_;
    Polyline line_;
    std::string face_;
    float size_ = kDefaultSize;
    int32_t fontValue_ = 1;
    int32_t fontFlag_ = 0;
    bool fontStale_ = true;
    float spacing_ = 0;
    double distance_ = 0;
    FColor16 colour_{0, 0, 0, 0xFFFF};
    bool filled_ = false;
};

void clearArea(FBitmap& node, const BoundRect& r) {
    FColorList& channels = node.getChannelColors();
    PixVec zero;
    for (int32_t i = 0; i < channels.size(); ++i) zero.add(0);
    // Both edges belong to the rectangle: left 3 and right 7 make 5 samples.
    const int32_t length = r.right - r.left + 1;
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        node.fillRowChecked({r.left, y}, length, zero, true);
        // Opacity is cleared with the colour only where that plane is visible and editable.
        FBitmap* opacity = node.opequePlane;
        if (opacity && opacity->visible && opacity->editable)
            opacity->fillRowChecked({r.left, y}, length, PixVec(0), true);
    }
}

}  // namespace

PathTextServices& pathTextServices() {
    static PathTextServices services;
    return services;
}

void ensureStroke(FBitmap& node) {
    if (node.path) return;
    if (!pathTextServices().newEmptyPath) throw errNoTileBuffer;
    std::unique_ptr<FStroke::Basis> path(pathTextServices().newEmptyPath());
    // The path stays in the unique_ptr until the view exists, so a failure while building the view
    // frees it.
    node.pathView = new FBitmap::StrokeViewTmp(path.get(), &node);
    node.path = path.release();
    node.path->setEditable(node.editable != 0);
}

void syncStroke(FBitmap& node) {
    if (!node.pathView) return;
    FRectF dirty;
    node.pathView->takeDirtyBounds(dirty, nullptr);
    // Without a valid changed area the node's pixels are left as they are.
    if (!dirty.valid() || !node.path) return;
    FRectF grown;
    grown.assign(dirty, true);
    const BoundRect r =
        pixelRectOf(FRectF{grown.x0 - 1, grown.y0 - 1, grown.x1 + 1, grown.y1 + 1, 1});
    // The text is composited over what is there, so the former glyphs have to go first.
    clearArea(node, r);

    const IntPoint corner{r.left, r.top};
    std::unique_ptr<FBitmap> cover(
        FBitmap::createPlane(r.right - r.left + 1, r.bottom - r.top + 1, 1, 16, nullptr));
    // The plane covers only the changed rectangle; its offset puts it back at that place in the
    // node.
    cover->offset = corner;
    cover->fill(PixVec(0), 0);

    std::vector<FStroke::UnitEntry> units;
    node.path->collectUnits(units);
    const TmpPoint shift{-static_cast<float>(corner.x), -static_cast<float>(corner.y)};
    for (FStroke::UnitEntry& unit : units) {
        if (!overlaps(unitArea(unit), dirty)) continue;
        if (!unit.text || unit.text->kind() != FStroke::AttrString::kTextKind) continue;
        // Moves the path into the coverage plane's coordinates: with the corner at (100, 40), a
        // point at (130, 60) becomes (30, 20).
        unit.controlPoints.offset(shift);
        // The whole text is laid out even if only part of it meets the area, since a glyph's place
        // depends on the advances before it.
        TextLayout(node, *cover, *unit.text, flatten(unit.controlPoints)).run();
    }
    node.invalidate(r, true);
}

void installPathText() {
    FBitmap::services().syncStroke = &syncStroke;
}

}  // namespace JQ
