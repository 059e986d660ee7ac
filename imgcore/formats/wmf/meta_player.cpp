/*
 * Draws a parsed metafile onto a QImage by carrying out its records in order with a QPainter.
 * MetaPlayer keeps the drawing state in m_dc, which SaveDC copies and RestoreDC brings back, and
 * step() either changes that state or draws with it. Logical coordinates pass through m_total, the
 * product of world, page and device transforms, and many are rounded to pixels before they reach
 * the painter, which itself works in image pixels. begin() must prepare the painter before a
 * drawing call. While m_path is open, lines and shapes are collected there instead, and a later
 * fill, stroke or clip record uses them up.
 */
#include "imgcore/formats/wmf/meta_player.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "imgcore/formats/wmf/meta_text.h"

namespace {

// A device point rounded to its pixel; far or undefined points are held to a large range.
QPoint devicePixel(QPointF d) {
    const auto pixel = [](double v) {
        return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8))) : 0;
    };
    return QPoint(pixel(d.x()), pixel(d.y()));
}

// Pen widths beyond a few image sizes draw the same and keep the stroker's work bounded.
constexpr double kMaxPenWidth = 70000;
// Saved states kept at most: further SaveDC records are ignored.
constexpr size_t kMaxSavedStates = 4096;
constexpr size_t kMaxClipRects = 4096;
// A dashed outline much larger than the image is stroked solid: its dashes would be countless.
constexpr double kMaxDashedSpan = 16;

// Red is in the lowest byte: 0x00204080 gives red 0x80, green 0x40 and blue 0x20. The top byte is
// ignored.
QColor colourOf(int32_t ref) {
    const auto c = static_cast<uint32_t>(ref);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A selected or stored GDI object.
struct MetaObject {
    enum Kind { None, Pen, Brush, Font } kind = None;
    int style = 0, width = 0, hatch = 0;
    QColor colour = Qt::black;
    QImage pattern;
    // fonts
    int height = 0, escapement = 0, weight = 0;
    bool italic = false, underline = false, strikeout = false;
    QString face;
};

// Builds the predefined objects: grey brushes from white to black for 0 to 4, a null brush, pens
// and fonts. Fonts carry no face and height 0, for which text() takes its default family and size.
// An index without a branch keeps kind None, so selecting it changes nothing.
MetaObject stockObject(uint32_t index) {
    MetaObject o;
    switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 18: {
            static constexpr int kGrey[] = {255, 192, 128, 64, 0};
            const int g = index == 18 ? 255 : kGrey[index];
            o.kind = MetaObject::Brush, o.colour = QColor(g, g, g);
            break;
        }
        case 5:
            o.kind = MetaObject::Brush, o.style = gdi::BS_NULL;
            break;
        case 6:
        case 7:
        case 19:
            o.kind = MetaObject::Pen, o.colour = index == 6 ? Qt::white : Qt::black;
            break;
        case 8:
            o.kind = MetaObject::Pen, o.style = gdi::PS_NULL;
            break;
        default:
            if (index >= 10 && index <= 17) o.kind = MetaObject::Font;
    }
    return o;
}

// What SaveDC stores and RestoreDC brings back as one copy. Created objects and paths live in
// MetaPlayer instead and are not rolled back.
struct DcState {
    int mapMode = gdi::MM_TEXT;
    QPointF winOrg, winExt{1, 1}, vpOrg, vpExt{1, 1};
    QTransform world;
    MetaObject pen = stockObject(7), brush = stockObject(0), font = stockObject(13);
    QColor textColour = Qt::black, bkColour = Qt::white;
    int bkMode = gdi::OPAQUE, textAlign = 0, fillMode = gdi::ALTERNATE, rop2 = gdi::R2_COPYPEN;
    int arcDirection = gdi::AD_COUNTERCLOCKWISE;
    std::optional<QRegion> clip;  // device pixels; none: the whole image
    QPointF current;              // logical
};

QPainter::CompositionMode rop2Mode(int rop) {
    using C = QPainter::CompositionMode;
    // Indexed by the operation's code minus 1, so the order is fixed: R2_COPYPEN is 13 and takes
    // entry 12. A code outside 1 to 16 paints normally.
    static constexpr C kModes[16] = {
        C::RasterOp_ClearDestination,            // R2_BLACK
        C::RasterOp_NotSourceAndNotDestination,  // R2_NOTMERGEPEN
        C::RasterOp_NotSourceAndDestination,     // R2_MASKNOTPEN
        C::RasterOp_NotSource,                   // R2_NOTCOPYPEN
        C::RasterOp_SourceAndNotDestination,     // R2_MASKPENNOT
        C::RasterOp_NotDestination,              // R2_NOT
        C::RasterOp_SourceXorDestination,        // R2_XORPEN
        C::RasterOp_NotSourceOrNotDestination,   // R2_NOTMASKPEN
        C::RasterOp_SourceAndDestination,        // R2_MASKPEN
        C::RasterOp_NotSourceXorDestination,     // R2_NOTXORPEN
        C::CompositionMode_Destination,          // R2_NOP
        C::RasterOp_NotSourceOrDestination,      // R2_MERGENOTPEN
        C::CompositionMode_SourceOver,           // R2_COPYPEN
        C::RasterOp_SourceOrNotDestination,      // R2_MERGEPENNOT
        C::RasterOp_SourceOrDestination,         // R2_MERGEPEN
        C::RasterOp_SetDestination,              // R2_WHITE
    };
    return rop >= 1 && rop <= 16 ? kModes[rop - 1] : C::CompositionMode_SourceOver;
}

