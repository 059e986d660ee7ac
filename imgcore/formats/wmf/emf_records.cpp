/*
 * Walks an enhanced metafile record by record and translates it into the MetaRecord list that the
 * player draws from. parseEmfRecords() takes the frame, the reference device's resolution and the
 * object slot count from the header, then hands each later record, up to the end record, to
 * EmfParser::record(). That method checks the record's length, copies its fields into the numbered
 * v entries, points, counts, text or image of a new MetaRecord, and appends it. The meaning of
 * each v entry is an agreement with the player, so both sides must change together. Nothing is
 * drawn here, and the order of the records is kept.
 */
#include "imgcore/formats/wmf/emf_records.h"

#include <bit>

#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/wmf/dib_image.h"
#include "imgcore/formats/wmf/meta_text.h"

namespace {

// The bytes of one record (from its type field on), read with bounds checks.
class EmfFields {
  public:
    explicit EmfFields(std::span<const uint8_t> b) : m_b(b) {}
    size_t size() const { return m_b.size(); }
    bool has(size_t bytes) const { return bytes <= m_b.size(); }
    // These readers do not test `off`: a caller must first have established with has() that the
    // field lies inside the record. Offsets count from the record's type field, so the first
    // parameter is at 8.
    int32_t i(size_t off) const { return static_cast<int32_t>(getLE32(m_b.data() + off)); }
    uint32_t u(size_t off) const { return getLE32(m_b.data() + off); }
    int16_t s16(size_t off) const { return static_cast<int16_t>(getLE16(m_b.data() + off)); }
    float f(size_t off) const { return std::bit_cast<float>(u(off)); }
    uint8_t byte(size_t off) const { return m_b[off]; }
    // `len` bytes at `off`, or an empty span when they lie outside the record.
    std::span<const uint8_t> bytes(uint64_t off, uint64_t len) const {
        // Written as a subtraction so that a huge offset plus length cannot wrap; the first test
        // keeps the subtraction from going below zero.
        if (off > m_b.size() || len > m_b.size() - off) return {};
        return m_b.subspan(static_cast<size_t>(off), static_cast<size_t>(len));
    }

  private:
    std::span<const uint8_t> m_b;
};

enum : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    // record() picks the operation for these four types by their distance from kSetWindowExtEx, so
    // they must stay consecutive and in this order.
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kEof = 14,
    kSetPixelV = 15,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExtEx = 31,
    kScaleWindowExtEx = 32,
    kSaveDC = 33,
    kRestoreDC = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kCreatePalette = 49,
    kLineTo = 54,
    kArcTo = 55,
    kSetArcDirection = 57,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kSetDIBitsToDevice = 80,
    kStretchDIBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
};

enum : uint32_t { kPsGeometric = 0x10000 };

class EmfParser {
  public:
    explicit EmfParser(MetaPicture& pic) : m_pic(pic) {}
    void record(uint32_t type, const EmfFields& f);

  private:
    // The reference points into the vector and is good only until the next record is appended.
    MetaRecord& add(MetaOp op) {
        m_pic.records.push_back(MetaRecord{op});
        return m_pic.records.back();
    }
    // Creation records naming a slot beyond the header's count are dropped; objectSlots must
    // therefore be set before the first record is parsed.
    bool slotOk(uint32_t ih) const { return ih < static_cast<uint32_t>(m_pic.objectSlots); }
    // n points at `off`, 32-bit (wide) or 16-bit pairs; false when they overrun the record.
    static bool readPoints(const EmfFields& f, size_t off, uint64_t n, bool wide,
                           std::vector<QPoint>& out) {
        const uint64_t each = wide ? 8 : 4;
        // Comparing n with the number of points that fit happens before reserve(), so a huge count
        // cannot request memory: 40 bytes left hold 5 wide or 10 narrow points.
        if (off > f.size() || n > (f.size() - off) / each) return false;
        out.reserve(static_cast<size_t>(n));
        for (uint64_t k = 0; k < n; ++k) {
            const size_t at = off + static_cast<size_t>(k * each);
            out.emplace_back(wide ? f.i(at) : f.s16(at), wide ? f.i(at + 4) : f.s16(at + 2));
        }
        return true;
    }
    void poly(MetaOp op, const EmfFields& f, bool wide);
    void polyPoly(MetaOp op, const EmfFields& f, bool wide);
    void text(const EmfFields& f, bool wide);
    void blit(const EmfFields& f, uint32_t type);
    // Reads four consecutive fields at offBmi: offset and length of the header, then offset and
    // length of the rows. A range outside the record becomes an empty span, for which dibToImage()
    // returns a null image.
    QImage dibAt(const EmfFields& f, size_t offBmi, bool* bottomUp = nullptr) const {
        return dibToImage(f.bytes(f.u(offBmi), f.u(offBmi + 4)),
                          f.bytes(f.u(offBmi + 8), f.u(offBmi + 12)), bottomUp);
    }

