/*
 * Draws a figure of a curved-surface record by computing points into a caller's buffer and joining
 * them with lines. drawCurveSchematic clears the image, checks the buffer and picks a routine from
 * the record's tag. Grid modes store 25 x 25 points row by row and join them with curveJoinGrid;
 * cross and raster modes store two lines end to end and join each with curveDrawLine. What a
 * record field means depends on the mode, so each routine picks out its own. The buffer is only
 * scratch space: each routine writes the points it then joins.
 */
#include "ui/filter_dialogs/dialogs/curve_schematic.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

// The drawing's own angle conversions: degrees to radians, radians to degrees, and the slightly
// different factor the swirl and zigzag rotations use.
constexpr double kCurveDegToRad = 0.01745329277777778;
constexpr double kCurveRotDegToRad = 0.01745292611111111;
constexpr double kCurvePi = 3.1415927;

double curveDeg(double radians) {
    return radians * 180.0 / kCurvePi;
}
double curveSin(double degrees) {
    return std::sin(degrees * kCurveDegToRad);
}
double curveCos(double degrees) {
    return std::cos(degrees * kCurveDegToRad);
}
double curveTan(double degrees) {
    return std::tan(degrees * kCurveDegToRad);
}
int curveTrunc(double v) {
    return static_cast<int>(std::trunc(v));
}
int curveRound(double v) {
    return static_cast<int>(std::lround(v));
}

// The new distance from the centre of a sphere point at distance rho inside radius r.
double curveSphereRho(int32_t type, int32_t strength, double rho, double r) {
    // For a nonzero strength, centre and rim keep their places in all three types. A positive
    // strength pushes points outward and a negative one pulls them inward; s0 reverses the sign,
    // and the sign of k picks the branch.
    const double t = rho / r;
    const double s0 = -strength;
    if (type == 1) {
        // Type 1 is a straight line near the centre and an arc beyond it, meeting at t = 1 - |k|.
        // With strength 50, k is -0.5: t = 0.25 gives 0.354 r on the line, and t = 0.5 gives 0.707
        // r from either formula.
        const double k = std::clamp(s0, -100.0, 100.0) * 0.01;
        if (k > 0) {
            if (t > 1 - k) return r * curveDeg(std::asin(t)) / 90.0;
            return t * r * curveDeg(std::asin(1 - k)) / (90.0 * (1 - k));
        }
        // The 1 + k == 0 test sends full strength to the arc formula, since the line below divides
        // by 1 + k.
        if (t > 1 + k || 1 + k == 0) return r * curveSin(90.0 * t);
        return t * r * std::sin((1 + k) * 1.57079635) / (1 + k);
    }
    if (type == 2) {
        // The limit of 89 keeps the angle off the tangent's pole at 90 degrees. With strength 50,
        // k is -44.5 and t = 0.5 gives about 0.584 r.
        const double k = std::clamp(0.89 * s0, -89.0, 89.0);
        const double tk = curveTan(k);
        if (k > 0) return r * curveTan(k * t) / tk;
        if (tk == 0) return 0;
        return r - r * curveTan(k - k * t) / tk;
    }
    // Other types use angles up to 90 degrees. With strength 100, k is -90 and q is -1, so t = 0.5
    // becomes sin 45 / sin 90, about 0.707 r.
    const double k = std::clamp(0.9 * s0, -90.0, 90.0);
    if (k > 0) return r * curveDeg(std::asin(curveSin(k) * t)) / k;
    const double q = curveSin(k);
    const double divisor = curveSin(90.0 * q);
    if (divisor == 0) return 0;
    return r * curveSin(90.0 * q * t) / divisor;
}

// Moves the point along its direction from (cx, cy) to the distance rhoOf gives, when it lies
// strictly inside radius r.
template <class RhoOf>
QPoint curveRadial(QPoint p, double cx, double cy, double r, bool circleOnly, RhoOf rhoOf) {
    const double dx = p.x() - cx;
    const double dy = p.y() - cy;
    const double rho = std::sqrt(dx * dx + dy * dy);
    // A point at the centre has no direction and would divide by zero, so it stays. With
    // circleOnly false, r plays no part.
    if ((circleOnly && rho >= r) || rho == 0) return p;
    const double scale = rhoOf(rho) / rho;
    return {curveTrunc(cx + dx * scale), curveTrunc(cy + dy * scale)};
}