class MetaPlayer {
  public:
    // Both arguments are kept by reference and must outlive the player. The frame and pixel
    // densities must be positive, as playMetaPicture() checks, because they become divisors here.
    MetaPlayer(const MetaPicture& pic, QImage& image)
        : m_pic(pic), m_image(image), m_painter(&image), m_full(image.rect()) {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The frame is in hundredths of a millimetre, so this is its width in reference device
        // pixels: 2540 units at 96 / 25.4 pixels per mm are 96, and an image 192 wide gives kx =
        // 2.
        const double refW = pic.frame.width() * pic.pxPerMmX / 100;
        const double refH = pic.frame.height() * pic.pxPerMmY / 100;
        const double kx = image.width() / refW, ky = image.height() / refH;
        m_device = QTransform(kx, 0, 0, ky, -pic.frame.left() * pic.pxPerMmX / 100 * kx,
                              -pic.frame.top() * pic.pxPerMmY / 100 * ky);
        m_dc.mapMode = pic.mapMode;
        m_dc.winOrg = pic.windowOrg, m_dc.winExt = pic.windowExt;
        m_dc.vpOrg = pic.viewportOrg, m_dc.vpExt = pic.viewportExt;
        m_objects.resize(static_cast<size_t>(std::max(0, pic.objectSlots)));
        // Qt's fonts need a QGuiApplication; without one text() still fills the opaque rectangle
        // but draws no characters.
        m_textReady = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        // Needs m_device and the mapping fields of m_dc, so it comes last.
        updateTransform();
    }

    void play() {
        for (const MetaRecord& r : m_pic.records) step(r);
    }

  private:
    void step(const MetaRecord& r);
    void updateTransform();
    QPointF map(QPointF p) const { return m_total.map(p); }
    QPoint mapRound(QPointF p) const { return devicePixel(map(p)); }
    // A logical box (left, top, right, bottom) in device pixels, normalised.
    QRect deviceBox(const int32_t* v) const { return deviceBox(v[0], v[1], v[2], v[3]); }
    // Right and bottom are exclusive as in GDI: 10 to 20 covers pixels 10 to 19, and equal edges
    // give an empty box. Taking doubles lets callers add a width to a position without integer
    // overflow.
    QRect deviceBox(double left, double top, double right, double bottom) const {
        const QPoint a = mapRound(QPointF(left, top)), b = mapRound(QPointF(right, bottom));
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    }
    // Points first .. first + n - 1 (those that exist) in device pixels.
    QPolygonF devicePolygon(const std::vector<QPoint>& pts, size_t first, size_t n) const {
        QPolygonF poly;
        if (first > pts.size()) return poly;
        // Counts come from the file; too large a one ends at the last point instead of reading
        // past it.
        n = std::min(n, pts.size() - first);
        poly.reserve(static_cast<qsizetype>(n));
        for (size_t i = first; i < first + n; ++i) poly.append(QPointF(mapRound(pts[i])));
        return poly;
    }

    QPen pen() const;
    QBrush brush() const;
    // The style also holds end cap and join bits, so it is masked before the comparison.
    bool hasPen() const { return (m_dc.pen.style & gdi::PS_STYLE_MASK) != gdi::PS_NULL; }
    bool hasBrush() const { return m_dc.brush.style != gdi::BS_NULL; }
    // Prepares the painter for a drawing: clip and raster operation; false: nothing to draw.
    bool begin(int rop2);
    void fill(const QPainterPath& path);
    void stroke(const QPainterPath& path);
    // A closed shape: its interior, then its outline; or into the open path.
    void shape(const QPainterPath& interior, const QPainterPath& outline);
    void openLines(const QPolygonF& poly);
    void arc(const MetaRecord& r);
    // Boxes, ellipses and arcs under a rotating or shearing transform: built in logical units
    // and mapped whole, since their device boxes are no longer upright.
    void turnedShape(const MetaRecord& r);
    void text(const MetaRecord& r);
    void blit(const MetaRecord& r);
    void patBlt(const QRect& box, uint32_t rop);
    void combineClip(int mode, const QRegion& region);
    void select(uint32_t index);
    void restore(int level);
    QPainterPath bezierPath(const std::vector<QPoint>& pts, QPointF start, size_t first) const;

    const MetaPicture& m_pic;
    QImage& m_image;
    QPainter m_painter;
    QRect m_full;
    // m_device leads from reference device pixels to image pixels and stays fixed; m_total adds
    // world and page and must be rebuilt by updateTransform() after a change to either.
    QTransform m_device, m_total;
    DcState m_dc;
    std::vector<DcState> m_saved;
    std::vector<MetaObject> m_objects;
    std::optional<QPainterPath> m_path;  // open between BeginPath and EndPath
    QPainterPath m_donePath;             // closed by EndPath, used by the next path operation
    bool m_textReady = false;
};

