/*
 * Paints the square as a QImage, working in square pixels that LightingGeometry converts from lamp
 * units. The beam outline comes from rays: a unit vector pointing straight down is turned by the
 * lamp's angles, projected from the lamp's height onto the picture and cut where it runs far out.
 * drawLightingSquare layers the parts: thumbnail, resting lamps, the selected lamp with beam and
 * aim line, then the hovered lamp. Nothing is kept between calls; every picture is built from the
 * geometry and state passed in.
 */
#include "ui/filter_dialogs/dialogs/lighting_square.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <numbers>

namespace {

constexpr double kSquareRadians = std::numbers::pi / 180.0;

// z points from the lamp down to the picture, so a ray with negative z never meets it.
struct SquareVec {
    double x, y, z;
};

// Turned by a about the horizontal axis, then by b about the vertical one (degrees).
SquareVec squareTurn(SquareVec v, double a, double b) {
    // From (0, 0, 1), a = 45 and b = 0 give about (0, 0.71, 0.71), and b = 90 then swings that to
    // (0.71, 0, 0.71). The length does not change.
    const double ca = std::cos(a * kSquareRadians), sa = std::sin(a * kSquareRadians);
    const double cb = std::cos(b * kSquareRadians), sb = std::sin(b * kSquareRadians);
    const double y1 = v.y * ca + v.z * sa, z1 = v.z * ca - v.y * sa;
    return {v.x * cb + y1 * sb, y1 * cb - v.x * sb, z1};
}

SquareVec squareNormalised(SquareVec v) {
    // A zero vector comes back as it is, which avoids dividing by zero.
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0 ? SquareVec{v.x / n, v.y / n, v.z / n} : v;
}

// Where the ray from the lamp meets the picture, truncated to whole pixels.
QPointF squareProject(QPoint p, int32_t h, SquareVec v) {
    // A level ray has no meeting point and yields the square's corner. Otherwise the offset is
    // subtracted, so a positive v.y lands above the lamp: 45 degrees from a height of 100 pixels
    // reaches about 100 pixels up.
    if (v.z == 0) return {0, 0};
    return {std::trunc(p.x() - h * v.x / v.z), std::trunc(p.y() - h * v.y / v.z)};
}

// A margin of 1000 pixels round the square is still drawn uncut.
bool squareFarOut(QPointF q, int side) {
    return q.x() < -1000 || q.x() > side + 1000 || q.y() < -1000 || q.y() > side + 1000;
}

// A far point moved onto the 15000-pixel frame along the line from `from`.
QPointF squareCut(QPointF from, QPointF far, int side) {
    if (!squareFarOut(far, side)) return far;
    const double dx = far.x() - from.x(), dy = far.y() - from.y();
    // A vertical line gets a slope large enough to take the second branch, where x is simply kept.
    // For side 400, from (100, 100) and far (5100, 2100), the slope is 0.4 and the end becomes
    // (15400, 6220).
    const double slope = dx != 0 ? dy / dx : 1000000.0;
    if (std::abs(slope) < 1.0) {
        const double x = far.x() < 0 ? -15000.0 : side + 15000.0;
        return {x, from.y() + (x - from.x()) * slope};
    }
    const double y = far.y() < 0 ? -15000.0 : side + 15000.0;
    return {dx == 0 ? from.x() : from.x() + (y - from.y()) / slope, y};
}

// Points exactly on the border count as inside.
bool squareOutside(QPointF q, int side) {
    return q.x() < 0 || q.y() < 0 || q.x() > side || q.y() > side;
}

// The direction of an icon frame, degrees clockwise from up.
double squareIconAim(int frame) {
    // Frames run down, up, right, left, then the diagonals lower right, lower left, upper right,
    // upper left. The clamp keeps the lookup within the table for any frame number.
    static constexpr std::array<double, 8> kAims{180, 0, 90, 270, 135, 225, 45, 315};
    return kAims[static_cast<size_t>(std::clamp(frame, 0, 7))];
}

// Only the high byte of each 16-bit component is kept: 0x80FF becomes 0x80.
QColor squareColourOf(const std::array<uint16_t, 3>& c) {
    return QColor(c[0] >> 8, c[1] >> 8, c[2] >> 8);
}

}  // namespace

