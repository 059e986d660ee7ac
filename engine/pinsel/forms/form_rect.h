#pragma once
// Rectangle forms: a rectangle with optional rounded corners, and its frame (the rectangle minus
// the rectangle shrunk by the line width; the even-odd fill leaves the inside open).

#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

// Appends the quarter circle from angle start (0 straight above the centre, growing towards the
// left) up to, but short of, start + pi/2; as many points as a whole circle of that radius
// would get, divided by four; nothing for a radius below 5/8.
void appendArc(Array<TmpPoint>& points, const TmpPoint& centre, float radius, float start);

class FormRect : public FormBaseDrag {
  public:
    float cornerRadius = 0;  // pixels; 0 for square corners

    explicit FormRect(float radius = 0) : cornerRadius(radius) {}

    void outline(Engine& engine, const FRectF& r, TmpPolyPolygon& out) override;
    // The outline of p0-p1 with the far corner pulled in by 0.0001 unless the points coincide.
    void feedback(Engine& engine, const TmpPoint& p0, const TmpPoint& p1,
                  Array<GStroke*>& out) override;
    bool allowsAxes() override { return false; }

    // The closed outline of r (corners ordered) with rounded corners of the radius, limited to
    // half the shorter side (plus a half pixel); square below 1.
    static void rectOutline(const FRectF& r, float radius, TmpPolyPolygon& out);
};

class FormRectLine : public FormRect {
  public:
    float lineWidth = 10.0f;

    using FormRect::FormRect;
    // The outer rectangle, then the inner one when something of it is left; the inner corner
    // radius shrinks by the width.
    void outline(Engine& engine, const FRectF& r, TmpPolyPolygon& out) override;
};

}  // namespace JQ::Pinsel