    MetaPicture& m_pic;
};

void EmfParser::poly(MetaOp op, const EmfFields& f, bool wide) {
    // Bytes 8 to 23 hold the record's bounds, which are not used; the count is at 24 and the
    // points start at 28.
    if (!f.has(28)) return;
    MetaRecord r{op};
    if (readPoints(f, 28, f.u(24), wide, r.points)) m_pic.records.push_back(std::move(r));
}

void EmfParser::polyPoly(MetaOp op, const EmfFields& f, bool wide) {
    if (!f.has(32)) return;
    const uint64_t polys = f.u(24), total = f.u(28);
    if (polys > (f.size() - 32) / 4) return;
    MetaRecord r{op};
    uint64_t sum = 0;
    for (uint64_t k = 0; k < polys; ++k) {
        r.counts.push_back(f.i(32 + static_cast<size_t>(4 * k)));
        // Summed unsigned in 64 bits. A count that turned negative in r.counts adds at least 2^31
        // here, and no record can hold that many points, so such a record is dropped below.
        sum += f.u(32 + static_cast<size_t>(4 * k));
    }
    if (sum != total) return;
    if (readPoints(f, 32 + static_cast<size_t>(4 * polys), total, wide, r.points))
        m_pic.records.push_back(std::move(r));
}

void EmfParser::text(const EmfFields& f, bool wide) {
    if (!f.has(76)) return;
    const uint32_t chars = f.u(44);
    const auto str = f.bytes(f.u(48), uint64_t{chars} * (wide ? 2 : 1));
    // A nonzero count with an empty span means the string lies outside the record. A count of 0
    // still passes, because the record may only ask for its rectangle to be filled.
    if (chars && str.empty()) return;
    MetaRecord& r = add(MetaOp::TextOut);
    r.v[0] = f.i(36), r.v[1] = f.i(40), r.v[2] = f.i(52);
    for (int k = 0; k < 4; ++k) r.v[3 + k] = f.i(56 + 4 * static_cast<size_t>(k));
    r.text = wide ? decodeUtf16Text(str) : decodeCharsetText(str, 0);
    // Here counts carries one advance per character, in logical units. Without a usable array it
    // stays empty and the player takes the font's own widths.
    const auto dx = f.bytes(f.u(72), uint64_t{chars} * 4);
    if (f.u(72) && !dx.empty())
        for (uint32_t k = 0; k < chars; ++k)
            r.counts.push_back(static_cast<int32_t>(getLE32(dx.data() + 4 * k)));
}