void curveJoinGrid(QPainter& painter, const std::vector<QPoint>& pts, QPoint offset,
                   const std::vector<bool>& hidden) {
    // Each point is joined only to its right and lower neighbours, which draws a grid segment
    // once. A segment with a hidden end is left out.
    auto at = [&](int i, int j) { return static_cast<size_t>(i * 25 + j); };
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j) {
            const size_t p = at(i, j);
            if (hidden[p]) continue;
            if (j < 24 && !hidden[at(i, j + 1)])
                painter.drawLine(pts[p] + offset, pts[at(i, j + 1)] + offset);
            if (i < 24 && !hidden[at(i + 1, j)])
                painter.drawLine(pts[p] + offset, pts[at(i + 1, j)] + offset);
        }
}

void curveDrawCylinder(QPainter& painter, const CurveRecord& r, std::vector<QPoint>& pts, int s,
                       QPoint offset) {
    const int32_t direction = r.fields[1];
    const int32_t wall = r.fields[2];
    const int32_t curvature = r.fields[3];
    const int32_t viewpoint = r.fields[4];
    const int a = 24 * s;
    const double half = a / 2.0;
    const double c = 0.9 * curvature;
    std::vector<bool> hidden(625, false);
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j) {
            // Distances are measured from the middle, positive to the left and upward, so adding
            // to them moves a point left or up.
            double dx = half - j * s;
            double dy = half - i * s;
            // The references let one formula serve both directions: direction 1 bends x and shifts
            // y, any other value bends y and shifts x.
            double& bent = direction == 1 ? dx : dy;
            double& other = direction == 1 ? dy : dx;
            const double u = bent / half;
            // Both bends keep the middle and the edges fixed. Curvature -100 gives c = -90, so u =
            // 0.5 moves in to a third of half; curvature 100 moves it out to 0.707 of half.
            if (curvature < 0) {
                const double angle = curveDeg(std::asin(curveSin(c) * u));
                if (angle != 0) bent = half * angle / c;
            } else if (curvature > 0) {
                bent = half * curveSin(90.0 * curveSin(c) * u) / curveSin(90.0 * curveSin(c));
            }
            // The shift follows a circular arc: nothing at the edges and half * viewpoint / 100 in
            // the middle, which is 60 pixels for half 120 and viewpoint 50. Testing root keeps a
            // rounding error at the edges from reaching the square root as a negative number.
            const double root = half * half - bent * bent;
            if (root > 0) other += std::sqrt(root) * viewpoint * 0.01;
            pts[static_cast<size_t>(i * 25 + j)] = {curveRound(half - dx), curveRound(half - dy)};
        }
    auto shifted = [&](int i, int j) {
        const QPoint p = pts[static_cast<size_t>(i * 25 + j)];
        return direction == 1 ? p.y() : p.x();
    };
    // One point beyond 0..a hides its whole row or column, so curveJoinGrid also drops the
    // segments that lead to it.
    if (curvature > 0 && viewpoint != 0)
        for (int line = 0; line < 25; ++line) {
            bool outside = false;
            for (int k = 0; k < 25; ++k) {
                const int v = direction == 1 ? shifted(line, k) : shifted(k, line);
                outside = outside || v < 0 || v > a;
            }
            if (!outside) continue;
            for (int k = 0; k < 25; ++k)
                hidden[static_cast<size_t>(direction == 1 ? line * 25 + k : k * 25 + line)] = true;
        }
    if (wall != 0 && viewpoint != 0) {
        // A positive viewpoint moves the lines up or left, and the wall then fills the space
        // between the last row or column and its straight chord; a negative one uses the first.
        const int edge = viewpoint < 1 ? 0 : 24;
        QPolygon polygon;
        for (int k = 0; k < 25; ++k)
            polygon << pts[static_cast<size_t>(direction == 1 ? edge * 25 + k : k * 25 + edge)] +
                           offset;
        polygon << polygon.front();
        // The wall is painted before the grid so that the lines stay on top; save and restore
        // bring back the black pen the grid needs.
        painter.save();
        painter.setBrush(QColor(128, 128, 128));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(polygon, Qt::WindingFill);
        painter.restore();
    }
    curveJoinGrid(painter, pts, offset, hidden);
}