void MetaPlayer::updateTransform() {
    double sx = 1, sy = 1;
    const DcState& d = m_dc;
    const auto ratio = [](double a, double b) { return b != 0 ? a / b : a; };
    // Millimetres per logical unit of the fixed mapping modes (y grows upwards).
    static constexpr double kMmPerUnit[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    switch (d.mapMode) {
        case gdi::MM_LOMETRIC:
        case gdi::MM_HIMETRIC:
        case gdi::MM_LOENGLISH:
        case gdi::MM_HIENGLISH:
        case gdi::MM_TWIPS:
            // With MM_LOENGLISH at 96 / 25.4 pixels per mm, one unit is 0.254 mm or 0.96 pixels.
            // The case labels keep the index within 2 to 6.
            sx = m_pic.pxPerMmX * kMmPerUnit[d.mapMode];
            sy = -m_pic.pxPerMmY * kMmPerUnit[d.mapMode];
            break;
        case gdi::MM_ISOTROPIC: {
            const double a = ratio(d.vpExt.x(), d.winExt.x()), b = ratio(d.vpExt.y(), d.winExt.y());
            // Both axes take the smaller scale and keep their own sign: ratios 2 and -3 become 2
            // and -2.
            const double m = std::min(std::abs(a), std::abs(b));
            sx = std::copysign(m, a), sy = std::copysign(m, b);
            break;
        }
        case gdi::MM_ANISOTROPIC:
            sx = ratio(d.vpExt.x(), d.winExt.x()), sy = ratio(d.vpExt.y(), d.winExt.y());
            break;
        default:
            break;
    }
    // Maps the window origin onto the viewport origin: with origins 10 and 5 and sx = 2 the offset
    // is 5 - 20 = -15, so x = 12 becomes 24 - 15 = 9.
    const QTransform page(sx, 0, 0, sy, d.vpOrg.x() - d.winOrg.x() * sx,
                          d.vpOrg.y() - d.winOrg.y() * sy);
    // QTransform products apply from left to right, so world comes first and the device last.
    m_total = d.world * page * m_device;
}

QPen MetaPlayer::pen() const {
    const MetaObject& o = m_dc.pen;
    // One width has to serve both axes, so the root of the area scale is used: 4 across and 1 down
    // make a factor of 2.
    const double scale = std::sqrt(std::abs(m_total.determinant()));
    const double w = o.width * scale;
    // Width 0 is Qt's pen of one pixel whatever the scale, and openLines() recognises thin pens by
    // it. Thicker ones are rounded to whole pixels.
    QPen p(o.colour, std::isfinite(w) && w >= 1.5 ? std::round(std::min(w, kMaxPenWidth)) : 0);
    switch (o.style & gdi::PS_STYLE_MASK) {
        case 1:
            p.setStyle(Qt::DashLine);
            break;
        case 2:
            p.setStyle(Qt::DotLine);
            break;
        case 3:
            p.setStyle(Qt::DashDotLine);
            break;
        case 4:
            p.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
    }
    const int cap = o.style & gdi::PS_ENDCAP_MASK, join = o.style & gdi::PS_JOIN_MASK;
    p.setCapStyle(cap == gdi::PS_ENDCAP_FLAT     ? Qt::FlatCap
                  : cap == gdi::PS_ENDCAP_SQUARE ? Qt::SquareCap
                                                 : Qt::RoundCap);
    p.setJoinStyle(join == gdi::PS_JOIN_BEVEL   ? Qt::BevelJoin
                   : join == gdi::PS_JOIN_MITER ? Qt::MiterJoin
                                                : Qt::RoundJoin);
    return p;
}

QBrush MetaPlayer::brush() const {
    const MetaObject& o = m_dc.brush;
    switch (o.style) {
        case gdi::BS_NULL:
            return Qt::NoBrush;
        case gdi::BS_HATCHED: {
            // In the order of the hatch codes 0 to 5: horizontal, vertical, the two diagonals,
            // cross and diagonal cross. Other codes paint solid.
            static constexpr Qt::BrushStyle kHatch[] = {Qt::HorPattern,   Qt::VerPattern,
                                                        Qt::FDiagPattern, Qt::BDiagPattern,
                                                        Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(o.colour,
                          o.hatch >= 0 && o.hatch < 6 ? kHatch[o.hatch] : Qt::SolidPattern);
        }
        case gdi::BS_PATTERN:
        case gdi::BS_DIBPATTERN:
        case gdi::BS_DIBPATTERNPT:
            if (!o.pattern.isNull()) return QBrush(o.pattern);
            return QBrush(Qt::black);
        default:
            return QBrush(o.colour);
    }
}

bool MetaPlayer::begin(int rop2) {
    if (rop2 == gdi::R2_NOP) return false;
    // Clip and composition mode are set anew each time, since blits and text change them on the
    // painter directly, and the state's clip may have been replaced by RestoreDC.
    if (m_dc.clip) {
        m_painter.setClipRegion(*m_dc.clip);
    } else {
        m_painter.setClipping(false);
    }
    m_painter.setCompositionMode(rop2Mode(rop2));
    m_painter.setBackgroundMode(m_dc.bkMode == gdi::OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(m_dc.bkColour);
    return true;
}

void MetaPlayer::fill(const QPainterPath& path) {
    if (!hasBrush() || !begin(m_dc.rop2)) return;
    // Works on a copy because the fill rule belongs to the path and follows the current fill mode.
    QPainterPath p = path;
    p.setFillRule(m_dc.fillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    m_painter.fillPath(p, brush());
}

void MetaPlayer::stroke(const QPainterPath& path) {
    if (!hasPen() || !begin(m_dc.rop2)) return;
    QPen p = pen();
    const QRectF span = path.boundingRect();
    if (p.style() != Qt::SolidLine &&
        span.width() + span.height() > kMaxDashedSpan * (m_full.width() + m_full.height()))
        p.setStyle(Qt::SolidLine);
    m_painter.strokePath(path, p);
}

void MetaPlayer::shape(const QPainterPath& interior, const QPainterPath& outline) {
    // An open path takes the outline only; filling waits for a later path record.
    if (m_path) {
        m_path->addPath(outline);
        return;
    }
    fill(hasPen() ? outline : interior);
    stroke(outline);
}

void MetaPlayer::openLines(const QPolygonF& poly) {
    if (poly.size() < 2) return;
    if (m_path) {
        // A line that continues where the path ends gets no moveTo(), so successive lines form one
        // figure that CloseFigure can close. An empty path reports (0, 0) as its position, hence
        // the test for elements.
        if (m_path->currentPosition() != poly.first() || m_path->elementCount() == 0)
            m_path->moveTo(poly.first());
        for (qsizetype i = 1; i < poly.size(); ++i) m_path->lineTo(poly[i]);
        return;
    }
    QPolygonF lines = poly;
    // GDI leaves out a line's last pixel; a one-pixel pen here draws it, so the end steps back.
    if (!(pen().widthF() > 0)) {
        const QPointF a = lines[lines.size() - 2], b = lines.last();
        // The longer axis counts the pixels of a line: from (0, 0) to (10, 5) len is 10, so the
        // end moves to (9, 4.5).
        const double len = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        if (len >= 1) lines.last() = b - (b - a) / len;
        if (len >= 1 && len < 1.5) lines.removeLast();
    }
    if (lines.size() < 2) return;
    QPainterPath path;
    path.addPolygon(lines);
    stroke(path);
}

QPainterPath MetaPlayer::bezierPath(const std::vector<QPoint>& pts, QPointF start,
                                    size_t first) const {
    QPainterPath path(map(start));
    // Three points a curve, and leftovers are dropped: 7 points from index 1 give curves at 1 and
    // 4.
    for (size_t i = first; i + 2 < pts.size(); i += 3)
        path.cubicTo(map(pts[i]), map(pts[i + 1]), map(pts[i + 2]));
    return path;
}

void MetaPlayer::turnedShape(const MetaRecord& r) {
    const int32_t* v = r.v;
    const QRectF box = QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])).normalized();
    QPainterPath p;
    switch (r.op) {
        case MetaOp::Rectangle:
            p.addRect(box);
            break;
        case MetaOp::RoundRect:
            p.addRoundedRect(box, std::abs(v[4]) / 2.0, std::abs(v[5]) / 2.0);
            break;
        case MetaOp::Ellipse:
            p.addEllipse(box);
            break;
        default: {
            const QPointF c = box.center();
            // Radii of at least 0.5 keep a flat box from dividing by zero.
            const double rx = std::max(box.width() / 2, 0.5), ry = std::max(box.height() / 2, 0.5);
            // Qt counts angles counterclockwise with y growing downwards, so y is negated.
            // Dividing by the radii turns a point's direction into the ellipse's own angle.
            const auto angle = [&](int x, int y) {
                return std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx) * 180 / std::numbers::pi;
            };
            const double a0 = angle(v[4], v[5]), a1 = angle(v[6], v[7]);
            const bool ccw = m_dc.arcDirection == gdi::AD_COUNTERCLOCKWISE;
            // fmod leaves less than a full turn either way, and the next line lifts it above 0:
            // from 90 to 0 counterclockwise is -90, so 270. Equal angles become the whole ellipse.
            double sweep = std::fmod(ccw ? a1 - a0 : a0 - a1, 360.0);
            if (sweep <= 0) sweep += 360;
            if (!ccw) sweep = -sweep;
            // A pie starts at the centre, and arcTo() adds the line to the arc's start by itself.
            if (r.op == MetaOp::Pie) {
                p.moveTo(c);
            } else {
                p.arcMoveTo(box, a0);
            }
            p.arcTo(box, a0, sweep);
            if (r.op != MetaOp::Arc) p.closeSubpath();
        }
    }
    const QPainterPath d = m_total.map(p);
    if (m_path) {
        m_path->addPath(d);
        return;
    }
    if (r.op != MetaOp::Arc) fill(d);
    stroke(d);
}

