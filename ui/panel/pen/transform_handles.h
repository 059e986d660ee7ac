#pragma once
// The turn and squeeze handles over a soft tip preview: an ellipse of four cubic quarter arcs
// (13 points in 16.16 fixed point), the two axes, the arrow that turns the tip and the square
// that squeezes it. Positive angles turn counter-clockwise on the screen, as the tip pictures do.

#include <QPoint>
#include <array>
#include <cstdint>

class QImage;

struct TransformHandles {
    static constexpr int32_t kRadius = 25;
    static constexpr int32_t kDepth = 16;

    int32_t centreX = 0, centreY = 0;
    int32_t radius = kRadius;
    int32_t flatX = 0, flatY = 0;    // the flatness handle (the pointer while it is dragged)
    int32_t angleX = 0, angleY = 0;  // the pointer while the arrow is dragged
    int32_t major = kRadius;
    int32_t minor = 0;
    float angle = 0;
    std::array<QPoint, 13> ellipse{};  // 16.16 fixed point
    int32_t depth = kDepth;
    std::array<QPoint, 4> axes{};  // long axis ends, then short axis ends
    std::array<QPoint, 3> arrow{};

    // For a client of width x height showing a record of the flatness and angle.
    void setFromRecord(int width, int height, int32_t flatness, int32_t angle);
    // The minor semi-axis from the flatness handle, then the turned layout.
    void layout();
    // The flatness handle follows the pointer; only its distance from the centre counts.
    void dragFlatness(QPoint pointer);
    // The angle follows the pointer: in (0, 360], 90 straight above the centre.
    void dragAngle(QPoint pointer);

    // The square around the arrow's centroid, or around the first ellipse point.
    bool hitsAngle(QPoint p) const;
    bool hitsFlatness(QPoint p) const;
    // What a release stores: 0 to 100 in steps of 4, and the angle truncated.
    int32_t storedFlatness() const { return minor * 100 / 25; }
    int32_t storedAngle() const { return static_cast<int32_t>(angle); }

    // Ellipse dots, axes, flatness square and filled arrow in black.
    void draw(QImage& target) const;
    // The pixels of the ellipse's dots, in drawing order (for the drawing and its checks).
    template <class Dot>
    void forEachEllipseDot(Dot&& dot) const;
};

// The angle in degrees of a pointer seen from a centre, as a drag computes it.
float handleAngleOf(int32_t centreX, int32_t centreY, QPoint pointer);

template <class Dot>
void TransformHandles::forEachEllipseDot(Dot&& dot) const {
    struct Fix {
        int32_t x, y;
    };
    const auto whole = [](int32_t v) { return (v + 0x8000) >> 16; };
    const auto mid = [](Fix a, Fix b) { return Fix{(a.x + b.x) >> 1, (a.y + b.y) >> 1}; };
    const auto arc = [&](auto&& self, const std::array<Fix, 4>& p, int32_t left,
                         bool first) -> void {
        if (left < 1) return;
        if (!first) {
            const int dx = whole(p[3].x) - whole(p[0].x), dy = whole(p[3].y) - whole(p[0].y);
            if (dy >= -1 && dy <= 1 && dx > -2 && dx < 2) return;
        }
        const Fix a = mid(p[0], p[1]), b = mid(p[1], p[2]), c = mid(p[2], p[3]);
        const Fix ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
        self(self, {p[0], a, ab, m}, left - 1, false);
        dot(whole(m.x), whole(m.y));
        self(self, {m, bc, c, p[3]}, left - 1, false);
    };
    for (int q = 0; q < 4; ++q) {
        std::array<Fix, 4> p;
        for (int k = 0; k < 4; ++k) p[k] = {ellipse[q * 3 + k].x(), ellipse[q * 3 + k].y()};
        dot(whole(p[0].x), whole(p[0].y));
        arc(arc, p, depth, true);
    }
}