bool lightingColourDark(const std::array<uint16_t, 3>& c) {
    // The weights add up to 256, so a grey keeps its own value: 0x8000 is dark, 0x8001 is not.
    // Full green gives 38655 and counts as light, full red 19455 and counts as dark.
    return (76 * int64_t{c[0]} + 151 * int64_t{c[1]} + 29 * int64_t{c[2]}) / 256 <= 0x8000;
}

QImage lightingIcon(int32_t kind, int frame, bool hovered, const std::array<uint16_t, 3>& colour) {
    const int w = hovered ? 26 : 22;
    QImage icon(w, w, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    const QColor lines = lightingColourDark(colour) ? Qt::white : Qt::black;
    const double c = w / 2.0;
    const double r = hovered ? 8.0 : 6.5;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(squareColourOf(colour));
    if (kind == kLightingPoint) {
        p.drawEllipse(QPointF(c, c), r, r);
        // Rays all round.
        p.setPen(QPen(lines, 1));
        // The cross ends 3 pixels inside the circle, at 3.5 pixels from the centre for the resting
        // size.
        p.drawLine(QPointF(c - r + 3, c), QPointF(c + r - 3, c));
        p.drawLine(QPointF(c, c - r + 3), QPointF(c, c + r - 3));
        return icon;
    }
    // A lamp body with its front toward the aim.
    p.translate(c, c);
    // The body is drawn facing up with its origin at the frame's centre, so a clockwise turn by
    // the aim is enough; frame 2 turns it 90 degrees to face right.
    p.rotate(squareIconAim(frame));
    if (kind == kLightingSpot) {
        const QPolygonF cone(
            {QPointF(-r * 0.5, r), QPointF(r * 0.5, r), QPointF(r, -r), QPointF(-r, -r)});
        p.drawPolygon(cone);
    } else {
        p.drawRect(QRectF(-r, -r * 0.6, 2 * r, 1.6 * r));
    }
    // This line marks the front edge and turns with the body.
    p.setPen(QPen(lines, 1));
    p.drawLine(QPointF(-r + 2, -r + 2), QPointF(r - 2, -r + 2));
    return icon;
}

std::vector<QPoint> lightingMarkerCorners(QPoint t, int e) {
    // Whole-number division: reach 6 gives a half width of 1, reach 8 gives 2. The corners run
    // clockwise from the top arm's left end.
    const int a = e / 4;
    const int x = t.x(), y = t.y();
    return {{x - a, y - e}, {x + a, y - e}, {x + a, y - a}, {x + e, y - a},
            {x + e, y + a}, {x + a, y + a}, {x + a, y + e}, {x - a, y + e},
            {x - a, y + a}, {x - e, y + a}, {x - e, y - a}, {x - a, y - a}};
}

std::vector<QPoint> lightingAimPixels(QPoint p, QPoint t) {
    std::vector<QPoint> out;
    const int dx = t.x() - p.x(), dy = t.y() - p.y();
    const int n = std::max(std::abs(dx), std::abs(dy));
    // The n > 0 test guards the division when both points coincide. Both ends are included: (0, 0)
    // to (4, 2) gives five pixels with y 0, 1, 1, 2, 2.
    for (int i = 0; i <= n && n > 0; ++i) {
        const double f = double(i) / n;
        out.emplace_back(p.x() + static_cast<int>(std::lround(dx * f)),
                         p.y() + static_cast<int>(std::lround(dy * f)));
    }
    return out;
}

std::vector<std::pair<QPointF, QPointF>> lightingBeamSegments(const LightingSource& lamp,
                                                              const LightingGeometry& g) {
    std::vector<std::pair<QPointF, QPointF>> out;
    const auto sp = g.toSquare(lamp.x, lamp.y);
    const QPoint P(sp[0], sp[1]);
    // The lamp's height in square pixels: S = 200 and z = 500 give 100.
    const int32_t H = g.S() * lamp.z / 1000;
    const int side = g.side;
    if (lamp.kind == kLightingPoint) {
        // Rays 45 degrees off the vertical meet the picture at a distance equal to the height, so
        // this outline is a circle of radius H round the lamp.
        for (int n = 0; n <= 32; ++n) {
            const QPointF a = squareProject(P, H, squareTurn({0, 0, 1}, 45, n * 11.25));
            const QPointF b = squareProject(P, H, squareTurn({0, 0, 1}, 45, (n + 1) * 11.25));
            out.emplace_back(a, b);
        }
        return out;
    }
    if (lamp.kind == kLightingSpot) {
        // The cone is opened round the vertical first and tilted as a whole afterwards. Ray 16 is
        // then its near edge, at tilt minus half the wing angle, and rays 0 and 32 are the far
        // edge. The azimuth is negated so that it turns clockwise on the screen.
        const auto ray = [&](int n) {
            SquareVec v = squareNormalised(squareTurn({0, 0, 1}, lamp.wingAngle / 2, n * 11.25));
            return squareTurn(v, lamp.tilt, -double(lamp.azimuth));
        };
        // The two runs outward from ray 16, taken in turn; each stops for good at the first
        // ray that no longer points down or lands outside the square.
        bool downOpen = true, upOpen = true;
        for (int step = 0; step < 16 && (downOpen || upOpen); ++step) {
            for (int run = 0; run < 2; ++run) {
                bool& open = run == 0 ? downOpen : upOpen;
                if (!open) continue;
                const int n = run == 0 ? 16 - step : 16 + step;
                const int m = run == 0 ? n - 1 : n + 1;
                const SquareVec rn = ray(n);
                const QPointF pn = squareProject(P, H, rn);
                if (rn.z < 0 || squareOutside(pn, side)) {
                    open = false;
                    continue;
                }
                SquareVec rm = ray(m);
                // A ray pointing up is made almost level, which throws its end far out in the same
                // direction for squareCut to bring back.
                if (rm.z < 0) rm.z = 0.00001;
                out.emplace_back(pn, squareCut(pn, squareProject(P, H, rm), side));
            }
        }
        return out;
    }
    // Parallel light: a band across the beam between its near and far edges.
    const SquareVec nearRay = squareNormalised(squareTurn({0, 0, 1}, lamp.tilt - 22.5, 0));
    SquareVec farRay = squareNormalised(squareTurn({0, 0, 1}, lamp.tilt + 22.5, 0));
    if (farRay.z < 0) farRay.z = 0.00001;
    const QPointF N = squareProject(P, H, nearRay);
    const QPointF F = squareCut(N, squareProject(P, H, farRay), side);
    // Half the band's width, in hundredths of D: width 40 with D = 300 gives 60 pixels to each
    // side.
    const double w = (lamp.width / 2) * g.D() / 100.0;
    const double az = lamp.azimuth * kSquareRadians;
    // The band is built pointing up and turned about the lamp only here, after the cut.
    const auto turned = [&](QPointF q) {
        const double dx = q.x() - P.x(), dy = q.y() - P.y();
        return QPointF(P.x() + dx * std::cos(az) - dy * std::sin(az),
                       P.y() + dx * std::sin(az) + dy * std::cos(az));
    };
    const std::array<QPointF, 4> corners{turned({N.x() - w, N.y()}), turned({N.x() + w, N.y()}),
                                         turned({F.x() + w, F.y()}), turned({F.x() - w, F.y()})};
    for (size_t i = 0; i < 4; ++i) out.emplace_back(corners[i], corners[(i + 1) % 4]);
    return out;
}

namespace {

void drawSquareIcon(QPainter& p, const LightingGeometry& g, const LightingSource& lamp,
                    bool hovered) {
    const auto sp = g.toSquare(lamp.x, lamp.y);
    const int h = hovered ? 1 : 0;
    const int frame = lamp.kind == kLightingPoint ? 0 : lightingIconFrame(lamp.azimuth);
    // Half of the frame is taken off, 11 or 13 pixels, so the icon stays centred when it grows on
    // hovering.
    p.drawImage(QPoint(sp[0] - 11 - 2 * h, sp[1] - 11 - 2 * h),
                lightingIcon(lamp.kind, frame, hovered, lamp.colour));
}

void drawSquareMarker(QPainter& p, const LightingGeometry& g, const LightingSource& lamp,
                      bool hovered) {
    if (lamp.kind == kLightingPoint) return;
    const auto t = g.toSquare(lamp.targetX, lamp.targetY);
    const std::vector<QPoint> corners = lightingMarkerCorners({t[0], t[1]}, hovered ? 8 : 6);
    p.setPen(QPen(lightingColourDark(lamp.colour) ? Qt::white : Qt::black, 1));
    p.setBrush(squareColourOf(lamp.colour));
    p.drawPolygon(QPolygon(QList<QPoint>(corners.begin(), corners.end())));
}

void drawSquareAim(QImage& square, const LightingGeometry& g, const LightingSource& lamp) {
    if (lamp.kind == kLightingPoint) return;
    const auto a = g.toSquare(lamp.x, lamp.y);
    const auto b = g.toSquare(lamp.targetX, lamp.targetY);
    const std::vector<QPoint> pixels = lightingAimPixels({a[0], a[1]}, {b[0], b[1]});
    // Dashes of four black and four white pixels are counted from the lamp. Pixels outside the
    // square are skipped but still counted, so the pattern does not shift.
    for (size_t i = 0; i < pixels.size(); ++i)
        if (square.rect().contains(pixels[i]))
            square.setPixel(pixels[i], (i / 4) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
}

}  // namespace

QImage drawLightingSquare(const LightingGeometry& g, const QImage& thumbnail,
                          const LightingSquareState& state) {
    // At least one pixel, since a painter cannot open on an empty image.
    QImage square(std::max(g.side, 1), std::max(g.side, 1), QImage::Format_RGB32);
    square.fill(Qt::white);
    {
        // The inner scope closes this painter before the next one opens on the same image.
        QPainter p(&square);
        p.drawImage(QPoint(g.side / 2 - g.thumbW / 2, g.side / 2 - g.thumbH / 2), thumbnail);
    }
    if (!state.record) return square;
    const std::vector<LightingSource>& lamps = state.record->lamps;
    // Index 0 means no lamp, and an index past the list also yields null, so a stale selection
    // draws nothing extra.
    const auto lampAt = [&](int i) -> const LightingSource* {
        return i > 0 && static_cast<size_t>(i) < lamps.size() ? &lamps[static_cast<size_t>(i)]
                                                              : nullptr;
    };
    QPainter p(&square);
    for (size_t i = 1; i < lamps.size(); ++i) {
        if (static_cast<int>(i) == state.hovered) continue;
        drawSquareIcon(p, g, lamps[i], false);
        drawSquareMarker(p, g, lamps[i], false);
    }
    if (const LightingSource* lamp = lampAt(state.selected)) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        for (const auto& [a, b] : lightingBeamSegments(*lamp, g)) p.drawLine(a, b);
        drawSquareMarker(p, g, *lamp, false);
        // The aim line writes pixels directly into the image, so the painter is closed for it and
        // opened again. The icon follows to cover the line's start.
        p.end();
        drawSquareAim(square, g, *lamp);
        p.begin(&square);
        drawSquareIcon(p, g, *lamp, false);
    }
    if (const LightingSource* lamp = lampAt(state.hovered)) {
        drawSquareIcon(p, g, *lamp, true);
        drawSquareMarker(p, g, *lamp, true);
    }
    return square;
}
