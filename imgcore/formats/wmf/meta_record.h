// MetaRecord: one drawing command of a Windows or enhanced metafile, in the form the player
// draws. Both file kinds are parsed into the same list; coordinates are logical units widened
// to 32 bits, objects are addressed by their slot in the picture's object table.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <vector>

enum class MetaOp : uint8_t {
    SetMapMode,
    SetWindowOrg,
    SetWindowExt,
    SetViewportOrg,
    SetViewportExt,
    OffsetWindowOrg,
    OffsetViewportOrg,
    ScaleWindowExt,    // v: xNum, xDenom, yNum, yDenom
    ScaleViewportExt,  // v: xNum, xDenom, yNum, yDenom
    SetWorldTransform,
    ModifyWorldTransform,  // v[0]: 1 identity, 2 left multiply, 3 right multiply, 4 set
    SaveDC,
    RestoreDC,     // v[0]: relative (< 0) or absolute level
    CreatePen,     // v: slot, style, width, colour
    CreateBrush,   // v: slot, style, colour, hatch; image for pattern brushes
    CreateFont,    // v: slot, height, width, escapement, orientation, weight, italic,
                   // underline, strikeout, charset; text: face name
    CreateEmpty,   // v: slot (palettes, regions: a slot taken, nothing drawn with it)
    SelectObject,  // v[0]: slot, or a stock object with bit 31 set
    DeleteObject,  // v[0]: slot
    SetTextColor,
    SetBkColor,
    SetBkMode,
    SetTextAlign,
    SetPolyFillMode,
    SetRop2,
    SetArcDirection,
    MoveTo,
    LineTo,
    Polyline,
    PolylineTo,
    Polygon,
    PolyPolygon,   // counts: points of each polygon
    PolyPolyline,  // counts: points of each polyline
    PolyBezier,
    PolyBezierTo,
    Rectangle,  // v: left, top, right, bottom
    RoundRect,  // v: left, top, right, bottom, corner width, corner height
    Ellipse,
    Arc,  // v: box, then start x, y and end x, y
    ArcTo,
    Chord,
    Pie,
    SetPixel,  // v: x, y, colour
    BeginPath,
    EndPath,
    CloseFigure,
    AbortPath,
    FillPath,
    StrokePath,
    StrokeAndFillPath,
    SelectClipPath,     // v[0]: region mode
    IntersectClipRect,  // v: left, top, right, bottom
    ExcludeClipRect,
    SetClipRects,  // device rectangles (v: mode; points: pairs of corners); none: no clip
    TextOut,       // v: x, y, options, clip rectangle (4); text; counts: advances
    PatBlt,        // v: x, y, w, h, raster op
    DibBlt,        // v: dest x, y, w, h, source x, y, w, h, raster op; image
};

// GDI's constants as the records store them.
namespace gdi {
enum : int { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS };
enum : int { MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { R2_BLACK = 1, R2_NOP = 11, R2_COPYPEN = 13, R2_WHITE = 16 };
enum : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5 };
enum : int { BS_DIBPATTERNPT = 6 };
enum : int { PS_SOLID = 0, PS_NULL = 5, PS_INSIDEFRAME = 6, PS_STYLE_MASK = 0x0F };
enum : int { PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00 };
enum : int { PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000 };
enum : int { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
enum : int { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum : uint32_t { STOCK_OBJECT = 0x80000000u };
enum : uint32_t { SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6 };
enum : uint32_t { SRCINVERT = 0x00660046, NOTSRCCOPY = 0x00330008, PATCOPY = 0x00F00021 };
enum : uint32_t { PATINVERT = 0x005A0049, DSTINVERT = 0x00550009 };
enum : uint32_t { BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062 };
}  // namespace gdi

struct MetaRecord {
    explicit MetaRecord(MetaOp o) : op(o) {}
    MetaOp op;
    int32_t v[12] = {};
    std::vector<QPoint> points;
    std::vector<int32_t> counts;
    QTransform xform;  // world transforms
    QString text;
    QImage image;  // DIB blits and pattern brushes
};

// A whole picture: its records, its frame and the device it was made for.
struct MetaPicture {
    std::vector<MetaRecord> records;
    QRectF frame;         // 0.01 mm; empty when the file gives none
    double pxPerMmX = 0;  // reference device pixels per millimetre
    double pxPerMmY = 0;
    int objectSlots = 0;  // size of the object table
    // Page state before the first record (a Windows metafile's window comes from its
    // placeable header or its first window extent).
    int mapMode = gdi::MM_TEXT;
    QPointF windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
};