void curveDrawGrid(QPainter& painter, const CurveRecord& r, std::vector<QPoint>& pts, int w,
                   int h) {
    // Cells are whole pixels: a 200 x 150 image gives s = 6, a = 144 and an offset of (25, 0).
    const int s = std::min(w, h) / 24;
    const int a = 24 * s;
    const QPoint offset((w - a - 6) / 2, (h - a - 6) / 2);
    const int32_t mode = r.tag() - CurveRecord::kFirstTag;
    if (mode == kCurvePipe) {
        curveDrawCylinder(painter, r, pts, s, offset);
        return;
    }
    const double centre = a / 2.0;
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j) {
            QPoint p(j * s, i * s);
            if (mode == kCurveSphere && r.fields[2] != 0)
                p = curveRadial(p, centre, centre, centre, true, [&](double rho) {
                    return curveSphereRho(r.fields[1], r.fields[2], rho, centre);
                });
            else if (mode == kCurveRipple && r.fields[2] != 0)
                p = curveRadial(p, centre, centre, centre, true, [&](double rho) {
                    // Integer arithmetic: strength 50 gives 11 pixels and strength 4 still gives
                    // 1. The cosine falls to zero at the rim, so the ripple meets the unmoved
                    // points outside without a step.
                    const int amplitude = (r.fields[2] * 20) / 100 + 1;
                    return rho - amplitude * curveSin(360.0 * r.fields[1] * rho / centre + 180) *
                                     curveCos(90.0 * rho / centre);
                });
            pts[static_cast<size_t>(i * 25 + j)] = p;
        }
    curveJoinGrid(painter, pts, offset, std::vector<bool>(625, false));
}

void curveDrawQuarter(QPainter& painter, const CurveRecord& r, std::vector<QPoint>& pts, int w,
                      int h) {
    // A longer side of 200 gives s = 10 and a grid 240 wide, past the image's edge. length spans
    // 25 diagonal steps against the grid's 24, so the cosine fade stays above zero.
    const int s = std::max(w, h) / 20;
    const double length = std::sqrt(2.0) * 25 * s;
    const int32_t count = r.fields[1];
    const int32_t corner = r.fields[2];
    const int32_t strength = r.fields[3];
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j) {
            QPoint p(j * s, i * s);
            if (strength != 0)
                p = curveRadial(p, 0, 0, 0, false, [&](double rho) {
                    return rho - curveSin(rho * (360.0 * count + 180) / length) *
                                     (0.2 * strength + 1) * curveCos(90.0 * rho / length);
                });
            // The wave is computed around (0, 0) and then mirrored: 1 puts its source at the
            // bottom left, 2 at the top right, 3 at the bottom right.
            if (corner == 1 || corner == 3) p.setY(h - p.y());
            if (corner == 2 || corner == 3) p.setX(w - p.x());
            pts[static_cast<size_t>(i * 25 + j)] = p;
        }
    curveJoinGrid(painter, pts, QPoint(), std::vector<bool>(625, false));
}

void curveDrawLine(QPainter& painter, const std::vector<QPoint>& pts, size_t first, size_t count) {
    for (size_t k = first; k + 1 < first + count; ++k) painter.drawLine(pts[k], pts[k + 1]);
}