void EmfParser::blit(const EmfFields& f, uint32_t type) {
    // Entries 0 to 3 are the destination's x, y, width and height, 4 to 7 the same for the source,
    // and 8 the raster operation.
    MetaRecord r{MetaOp::DibBlt};
    if (type == kBitBlt || type == kStretchBlt) {
        if (!f.has(type == kBitBlt ? 100 : 108)) return;
        r.v[0] = f.i(24), r.v[1] = f.i(28), r.v[2] = f.i(32), r.v[3] = f.i(36);
        r.v[8] = f.i(40);
        if (f.u(88) == 0) {  // no source: the brush is painted
            MetaRecord& p = add(MetaOp::PatBlt);
            for (int k = 0; k < 4; ++k) p.v[k] = r.v[k];
            p.v[4] = r.v[8];
            return;
        }
        r.v[4] = f.i(44), r.v[5] = f.i(48);
        // BitBlt stores no source size, so the destination's is used.
        r.v[6] = type == kStretchBlt ? f.i(100) : r.v[2];
        r.v[7] = type == kStretchBlt ? f.i(104) : r.v[3];
        r.image = dibAt(f, 84);
    } else {
        if (!f.has(type == kStretchDIBits ? 80 : 76)) return;
        r.v[0] = f.i(24), r.v[1] = f.i(28), r.v[4] = f.i(32), r.v[5] = f.i(36);
        r.v[6] = f.i(40), r.v[7] = f.i(44);
        // SetDIBitsToDevice has neither a destination size nor a raster operation: it takes the
        // source size and a plain copy.
        r.v[2] = type == kStretchDIBits ? f.i(72) : r.v[6];
        r.v[3] = type == kStretchDIBits ? f.i(76) : r.v[7];
        r.v[8] = type == kStretchDIBits ? f.i(68) : static_cast<int32_t>(gdi::SRCCOPY);
        if (f.u(64) != 0) return;  // palette indices into a palette the player does not keep
        // Rows come back top first, so the source y is turned over: an image of 100 rows with y =
        // 10 and height 30 starts at row 100 - 10 - 30 = 60.
        bool bottomUp = false;
        r.image = dibAt(f, 48, &bottomUp);
        // The source area of a bottom-up DIB counts from its lower left corner.
        if (bottomUp) r.v[5] = static_cast<int32_t>(r.image.height() - int64_t{r.v[5]} - r.v[7]);
    }
    if (!r.image.isNull()) m_pic.records.push_back(std::move(r));
}

