/*
 * Turns a polyline into one coverage mask and hands it to the compositor in a single call.
 * strokePolyline first makes a trial tip at the origin, then either fills a thin band around the
 * line or stamps tips on chosen vertices of a plane sized from that trial tip. Both ways yield a
 * plane whose offset places it on the target, and the returned bounds are read back from it.
 */
#include "engine/pinsel/pen/stroke_polyline.h"

#include <cmath>
#include <memory>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/forms/outline_polyline.h"
#include "engine/tree/scans/merge_coverage.h"
#include "engine/tree/scans/polygon_fill.h"

namespace JQ::Pinsel {

namespace {

// Accumulated length after which the fine-spaced walk stamps the next vertex.
constexpr float kStrokeFineStep = 0.9f;
// Moves the one-pixel outline onto the pixel centres.
constexpr float kStrokePixelCentre = 0.501f;

int32_t strokeTrunc(float v) {
    return static_cast<int32_t>(v);
}

float strokeLength(const TmpPoint& a, const TmpPoint& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

std::unique_ptr<FBitmap16Bit> onePixelBand(const TmpPolygon& line, float size, int32_t margin) {
    TmpPolygon shifted(line.closed);
    for (int32_t i = 0; i < line.count; ++i)
        shifted.add({line[i].x + kStrokePixelCentre, line[i].y + kStrokePixelCentre});
    TmpPolyPolygon outline;
    outlinePolyline(outline, shifted, size, size);
    FRectF b;
    outline.bounds(b);
    if (!b.valid()) return nullptr;
    // The band moves to the plane's own origin for filling; setOffset below restores the
    // whole-pixel part of that shift.
    outline.offset({-b.x0, -b.y0});
    const auto grown = static_cast<float>(margin);
    auto cover = std::make_unique<FBitmap16Bit>(strokeTrunc(std::fabs(b.x1 - b.x0) + grown),
                                                strokeTrunc(std::fabs(b.y1 - b.y0) + grown), 1);
    for (int32_t i = 0; i < outline.count; ++i)
        fillPolygon(*cover, outline[i], PixVec(uint16_t{0xFFFF}), 0, false, 0);
    cover->setOffset({strokeTrunc(b.x0), strokeTrunc(b.y0)}, false);
    return cover;
}

std::unique_ptr<FBitmap16Bit> stampPlane(const FRectF& bounds, const FBitmap& tip,
                                         IntPoint& origin) {
    auto cover = std::make_unique<FBitmap16Bit>(
        strokeTrunc(std::fabs(bounds.x1 - bounds.x0) + static_cast<float>(tip.width) + 5),
        strokeTrunc(std::fabs(bounds.y1 - bounds.y0) + static_cast<float>(tip.height) + 5), 1);
    // tip.offset must be measured from the stamped point, so strokePolyline makes the trial tip at
    // (0, 0). With x from 10 to 20 and a tip 7 wide at offset -3, the plane starts at 5 and is 22
    // wide.
    origin = {strokeTrunc(bounds.x0) + tip.offset.x - 2, strokeTrunc(bounds.y0) + tip.offset.y - 2};
    cover->setOffset(origin, false);
    return cover;
}

void stampTip(DocImageState* doc, Engine& engine, const TmpPoint& p, FormBasePenDabs& form,
              FBitmap& coverage, IntPoint origin) {
    FBitmap* tip = nullptr;
    uint16_t used = 0;
    form.dabBitmap(doc, engine, p, tip, used, 65535, 0, 0.0f, 0);
    if (!tip) return;
    const IntPoint at = tip->offset;
    // The merge needs plane coordinates, so the form's tip is shifted for that one call and then
    // put back.
    tip->offset = {at.x - origin.x, at.y - origin.y};
    mergeCoverage(coverage, *tip, false, nullptr, 0xFFFF);
    tip->offset = at;
}

FRectF strokePolyline(DocImageState* doc, Engine& engine, const TmpPolygon& line, Compose& compose,
                      FormBase* base) {
    auto* form = formCast<FormBasePenDabs>(base);
    const int32_t n = line.count;
    if (!form || n == 0) return {};
    FBitmap* tip = nullptr;
    uint16_t used = 0;
    // Without a tip nothing is painted, and this holds for one-pixel pens too.
    form->dabBitmap(doc, engine, {0, 0}, tip, used, 65535, 0, 0.0f, 0);
    if (!tip) return {};
    std::unique_ptr<FBitmap16Bit> cover;
    float size = 0;
    if (form->sizeFor(size, 65535) && size <= 1.0f) {
        cover = onePixelBand(line, size, 5);
        if (!cover) return {};
    } else {
        IntPoint origin;
        cover = stampPlane(line.bounds(), *tip, origin);
        const auto stamp = [&](const TmpPoint& p) {
            stampTip(doc, engine, p, *form, *cover, origin);
        };
        const float r = form->spacing(65535);
        if (r <= 1.0f) {
            stamp(line[0]);
            float run = 0;
            for (int32_t i = 1; i < n; ++i) {
                // Length carries over skipped vertices: with vertices 0.5 apart, run reaches 0.5,
                // then 1.0, so every second one is stamped.
                run += strokeLength(line[i - 1], line[i]);
                if (run >= kStrokeFineStep) {
                    stamp(line[i]);
                    run = 0;
                }
            }
        } else {
            float total = 0;
            for (int32_t i = 1; i < n; ++i) total += strokeLength(line[i - 1], line[i]);
            if (line.closed && n > 1) total += strokeLength(line[n - 1], line[0]);
            // Rounds to the nearest whole number of steps and fits the step to it: length 10 at
            // spacing 4 gives 3 steps of about 3.33. A line shorter than half the spacing gives 0
            // and gets just the stamp on its last point.
            const int32_t m = strokeTrunc((total + r * 0.5f) / r);
            if (m > 0) {
                const float step = total / static_cast<float>(m);
                stamp(line[0]);
                int32_t i = 1;
                float run = 0;
                for (int32_t z = 1; z < m && i < n; ++z) {
                    // Each dab lands on the first vertex at or past z x step.
                    while (i < n) {
                        // run counts from the first vertex and is not reset, so a dab that lands
                        // late does not push the later thresholds back.
                        run += strokeLength(line[i - 1], line[i]);
                        ++i;
                        if (run >= static_cast<float>(z) * step) {
                            stamp(line[i - 1]);
                            break;
                        }
                    }
                }
            }
        }
        // Closes both walks: m steps take the first vertex, up to m - 1 dabs in the loop, and this
        // one.
        stamp(line[n - 1]);
    }
    compose.apply(doc, engine, cover.get(), nullptr, 0, 0);
    BoundRect bounds;
    cover->getBounds(bounds);
    // Shifts the plane's own bounds by its offset, back into the coordinates of the line.
    bounds.offset(cover->offset);
    FRectF out;
    if (bounds.valid()) {
        out.set({static_cast<float>(bounds.left), static_cast<float>(bounds.top)},
                {static_cast<float>(bounds.right), static_cast<float>(bounds.bottom)}, true);
    }
    return out;
}

}  // namespace JQ::Pinsel