void MetaPlayer::arc(const MetaRecord& r) {
    // ArcTo is kept here because it must join the current position and then move it.
    if (m_total.isRotating() && r.op != MetaOp::ArcTo) return turnedShape(r);
    const QRect box = deviceBox(r.v);
    // Runs from the first to the last pixel, hence one less than the box: a box 10 pixels wide
    // gets an outline 9 wide.
    const QRectF outline(box.left(), box.top(), std::max(0, box.width() - 1),
                         std::max(0, box.height() - 1));
    const QPointF c = outline.center();
    const double rx = std::max(outline.width() / 2, 0.5), ry = std::max(outline.height() / 2, 0.5);
    const auto angle = [&](int x, int y) {
        const QPointF d = map(QPointF(x, y)) - c;
        return std::atan2(-d.y() / ry, d.x() / rx) * 180 / std::numbers::pi;
    };
    const double a0 = angle(r.v[4], r.v[5]), a1 = angle(r.v[6], r.v[7]);
    // Counterclockwise on a device whose y grows downwards; a flipped mapping turns it round.
    const bool ccw = (m_dc.arcDirection == gdi::AD_COUNTERCLOCKWISE) == (m_total.determinant() > 0);
    // Brought into the range above 0 and up to 360: from 170 to -170 counterclockwise is -340, so
    // a sweep of 20.
    double sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep <= 0) sweep += 360;
    while (sweep > 360) sweep -= 360;
    if (!ccw) sweep = -sweep;
    QPainterPath path;
    path.arcMoveTo(outline, a0);
    const QPointF startPt = path.currentPosition();
    if (r.op == MetaOp::ArcTo) {
        QPainterPath line(map(m_dc.current));
        line.lineTo(startPt);
        if (m_path)
            m_path->addPath(line);
        else
            stroke(line);
    }
    if (r.op == MetaOp::Pie) {
        path = QPainterPath(c);
        path.arcTo(outline, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcTo(outline, a0, sweep);
        if (r.op == MetaOp::Chord) path.closeSubpath();
    }
    // The current position is stored in logical units, so the device end point is mapped back.
    if (r.op == MetaOp::ArcTo) m_dc.current = m_total.inverted().map(path.currentPosition());
    if (r.op == MetaOp::Arc || r.op == MetaOp::ArcTo) {
        if (m_path)
            m_path->addPath(path);
        else
            stroke(path);
    } else {
        shape(path, path);
    }
}