// Each case tests the record's length before it touches a field and skips the record when it is
// too short; nothing here reports an error. The 16-bit variants share a handler with the 32-bit
// ones, told apart by the `wide` argument made from the type.
void EmfParser::record(uint32_t type, const EmfFields& f) {
    switch (type) {
        case kPolyBezier:
        case kPolyBezier16:
            return poly(MetaOp::PolyBezier, f, type == kPolyBezier);
        case kPolygon:
        case kPolygon16:
            return poly(MetaOp::Polygon, f, type == kPolygon);
        case kPolyline:
        case kPolyline16:
            return poly(MetaOp::Polyline, f, type == kPolyline);
        case kPolyBezierTo:
        case kPolyBezierTo16:
            return poly(MetaOp::PolyBezierTo, f, type == kPolyBezierTo);
        case kPolylineTo:
        case kPolylineTo16:
            return poly(MetaOp::PolylineTo, f, type == kPolylineTo);
        case kPolyPolyline:
        case kPolyPolyline16:
            return polyPoly(MetaOp::PolyPolyline, f, type == kPolyPolyline);
        case kPolyPolygon:
        case kPolyPolygon16:
            return polyPoly(MetaOp::PolyPolygon, f, type == kPolyPolygon);
        case kSetWindowExtEx:
        case kSetWindowOrgEx:
        case kSetViewportExtEx:
        case kSetViewportOrgEx:
        case kMoveToEx:
        case kLineTo: {
            if (!f.has(16)) return;
            static constexpr MetaOp kOps[] = {MetaOp::SetWindowExt, MetaOp::SetWindowOrg,
                                              MetaOp::SetViewportExt, MetaOp::SetViewportOrg};
            // For instance kSetViewportExtEx gives 11 - 9 = 2, the third entry of kOps.
            const MetaOp op = type == kMoveToEx ? MetaOp::MoveTo
                              : type == kLineTo ? MetaOp::LineTo
                                                : kOps[type - kSetWindowExtEx];
            MetaRecord& r = add(op);
            r.v[0] = f.i(8), r.v[1] = f.i(12);
            return;
        }
        case kSetPixelV:
            if (f.has(20)) {
                MetaRecord& r = add(MetaOp::SetPixel);
                r.v[0] = f.i(8), r.v[1] = f.i(12), r.v[2] = f.i(16);
            }
            return;
        case kSetMapMode:
        case kSetBkMode:
        case kSetPolyFillMode:
        case kSetRop2:
        case kSetTextAlign:
        case kSetTextColor:
        case kSetBkColor:
        case kRestoreDC:
        case kSelectObject:
        case kDeleteObject:
        case kSetArcDirection:
        case kSelectClipPath: {
            if (!f.has(12)) return;
            const MetaOp op = type == kSetMapMode        ? MetaOp::SetMapMode
                              : type == kSetBkMode       ? MetaOp::SetBkMode
                              : type == kSetPolyFillMode ? MetaOp::SetPolyFillMode
                              : type == kSetRop2         ? MetaOp::SetRop2
                              : type == kSetTextAlign    ? MetaOp::SetTextAlign
                              : type == kSetTextColor    ? MetaOp::SetTextColor
                              : type == kSetBkColor      ? MetaOp::SetBkColor
                              : type == kRestoreDC       ? MetaOp::RestoreDC
                              : type == kSelectObject    ? MetaOp::SelectObject
                              : type == kDeleteObject    ? MetaOp::DeleteObject
                              : type == kSetArcDirection ? MetaOp::SetArcDirection
                                                         : MetaOp::SelectClipPath;
            // One parameter, kept as its 32 bits: a stock object's high bit survives in the signed
            // entry, and the player casts it back in SelectObject.
            add(op).v[0] = f.i(8);
            return;
        }
        case kExcludeClipRect:
        case kIntersectClipRect:
        case kEllipse:
        case kRectangle:
        case kRoundRect:
        case kArc:
        case kChord:
        case kPie:
        case kArcTo: {
            const bool corner = type == kRoundRect;
            const bool arc = type == kArc || type == kChord || type == kPie || type == kArcTo;
            // Eight bytes of type and size plus the parameters: 8 integers for arcs (40), 6 for
            // rounded rectangles (32), 4 for plain boxes (24).
            if (!f.has(arc ? 40 : corner ? 32 : 24)) return;
            const MetaOp op = type == kExcludeClipRect     ? MetaOp::ExcludeClipRect
                              : type == kIntersectClipRect ? MetaOp::IntersectClipRect
                              : type == kEllipse           ? MetaOp::Ellipse
                              : type == kRectangle         ? MetaOp::Rectangle
                              : type == kRoundRect         ? MetaOp::RoundRect
                              : type == kArc               ? MetaOp::Arc
                              : type == kChord             ? MetaOp::Chord
                              : type == kPie               ? MetaOp::Pie
                                                           : MetaOp::ArcTo;
            MetaRecord& r = add(op);
            const int n = arc ? 8 : corner ? 6 : 4;
            for (int k = 0; k < n; ++k) r.v[k] = f.i(8 + 4 * static_cast<size_t>(k));
            return;
        }
        case kScaleViewportExtEx:
        case kScaleWindowExtEx:
            if (f.has(24)) {
                MetaRecord& r = add(type == kScaleWindowExtEx ? MetaOp::ScaleWindowExt
                                                              : MetaOp::ScaleViewportExt);
                for (int k = 0; k < 4; ++k) r.v[k] = f.i(8 + 4 * static_cast<size_t>(k));
            }
            return;
        case kSaveDC:
            add(MetaOp::SaveDC);
            return;
        case kSetWorldTransform:
        case kModifyWorldTransform:
            if (f.has(type == kSetWorldTransform ? 32 : 36)) {
                MetaRecord& r = add(type == kSetWorldTransform ? MetaOp::SetWorldTransform
                                                               : MetaOp::ModifyWorldTransform);
                // The file's matrix order, m11, m12, m21, m22, dx, dy, is the order this
                // constructor takes.
                r.xform = QTransform(f.f(8), f.f(12), f.f(16), f.f(20), f.f(24), f.f(28));
                // Mode 4 makes the player replace its matrix, so a set record runs through the
                // same code as a modify record.
                r.v[0] = type == kSetWorldTransform ? 4 : f.i(32);
            }
            return;
        case kCreatePen:
            if (f.has(28) && slotOk(f.u(8))) {
                MetaRecord& r = add(MetaOp::CreatePen);
                // The pen width is stored as a point; only its x at 16 is used.
                r.v[0] = f.i(8), r.v[1] = f.i(12), r.v[2] = f.i(16), r.v[3] = f.i(24);
            }
            return;
        case kExtCreatePen:
            if (f.has(52) && slotOk(f.u(8))) {
                MetaRecord& r = add(MetaOp::CreatePen);
                const uint32_t style = f.u(28);
                r.v[0] = f.i(8);
                // A null brush makes the pen invisible. The low 16 bits keep dash style, end cap
                // and join; the pen type above them is dropped.
                r.v[1] =
                    f.i(36) == gdi::BS_NULL ? gdi::PS_NULL : static_cast<int32_t>(style & 0xFFFF);
                // Cosmetic pens get width 0, which the player draws one pixel wide.
                r.v[2] = (style & kPsGeometric) ? f.i(32) : 0;
                r.v[3] = f.i(40);
            }
            return;
        case kCreateBrushIndirect:
            if (f.has(24) && slotOk(f.u(8))) {
                MetaRecord& r = add(MetaOp::CreateBrush);
                r.v[0] = f.i(8), r.v[1] = f.i(12), r.v[2] = f.i(16), r.v[3] = f.i(20);
            }
            return;
        case kCreateMonoBrush:
        case kCreateDibPatternBrushPt:
            if (f.has(32) && slotOk(f.u(8))) {
                MetaRecord& r = add(MetaOp::CreateBrush);
                r.v[0] = f.i(8), r.v[1] = gdi::BS_DIBPATTERN;
                r.image = dibAt(f, 16);
                // With an unusable bitmap the slot still gets a brush, a solid one, so that later
                // selections replace the previous brush.
                if (r.image.isNull()) r.v[1] = gdi::BS_SOLID;
            }
            return;
        case kCreatePalette:
            // Palettes are not kept, but the slot is overwritten with an empty object, so that
            // selecting it cannot pick up an older pen or brush.
            if (f.has(12) && slotOk(f.u(8))) add(MetaOp::CreateEmpty).v[0] = f.i(8);
            return;
        case kExtCreateFontIndirectW:
            if (f.has(104) && slotOk(f.u(8))) {
                MetaRecord& r = add(MetaOp::CreateFont);
                r.v[0] = f.i(8);
                // Height, width, escapement, orientation and weight go to 1 to 5; italic,
                // underline, strikeout and character set to 6 to 9.
                for (int k = 0; k < 5; ++k) r.v[1 + k] = f.i(12 + 4 * static_cast<size_t>(k));
                for (int k = 0; k < 4; ++k) r.v[6 + k] = f.byte(32 + static_cast<size_t>(k));
                QString face = decodeUtf16Text(f.bytes(40, 64));
                // The name field is 32 UTF-16 units; what follows the terminator is padding and
                // must not reach the font lookup. A name without a terminator uses the field
                // whole.
                const qsizetype end = face.indexOf(QChar(0));
                r.text = end >= 0 ? face.left(end) : face;
            }
            return;
        case kBeginPath:
        case kEndPath:
        case kCloseFigure:
        case kFillPath:
        case kStrokeAndFillPath:
        case kStrokePath:
        case kAbortPath: {
            const MetaOp op = type == kBeginPath           ? MetaOp::BeginPath
                              : type == kEndPath           ? MetaOp::EndPath
                              : type == kCloseFigure       ? MetaOp::CloseFigure
                              : type == kFillPath          ? MetaOp::FillPath
                              : type == kStrokeAndFillPath ? MetaOp::StrokeAndFillPath
                              : type == kStrokePath        ? MetaOp::StrokePath
                                                           : MetaOp::AbortPath;
            add(op);
            return;
        }
        case kExtSelectClipRgn: {
            if (!f.has(16)) return;
            MetaRecord r{MetaOp::SetClipRects};
            r.v[0] = f.i(12);
            const auto rgn = f.bytes(16, f.u(8));
            // A record without region data still goes to the player, where copy mode with no
            // rectangles removes the clip.
            if (rgn.size() >= 32) {
                const uint64_t n = getLE32(rgn.data() + 8);
                // A 32-byte region header precedes rectangles of 16 bytes each; each becomes two
                // points, its top left and bottom right corner.
                if (n > (rgn.size() - 32) / 16) return;
                for (uint64_t k = 0; k < n; ++k) {
                    const uint8_t* q = rgn.data() + 32 + 16 * k;
                    r.points.emplace_back(static_cast<int32_t>(getLE32(q)),
                                          static_cast<int32_t>(getLE32(q + 4)));
                    r.points.emplace_back(static_cast<int32_t>(getLE32(q + 8)),
                                          static_cast<int32_t>(getLE32(q + 12)));
                }
            }
            m_pic.records.push_back(std::move(r));
            return;
        }
        case kBitBlt:
        case kStretchBlt:
        case kSetDIBitsToDevice:
        case kStretchDIBits:
            return blit(f, type);
        case kExtTextOutA:
        case kExtTextOutW:
            return text(f, type == kExtTextOutW);
        default:
            return;  // comments, palettes, colour management and the rest draw nothing here
    }
}

}  // namespace