void curveDrawCross(QPainter& painter, const CurveRecord& r, std::vector<QPoint>& pts, int w,
                    int h) {
    const int n = std::max(w, h);
    // b serves as both the centre coordinate and the radius of the turned area.
    const int b = (n - 6) / 2;
    const bool swirl = r.tag() - CurveRecord::kFirstTag == kCurveEddy;
    const int32_t angle = swirl ? r.fields[1] : r.fields[2];
    const int32_t count = r.fields[1];
    for (int j = 0; j < n; ++j) {
        pts[static_cast<size_t>(j)] = {b, j};
        pts[static_cast<size_t>(n + j)] = {j, b};
    }
    if (angle != 0)
        for (size_t k = 0; k < static_cast<size_t>(2 * n); ++k) {
            const double dx = b - pts[k].x();
            const double dy = b - pts[k].y();
            const double rho = std::sqrt(dx * dx + dy * dy);
            if (rho >= b) continue;
            // The swirl turns by the full angle at the centre and by nothing at the rim; with
            // angle 90, a point halfway out turns only about 2.4 degrees. The zigzag swings to and
            // fro in count half-waves and is zero at both ends.
            const double theta =
                swirl ? angle * (1 - curveSin((rho + rho * curveCos(90.0 * rho / b)) * 90.0 / b))
                      : -angle * curveSin(180.0 * count * rho / b) * curveCos(90.0 * rho / b);
            const double sn = std::sin(theta * kCurveRotDegToRad);
            const double cs = std::cos(theta * kCurveRotDegToRad);
            // A positive theta turns clockwise on screen because y grows downward.
            const double ndy = dx * sn + dy * cs;
            const double ndx = dx * cs - dy * sn;
            pts[k] = {curveTrunc(b - ndx), curveTrunc(b - ndy)};
        }
    curveDrawLine(painter, pts, 0, static_cast<size_t>(n));
    curveDrawLine(painter, pts, static_cast<size_t>(n), static_cast<size_t>(n));
}

void curveDrawRaster(QPainter& painter, const CurveRecord& r, std::vector<QPoint>& pts, int w,
                     int h) {
    const int n = std::max(w, h);
    const int c = (n - 6) / 2;
    const double d = n - 6;
    const bool vertical = r.fields[2] != 0;
    const bool horizontal = r.fields[5] != 0;
    const int32_t vCount = r.fields[3], vWidth = r.fields[4];
    const int32_t hCount = r.fields[6], hWidth = r.fields[7];
    const size_t total = static_cast<size_t>(2 * n);
    // Each line runs from -n / 2 to about 3 n / 2, so it begins and ends outside the image.
    for (int j = 0; j < 2 * n; ++j) {
        pts[static_cast<size_t>(j)] = {c, j - n / 2};
        pts[total + static_cast<size_t>(j)] = {j - n / 2, c};
    }
    // Each wave moves its own line, and both lines when both waves are on.
    for (size_t k = 0; k < 2 * total; ++k) {
        const bool verticalLine = k < total;
        QPoint& p = pts[k];
        // The scaling leaves the middle, d / 2, in place: with d = 200 and hWidth = 10, x = 0 goes
        // to -10 and 200 to 210 before the sine is taken off. vWidth / 3 is an integer division,
        // so 20 swings 6 pixels.
        if (vertical && (verticalLine || horizontal))
            p.setX(curveTrunc(p.x() * (d + 2 * hWidth) / d -
                              (curveSin(p.y() * vCount * 180.0 / d) * (vWidth / 3) + hWidth)));
        // When both waves are on, p.x() is already the moved x here, so the order of the two steps
        // shapes the figure.
        if (horizontal && (!verticalLine || vertical))
            p.setY(curveTrunc(p.y() * (d + 2 * vWidth) / d -
                              (curveSin(p.x() * hCount * 180.0 / d) * (hWidth / 3) + vWidth)));
    }
    curveDrawLine(painter, pts, 0, total);
    curveDrawLine(painter, pts, total, total);
}

}  // namespace

size_t curveSchematicPoints(int w, int h) {
    // The grid decides up to a longer side of 156 (624 against 625); a 200 x 150 drawing needs 800
    // points.
    return static_cast<size_t>(std::max(4 * std::max(w, h), 625));
}

void drawCurveSchematic(QImage& image, const CurveRecord& record, std::vector<QPoint>& points) {
    const int w = image.width();
    const int h = image.height();
    // Filling comes before the size check, so a buffer that is too small leaves blank white paper,
    // as does a tag outside the listed modes. The routines index the buffer without growing it.
    image.fill(Qt::white);
    if (points.size() < curveSchematicPoints(w, h)) return;
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    switch (record.tag() - CurveRecord::kFirstTag) {
        case kCurveSphere:
        case kCurveRipple:
        case kCurvePipe:
            curveDrawGrid(painter, record, points, w, h);
            break;
        case kCurveRippleQuarter:
            curveDrawQuarter(painter, record, points, w, h);
            break;
        case kCurveZigzag:
        case kCurveEddy:
            curveDrawCross(painter, record, points, w, h);
            break;
        case kCurveRaster:
            curveDrawRaster(painter, record, points, w, h);
            break;
        default:
            break;
    }
}
