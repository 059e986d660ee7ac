// The final rendering of the circular-arc gesture: every arc of the chain sampled at the pen's
// spacing, the samples stamped (or, for a one-pixel pen, their band filled) into one coverage
// and composited once.

#include <cmath>
#include <memory>
#include <utility>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/arc/ui_fan2.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/pen/stroke_polyline.h"

namespace JQ::Pinsel {

TmpPolygon UIFan2::samplePoints(Engine& engine, bool onePixel) {
    TmpPolygon points(0);
    engine.begin(static_cast<int32_t>(segments.size()), nullptr);
    for (size_t i = 0; i < segments.size(); ++i) {
        engine.step(1);
        firstSegment = i == 0;
        start = segments[i].start;
        end = segments[i].end;
        bulge = segments[i].bulge;
        computeArc();
        int32_t n = dabCount;
        int32_t w = 0;
        // A one-pixel band is filled, not stamped: sample every arc from its start point.
        if (onePixel && reversed) {
            std::swap(startAngle, endAngle);
            reversed = false;
        }
        if (continuous && !firstSegment) {
            // The point shared with the previous arc is sampled once.
            if (reversed)
                --n;
            else
                w = 1;
        }
        // An arc shorter than half the spacing has no dab interval: its samples sit at the start.
        const double per = dabCount > 0 ? 1.0 / dabCount : 0.0;
        for (int32_t e = w; e <= n; ++e) {
            const double f = e * per;
            if (arcValid) {
                const double t = startAngle + (endAngle - startAngle) * f;
                points.add({static_cast<float>(centre.x + radius * std::cos(t)),
                            static_cast<float>(centre.y + radius * std::sin(t))});
            } else {
                points.add({static_cast<float>(start.x + (end.x - start.x) * f),
                            static_cast<float>(start.y + (end.y - start.y) * f)});
            }
        }
    }
    engine.end();
    return points;
}

void UIFan2::renderSegments(DocImageState* doc, Engine& engine) {
    FormBase* form = engine.currentForm;
    Compose* compose = engine.currentCompose;
    auto* pen = formCast<FormBasePenDabs>(form);
    if (!pen || !compose) return;
    FBitmap* tip = nullptr;
    uint16_t used = 0;
    pen->dabBitmap(doc, engine, {0, 0}, tip, used, 65535, 0, 0.0f, 0);
    if (!tip) return;
    float size = 0;
    const bool onePixel = pen->sizeFor(size, 65535) && size <= 1.0f;

    const TmpPolygon points = samplePoints(engine, onePixel);
    if (points.count == 0) return;
    std::unique_ptr<FBitmap16Bit> cover;
    if (onePixel) {
        cover = onePixelBand(points, size, 1);
    } else {
        IntPoint origin;
        cover = stampPlane(points.bounds(), *tip, origin);
        for (int32_t i = 0; i < points.count; ++i)
            stampTip(doc, engine, points[i], *pen, *cover, origin);
    }
    if (!cover) return;
    engine.gestureStarted(doc, engine, compose);
    if (form->begin(doc, engine)) {
        if (compose->begin(doc, engine)) {
            compose->apply(doc, engine, cover.get(), nullptr, 0, 0);
            form->end(doc, engine);
            compose->end(doc, engine);
        } else {
            form->end(doc, engine);
        }
    }
    engine.gestureDone(doc, engine, compose);
}

}  // namespace JQ::Pinsel