// Records parsed before a damaged one stay in pic although the result is false, and a file that
// simply ends without an end record is accepted.
bool parseEmfRecords(std::span<const uint8_t> emf, MetaPicture& pic) {
    if (emf.size() < kEmfHeaderBytes || getLE32(emf.data()) != kHeader) return false;
    const uint8_t* h = emf.data();
    const uint32_t headerSize = getLE32(h + 4);
    if (headerSize < kEmfHeaderBytes || headerSize > emf.size()) return false;
    const auto at = [&](size_t off) { return static_cast<int32_t>(getLE32(h + off)); };
    // The frame's size in 64 bits: a reversed or overflowing frame is left empty (refused).
    const int64_t frameW = int64_t{at(32)} - at(24), frameH = int64_t{at(36)} - at(28);
    pic.frame =
        frameW > 0 && frameH > 0 && frameW <= INT32_MAX && frameH <= INT32_MAX
            ? QRectF(at(24), at(28), static_cast<double>(frameW), static_cast<double>(frameH))
            : QRectF();
    const int32_t devW = at(72), devH = at(76), mmW = at(80), mmH = at(84);
    // A header without a usable reference device is taken as a 96 dpi screen.
    const bool deviceOk = devW > 0 && devH > 0 && mmW > 0 && mmH > 0;
    pic.pxPerMmX = deviceOk ? double(devW) / mmW : 96 / 25.4;
    pic.pxPerMmY = deviceOk ? double(devH) / mmH : 96 / 25.4;
    // A 16-bit count keeps the player's table at 65535 entries or fewer.
    pic.objectSlots = static_cast<int>(getLE16(h + 56));
    pic.mapMode = gdi::MM_TEXT;
    EmfParser parser(pic);
    // The first record starts after the header's own stated size, which may exceed the 88 bytes
    // read here.
    size_t pos = headerSize;
    while (pos < emf.size()) {
        if (emf.size() - pos < 8) return false;
        const uint32_t type = getLE32(emf.data() + pos), size = getLE32(emf.data() + pos + 4);
        // A size below 8 could leave pos standing still and the loop running forever.
        if (size < 8 || size > emf.size() - pos) return false;  // overruns the file
        if (type == kEof) break;
        parser.record(type, EmfFields(emf.subspan(pos, size)));
        pos += size;
    }
    return true;
}