void MetaPlayer::combineClip(int mode, const QRegion& region) {
    // Without a clip the whole image is the starting region; otherwise exclusion or intersection
    // would have nothing to work on.
    const QRegion current = m_dc.clip ? *m_dc.clip : QRegion(m_full);
    switch (mode) {
        case gdi::RGN_AND:
            m_dc.clip = current & region;
            break;
        case gdi::RGN_OR:
            m_dc.clip = current | region;
            break;
        case gdi::RGN_XOR:
            m_dc.clip = current ^ region;
            break;
        case gdi::RGN_DIFF:
            m_dc.clip = current - region;
            break;
        case gdi::RGN_COPY:
            m_dc.clip = region;
            break;
        default:
            break;
    }
}

// The object is copied into the state. A stock number is told by its flag bit; an unused slot or
// one outside the table yields None and leaves the selection alone.
void MetaPlayer::select(uint32_t index) {
    MetaObject o;
    if (index & gdi::STOCK_OBJECT) {
        o = stockObject(index & ~gdi::STOCK_OBJECT);
    } else if (index < m_objects.size()) {
        o = m_objects[index];
    }
    switch (o.kind) {
        case MetaObject::Pen:
            m_dc.pen = o;
            break;
        case MetaObject::Brush:
            m_dc.brush = o;
            break;
        case MetaObject::Font:
            m_dc.font = o;
            break;
        default:
            break;
    }
}

void MetaPlayer::restore(int level) {
    const int depth = static_cast<int>(m_saved.size());
    // With three saved states, -1 brings back the third and 1 the first; the restored state and
    // those above it are discarded. Level 0 or one beyond the stack is ignored.
    const int keep = level < 0 ? depth + level : level - 1;  // states left on the stack
    if (keep < 0 || keep >= depth) return;
    m_dc = m_saved[static_cast<size_t>(keep)];
    m_saved.resize(static_cast<size_t>(keep));
    updateTransform();
}

void MetaPlayer::patBlt(const QRect& box, uint32_t rop) {
    // The blit's own operation decides here, not the pen mode in m_dc.rop2.
    if (box.isEmpty() || !begin(gdi::R2_COPYPEN)) return;
    switch (rop) {
        case gdi::BLACKNESS:
            m_painter.fillRect(box, Qt::black);
            return;
        case gdi::WHITENESS:
            m_painter.fillRect(box, Qt::white);
            return;
        case gdi::DSTINVERT:
            m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            m_painter.fillRect(box, Qt::white);
            return;
        case gdi::PATINVERT:
            m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            [[fallthrough]];
        // PATCOPY and codes without a case paint the brush over the destination; PATINVERT arrives
        // here with its xor mode set.
        default:
            if (hasBrush()) m_painter.fillRect(box, brush());
    }
}

void MetaPlayer::blit(const MetaRecord& r) {
    const uint32_t rop = static_cast<uint32_t>(r.v[8]);
    const QRect box = deviceBox(r.v[0], r.v[1], double(r.v[0]) + r.v[2], double(r.v[1]) + r.v[3]);
    if (rop == gdi::BLACKNESS || rop == gdi::WHITENESS || rop == gdi::PATCOPY ||
        rop == gdi::PATINVERT || rop == gdi::DSTINVERT)
        return patBlt(box, rop);
    if (box.isEmpty() || !begin(gdi::R2_COPYPEN)) return;
    using C = QPainter::CompositionMode;
    m_painter.setCompositionMode(rop == gdi::SRCPAINT     ? C::RasterOp_SourceOrDestination
                                 : rop == gdi::SRCAND     ? C::RasterOp_SourceAndDestination
                                 : rop == gdi::SRCINVERT  ? C::RasterOp_SourceXorDestination
                                 : rop == gdi::NOTSRCCOPY ? C::RasterOp_NotSource
                                                          : C::CompositionMode_Source);
    const QRectF target(box.left(), box.top(), box.width(), box.height());
    const QRectF src = QRectF(r.v[4], r.v[5], r.v[6], r.v[7]).normalized();
    // Extents whose signs differ between source and device mirror the picture, as in GDI.
    const QPointF a = map(QPointF(r.v[0], r.v[1]));
    const QPointF b = map(QPointF(double(r.v[0]) + r.v[2], double(r.v[1]) + r.v[3]));
    // A destination width of -50 with a source width of 20 mirrors the picture; if both are
    // negative, the two reversals cancel.
    const bool flipX = (b.x() < a.x()) != (r.v[6] < 0), flipY = (b.y() < a.y()) != (r.v[7] < 0);
    if (!flipX && !flipY) return m_painter.drawImage(target, r.image, src);
    // Only the source area is cut out, so that mirroring turns it about its own middle, not the
    // whole bitmap's.
    const QRect part = src.toAlignedRect() & r.image.rect();
    if (part.isEmpty()) return;
    m_painter.drawImage(target, r.image.copy(part).mirrored(flipX, flipY));
}

void MetaPlayer::text(const MetaRecord& r) {
    if (m_path) return;
    const int options = r.v[2];
    const bool update = (m_dc.textAlign & gdi::TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the current position and the record's own point is
    // ignored.
    const QPointF ref = map(update ? m_dc.current : QPointF(r.v[0], r.v[1]));
    const QRect clipBox = deviceBox(r.v + 3);
    // Comes before the tests for text and fonts, because a record without characters may still
    // fill its rectangle.
    if ((options & gdi::ETO_OPAQUE) && begin(gdi::R2_COPYPEN))
        m_painter.fillRect(clipBox, m_dc.bkColour);
    if (!m_textReady || r.text.isEmpty()) return;
    const MetaObject& f = m_dc.font;
    // Under a quarter turn m22 is 0 and m21 carries the scale, so the two are added.
    const double scaleY = std::abs(m_total.m22()) + std::abs(m_total.m21());
    const double scaleX = std::abs(m_total.m11()) + std::abs(m_total.m12());
    // A positive height is the cell height, a negative one the character (em) height.
    double px = (f.height == 0 ? 16 * m_device.m22() : std::abs(f.height) * scaleY);
    // A height of 20 at scale 2 gives 40 * 0.85 = 34 pixels, a height of -20 gives 40; 0 stands
    // for 16 reference device pixels.
    if (f.height > 0) px *= 0.85;
    QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : fontFamilyFor(f.face));
    if (!std::isfinite(px)) return;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(px, 4096.0)))));
    // Weight 0 leaves the choice open and becomes 400, the normal weight.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF fm(font);
    std::vector<double> advances;
    double width = 0;
    // Advances from the record win over the font's widths; characters beyond the end of the list
    // fall back to the font. The sum is needed before drawing, for right and centred alignment.
    for (qsizetype i = 0; i < r.text.size(); ++i) {
        const double a = static_cast<size_t>(i) < r.counts.size()
                             ? r.counts[static_cast<size_t>(i)] * scaleX
                             : fm.horizontalAdvance(r.text[i]);
        advances.push_back(a);
        width += a;
    }
    // TA_CENTER and TA_BASELINE have all bits of their group set, so they serve as masks for the
    // horizontal and vertical alignment.
    const int h = m_dc.textAlign & gdi::TA_CENTER;
    const int v = m_dc.textAlign & gdi::TA_BASELINE;
    const double dx = h == gdi::TA_CENTER ? -width / 2 : h == gdi::TA_RIGHT ? -width : 0;
    // Characters are drawn on the baseline: top-aligned text moves down by the ascent,
    // bottom-aligned text up by the descent.
    const double dy = v == gdi::TA_BASELINE ? 0 : v == gdi::TA_BOTTOM ? -fm.descent() : fm.ascent();
    if (!begin(gdi::R2_COPYPEN)) return;
    // Narrows the clip begin() has just set; the next begin() puts it back.
    if (options & gdi::ETO_CLIPPED) m_painter.setClipRect(clipBox, Qt::IntersectClip);
    // Encloses the shift and rotation, since other drawing expects the painter without a
    // transform.
    m_painter.save();
    m_painter.translate(ref);
    // Escapement is in tenths of a degree counterclockwise while Qt turns clockwise: 900 becomes
    // -90.
    m_painter.rotate(-f.escapement / 10.0);
    if (m_dc.bkMode == gdi::OPAQUE)
        m_painter.fillRect(QRectF(dx, dy - fm.ascent(), width, fm.height()), m_dc.bkColour);
    m_painter.setFont(font);
    m_painter.setPen(m_dc.textColour);
    double x = dx;
    for (qsizetype i = 0; i < r.text.size(); ++i) {
        m_painter.drawText(QPointF(x, dy), QString(r.text[i]));
        x += advances[static_cast<size_t>(i)];
    }
    m_painter.restore();
    if (update) m_dc.current = m_total.inverted().map(ref + QPointF(h == 0 ? width : 0, 0));
}

// Cases that end in `break` reach updateTransform() at the bottom; those that `return` skip it. A
// case that changes the mapping, such as an origin, an extent or the world matrix, must therefore
// use `break`.
void MetaPlayer::step(const MetaRecord& r) {
    const int32_t* v = r.v;
    switch (r.op) {
        case MetaOp::SetMapMode:
            if (v[0] >= gdi::MM_TEXT && v[0] <= gdi::MM_ANISOTROPIC) m_dc.mapMode = v[0];
            break;
        case MetaOp::SetWindowOrg:
            m_dc.winOrg = QPointF(v[0], v[1]);
            break;
        case MetaOp::SetWindowExt:
            // A zero extent is ignored: the window's become divisors in updateTransform().
            if (v[0] && v[1]) m_dc.winExt = QPointF(v[0], v[1]);
            break;
        case MetaOp::SetViewportOrg:
            m_dc.vpOrg = QPointF(v[0], v[1]);
            break;
        case MetaOp::SetViewportExt:
            if (v[0] && v[1]) m_dc.vpExt = QPointF(v[0], v[1]);
            break;
        case MetaOp::OffsetWindowOrg:
            m_dc.winOrg += QPointF(v[0], v[1]);
            break;
        case MetaOp::OffsetViewportOrg:
            m_dc.vpOrg += QPointF(v[0], v[1]);
            break;
        case MetaOp::ScaleWindowExt:
        case MetaOp::ScaleViewportExt: {
            if (!v[0] || !v[1] || !v[2] || !v[3]) break;
            QPointF& ext = r.op == MetaOp::ScaleWindowExt ? m_dc.winExt : m_dc.vpExt;
            ext = QPointF(ext.x() * v[0] / v[1], ext.y() * v[2] / v[3]);
            break;
        }
        case MetaOp::SetWorldTransform:
        case MetaOp::ModifyWorldTransform:
            // Mode 1 resets the matrix and needs no matrix of its own; in other modes one that
            // cannot be inverted is ignored.
            if (!r.xform.isInvertible() && v[0] != 1) break;
            if (v[0] == 1) m_dc.world = QTransform();
            // Mode 2 applies the new matrix before the current one, mode 3 after it.
            if (v[0] == 2) m_dc.world = r.xform * m_dc.world;
            if (v[0] == 3) m_dc.world = m_dc.world * r.xform;
            if (v[0] == 4) m_dc.world = r.xform;
            break;
        case MetaOp::SaveDC:
            if (m_saved.size() < kMaxSavedStates) m_saved.push_back(m_dc);
            break;
        case MetaOp::RestoreDC:
            restore(v[0]);
            break;
        case MetaOp::CreatePen:
        case MetaOp::CreateBrush:
        case MetaOp::CreateFont:
        case MetaOp::CreateEmpty: {
            if (v[0] < 0 || static_cast<size_t>(v[0]) >= m_objects.size()) break;
            MetaObject o;
            if (r.op == MetaOp::CreatePen) {
                o.kind = MetaObject::Pen, o.style = v[1], o.width = v[2], o.colour = colourOf(v[3]);
            } else if (r.op == MetaOp::CreateBrush) {
                o.kind = MetaObject::Brush, o.style = v[1], o.colour = colourOf(v[2]),
                o.hatch = v[3];
                o.pattern = r.image;
            } else if (r.op == MetaOp::CreateFont) {
                o.kind = MetaObject::Font, o.height = v[1], o.escapement = v[3], o.weight = v[5];
                o.italic = v[6] != 0, o.underline = v[7] != 0, o.strikeout = v[8] != 0;
                o.face = r.text;
            }
            m_objects[static_cast<size_t>(v[0])] = o;
            break;
        }
        case MetaOp::SelectObject:
            select(static_cast<uint32_t>(v[0]));
            break;
        // Clears the slot only: a pen, brush or font still selected was copied into m_dc and goes
        // on drawing.
        case MetaOp::DeleteObject:
            if (v[0] >= 0 && static_cast<size_t>(v[0]) < m_objects.size())
                m_objects[static_cast<size_t>(v[0])] = MetaObject();
            return;
        case MetaOp::SetTextColor:
            m_dc.textColour = colourOf(v[0]);
            return;
        case MetaOp::SetBkColor:
            m_dc.bkColour = colourOf(v[0]);
            return;
        case MetaOp::SetBkMode:
            m_dc.bkMode = v[0];
            return;
        case MetaOp::SetTextAlign:
            m_dc.textAlign = v[0];
            return;
        case MetaOp::SetPolyFillMode:
            m_dc.fillMode = v[0];
            return;
        case MetaOp::SetRop2:
            m_dc.rop2 = v[0];
            return;
        case MetaOp::SetArcDirection:
            m_dc.arcDirection = v[0];
            return;
        case MetaOp::MoveTo:
            m_dc.current = QPointF(v[0], v[1]);
            // Rounded like the ends of lines, so that openLines() finds the same position and
            // continues the figure.
            if (m_path) m_path->moveTo(QPointF(mapRound(m_dc.current)));
            return;
        case MetaOp::LineTo: {
            const QPolygonF line{QPointF(mapRound(m_dc.current)),
                                 QPointF(mapRound(QPointF(v[0], v[1])))};
            openLines(line);
            m_dc.current = QPointF(v[0], v[1]);
            return;
        }
        case MetaOp::Polyline:
            openLines(devicePolygon(r.points, 0, r.points.size()));
            return;
        case MetaOp::PolylineTo: {
            if (r.points.empty()) return;
            QPolygonF poly = devicePolygon(r.points, 0, r.points.size());
            poly.prepend(QPointF(mapRound(m_dc.current)));
            openLines(poly);
            m_dc.current = r.points.back();
            return;
        }
        case MetaOp::PolyPolyline: {
            size_t at = 0;
            for (int32_t n : r.counts) {
                // A negative count would turn huge as size_t, so the rest is dropped.
                if (n < 0) break;
                openLines(devicePolygon(r.points, at, static_cast<size_t>(n)));
                at += static_cast<size_t>(n);
            }
            return;
        }
        case MetaOp::Polygon:
        case MetaOp::PolyPolygon: {
            QPainterPath path;
            std::vector<int32_t> counts = r.counts;
            if (r.op == MetaOp::Polygon) counts = {static_cast<int32_t>(r.points.size())};
            size_t at = 0;
            for (int32_t n : counts) {
                if (n < 0) break;
                QPolygonF poly = devicePolygon(r.points, at, static_cast<size_t>(n));
                // Advanced before the size test, so that a skipped ring does not shift the ones
                // after it.
                at += static_cast<size_t>(n);
                if (poly.size() < 2) continue;
                path.addPolygon(poly);
                path.closeSubpath();
            }
            // All rings share one path, so overlaps become holes or not by the fill mode.
            shape(path, path);
            return;
        }
        case MetaOp::PolyBezier:
        case MetaOp::PolyBezierTo: {
            if (r.points.empty()) return;
            const bool to = r.op == MetaOp::PolyBezierTo;
            // PolyBezierTo starts at the current position and uses points from index 0; PolyBezier
            // takes its first point as the start.
            const QPainterPath path =
                bezierPath(r.points, to ? m_dc.current : QPointF(r.points[0]), to ? 0 : 1);
            if (m_path) {
                m_path->connectPath(path);
            } else {
                stroke(path);
            }
            // With 7 points, 6 belong to whole curves and the current position becomes the sixth.
            const size_t used = to ? r.points.size() / 3 * 3 : 0;  // whole curves only
            if (used) m_dc.current = r.points[used - 1];
            return;
        }
        case MetaOp::Rectangle:
        case MetaOp::RoundRect:
        case MetaOp::Ellipse: {
            if (m_total.isRotating()) return turnedShape(r);
            const QRect box = deviceBox(v);
            if (box.width() <= 0 || box.height() <= 0) return;
            // For a box 10 pixels wide from 10, the interior reaches from 10 to 20 and the outline
            // from 10 to 19, through the last pixel.
            const QRectF interior(box.left(), box.top(), box.width(), box.height());
            const QRectF outline(box.left(), box.top(), box.width() - 1, box.height() - 1);
            // The interior under a pen lies inside the outline's pixel centres.
            const QRectF inner = outline.translated(0.5, 0.5);
            QPainterPath in, out;
            if (r.op == MetaOp::Rectangle) {
                in.addRect(interior);
                out.addPolygon(QPolygonF(outline));
                out.closeSubpath();
            } else if (r.op == MetaOp::Ellipse) {
                in.addEllipse(hasPen() ? inner : interior);
                out.addEllipse(outline);
            } else {
                // Subtracting the mapped origin removes the shift and leaves the corner's size;
                // half of it is the radius.
                const QPointF corner =
                    m_total.map(QPointF(v[4], v[5])) - m_total.map(QPointF(0, 0));
                const double cw = std::abs(corner.x()) / 2, ch = std::abs(corner.y()) / 2;
                in.addRoundedRect(hasPen() ? inner : interior, cw, ch);
                out.addRoundedRect(outline, cw, ch);
            }
            if (m_path) {
                m_path->addPath(out);
            } else {
                fill(in);
                stroke(out);
            }
            return;
        }
        case MetaOp::Arc:
        case MetaOp::ArcTo:
        case MetaOp::Chord:
        case MetaOp::Pie:
            arc(r);
            return;
        case MetaOp::SetPixel: {
            // Writes to the image directly, past begin(), so the clip is tested by hand; the
            // bounds test also keeps setPixel() inside the image.
            const QPoint p = mapRound(QPointF(v[0], v[1]));
            if (m_full.contains(p) && (!m_dc.clip || m_dc.clip->contains(p)))
                m_image.setPixel(p, colourOf(v[2]).rgb());
            return;
        }
        case MetaOp::BeginPath:
            m_path = QPainterPath();
            return;
        case MetaOp::EndPath:
            // An EndPath without an open path keeps the last finished one.
            if (m_path) m_donePath = *m_path;
            m_path.reset();
            return;
        case MetaOp::CloseFigure:
            if (m_path) m_path->closeSubpath();
            return;
        case MetaOp::AbortPath:
            m_path.reset();
            m_donePath = QPainterPath();
            return;
        case MetaOp::FillPath:
        case MetaOp::StrokePath:
        case MetaOp::StrokeAndFillPath: {
            // A finished path is good for one use, so it is emptied as it is taken.
            QPainterPath path = m_donePath;
            m_donePath = QPainterPath();
            if (r.op != MetaOp::StrokePath) {
                QPainterPath closed = path;
                closed.closeSubpath();
                fill(closed);
            }
            if (r.op != MetaOp::FillPath) stroke(path);
            return;
        }
        case MetaOp::SelectClipPath: {
            QPainterPath path = m_donePath;
            m_donePath = QPainterPath();
            path.setFillRule(m_dc.fillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            // QRegion takes polygons of whole pixels, so curves are flattened and rounded first.
            combineClip(v[0],
                        QRegion(path.toFillPolygon().toPolygon(),
                                m_dc.fillMode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill));
            return;
        }
        case MetaOp::IntersectClipRect:
        case MetaOp::ExcludeClipRect: {
            const QRect box = deviceBox(v);
            combineClip(r.op == MetaOp::IntersectClipRect ? gdi::RGN_AND : gdi::RGN_DIFF,
                        QRegion(box));
            return;
        }
        case MetaOp::SetClipRects: {
            if (r.points.empty()) {
                // Copy mode without rectangles lifts the clip; other modes leave it unchanged.
                if (v[0] == gdi::RGN_COPY) m_dc.clip.reset();
                return;
            }
            QRegion region;
            // Each union costs the rectangles so far: a region of more is held to the first ones.
            const size_t n = std::min(r.points.size(), 2 * kMaxClipRects);
            for (size_t i = 0; i + 1 < n; i += 2) {
                // Region rectangles are in reference device pixels, so world and page transforms
                // do not apply: m_device is used, not m_total.
                const QPoint a = devicePixel(m_device.map(QPointF(r.points[i])));
                const QPoint b = devicePixel(m_device.map(QPointF(r.points[i + 1])));
                // The right and bottom edges are exclusive, hence the step back by a pixel.
                // Cutting to the image keeps the region small.
                region |= QRect(a, b - QPoint(1, 1)).normalized() & m_full;
            }
            combineClip(v[0], region);
            return;
        }
        case MetaOp::TextOut:
            text(r);
            return;
        case MetaOp::PatBlt: {
            patBlt(deviceBox(v[0], v[1], double(v[0]) + v[2], double(v[1]) + v[3]),
                   static_cast<uint32_t>(v[4]));
            return;
        }
        case MetaOp::DibBlt:
            blit(r);
            return;
    }
    updateTransform();
}

}  // namespace

void playMetaPicture(const MetaPicture& pic, QImage& image) {
    // The constructor divides by the frame's size and the densities, and a null image cannot be
    // painted on.
    if (image.isNull() || pic.frame.width() <= 0 || pic.frame.height() <= 0 || pic.pxPerMmX <= 0 ||
        pic.pxPerMmY <= 0)
        return;
    MetaPlayer player(pic, image);
    player.play();
}
