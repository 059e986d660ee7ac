/*
 * Turns the records of a Windows metafile into the MetaRecord list that the player draws.
 * parseWmfRecords checks the header, steps through the records by their stored length and hands
 * the parameters of each to WmfParser::record, which adds at most one MetaRecord. Records must be
 * taken in file order, because the parser carries state between them: the object slots in use, the
 * charset of the selected font, and the window and drawn bounds in WmfExtent that loadBareWmf
 * builds a frame from. A drawing record with too few words is skipped, while a bad record length
 * fails the whole parse.
 */
#include "imgcore/formats/wmf/wmf_records.h"

#include "imgcore/formats/common/format_io.h"
#include "imgcore/formats/wmf/dib_image.h"
#include "imgcore/formats/wmf/meta_text.h"

namespace {

// The parameters of one record (after its size and function): 16-bit words, checked.
class WmfParams {
  public:
    explicit WmfParams(std::span<const uint8_t> b) : m_b(b) {}
    size_t words() const { return m_b.size() / 2; }
    // The readers below do not check their index. Callers ask has(n) first, with n one above the
    // highest word they read; u32(i) reads words i and i + 1.
    bool has(size_t n) const { return n <= words(); }
    // Coordinates are signed: the word 0xFFFF reads as -1 here and as 65535 through u.
    int s(size_t i) const { return static_cast<int16_t>(getLE16(m_b.data() + 2 * i)); }
    unsigned u(size_t i) const { return getLE16(m_b.data() + 2 * i); }
    uint32_t u32(size_t i) const { return u(i) | (static_cast<uint32_t>(u(i + 1)) << 16); }
    // word may be at most words(); at exactly words() the span is empty.
    std::span<const uint8_t> bytesFrom(size_t word) const { return m_b.subspan(2 * word); }

  private:
    std::span<const uint8_t> m_b;
};

enum : unsigned {
    kWmfEof = 0x0000,
    kWmfSaveDC = 0x001E,
    kWmfSetBkMode = 0x0102,
    kWmfSetMapMode = 0x0103,
    kWmfSetRop2 = 0x0104,
    kWmfSetPolyFillMode = 0x0106,
    kWmfRestoreDC = 0x0127,
    kWmfSelectObject = 0x012D,
    kWmfSetTextAlign = 0x012E,
    kWmfDeleteObject = 0x01F0,
    kWmfSetBkColor = 0x0201,
    kWmfSetTextColor = 0x0209,
    // The five numbers from here to kOffsetWindowOrg must stay consecutive, since record() uses
    // the distance from kSetWindowOrg as a table index.
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kWmfLineTo = 0x0213,
    kMoveTo = 0x0214,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kWmfExcludeClipRect = 0x0415,
    kWmfIntersectClipRect = 0x0416,
    kWmfEllipse = 0x0418,
    kWmfRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kWmfPolyPolygon = 0x0538,
    kWmfRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kWmfArc = 0x0817,
    kWmfPie = 0x081A,
    kWmfChord = 0x0830,
    kWmfPolygon = 0x0324,
    kWmfPolyline = 0x0325,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kWmfCreateBrushIndirect = 0x02FC,
    kDibCreatePatternBrush = 0x0142,
    kCreatePatternBrush = 0x01F9,
    kWmfCreatePalette = 0x00F7,
    kCreateRegion = 0x06FF,
};

// Builds the list, taking object slots as GDI does: the lowest free one.
class WmfParser {
  public:
    WmfParser(MetaPicture& pic, WmfExtent& extent, int slotCount)
        : m_pic(pic), m_extent(extent), m_used(static_cast<size_t>(slotCount), false) {
        // The table size comes from the file header and stays fixed; an object created when all
        // slots are taken is dropped.
        pic.objectSlots = slotCount;
    }

    void record(unsigned fn, const WmfParams& p);

  private:
    MetaRecord& add(MetaOp op) {
        m_pic.records.push_back(MetaRecord{op});
        // The reference holds only until the next add, which may move the vector's contents.
        return m_pic.records.back();
    }
    // Bounds are in logical units as the records give them, with no mapping applied.
    void grow(int x, int y) { m_extent.drawnBounds |= QRect(x, y, 1, 1); }
    // A point of parameters (x at i + 1, y at i: the records store them y first).
    QPoint yx(const WmfParams& p, size_t i) { return QPoint(p.s(i + 1), p.s(i)); }
    // The rectangle (left, top, right, bottom) stored bottom first at i.
    void box(MetaRecord& r, const WmfParams& p, size_t i) {
        r.v[0] = p.s(i + 3), r.v[1] = p.s(i + 2), r.v[2] = p.s(i + 1), r.v[3] = p.s(i);
        grow(r.v[0], r.v[1]);
        // Right and bottom edges are exclusive: a box from 0 to 10 covers 0 to 9, which makes the
        // bounds 10 wide.
        grow(r.v[2] - 1, r.v[3] - 1);
    }
    // The next free object slot, or -1 (the object is not made).
    int takeSlot() {
        // With slots 0, 1 and 2 taken and 1 deleted, the next object gets 1. Later select and
        // delete records rely on this numbering.
        for (size_t i = 0; i < m_used.size(); ++i)
            if (!m_used[i]) {
                m_used[i] = true;
                return static_cast<int>(i);
            }
        return -1;
    }
    void points(MetaRecord& r, const WmfParams& p, size_t first, size_t n) {
        r.points.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            // Point lists store x first, unlike the single points that yx reads. The caller has
            // checked that 2 * n words follow first.
            r.points.emplace_back(p.s(first + 2 * i), p.s(first + 2 * i + 1));
            grow(r.points.back().x(), r.points.back().y());
        }
    }
    void text(const WmfParams& p, QPoint at, int options, const int* clip, size_t textWord,
              size_t len);
    // `dibOrigin`: the source area counts from the DIB's first stored row (StretchDIBits).
    void blit(const WmfParams& p, size_t dest, size_t src, bool hasSourceSize, size_t dibWord,
              uint32_t rop, bool dibOrigin = false);

    MetaPicture& m_pic;
    WmfExtent& m_extent;
    std::vector<bool> m_used;
    // Holds -1 for a slot without a font, and is empty until the first object is created.
    std::vector<int> m_fontCharset = {};  // per slot, for the text records
    // Charset of the font selected last; 0 until then, which decodes as Windows-1252.
    int m_charset = 0;
};

// Adds a text record. The string is padded to whole words, so 5 bytes starting at word 4 fill
// words 4 to 6, and the advances, if present, start at word 7. Without a clip rectangle v[3] to
// v[6] stay 0.
void WmfParser::text(const WmfParams& p, QPoint at, int options, const int* clip, size_t textWord,
                     size_t len) {
    if (!p.has(textWord + (len + 1) / 2)) return;
    MetaRecord& r = add(MetaOp::TextOut);
    r.v[0] = at.x(), r.v[1] = at.y(), r.v[2] = options;
    if (clip)
        for (int i = 0; i < 4; ++i) r.v[3 + i] = clip[i];
    // Uses the charset in force at this record, so a font selected later does not change the text.
    r.text = decodeCharsetText(p.bytesFrom(textWord).first(len), m_charset);
    const size_t dxWord = textWord + (len + 1) / 2;
    // Advances are optional and taken only when complete, one for each byte of the string.
    if (p.has(dxWord + len))
        for (size_t i = 0; i < len; ++i) r.counts.push_back(p.s(dxWord + i));
    grow(at.x(), at.y());
}

// dest is the index of the destination height, with width, y and x after it. src is the index of
// the source y, with x after it; where there is a source size, its width and height sit at src - 1
// and src - 2.
void WmfParser::blit(const WmfParams& p, size_t dest, size_t src, bool hasSourceSize,
                     size_t dibWord, uint32_t rop, bool dibOrigin) {
    bool bottomUp = false;
    QImage img = packedDibToImage(p.bytesFrom(dibWord), &bottomUp);
    // Leaves before add, so an unreadable bitmap puts no record in the list.
    if (img.isNull()) return;
    MetaRecord& r = add(MetaOp::DibBlt);
    // Destination: height, width, y, x from `dest`; a plain blit has one size for both.
    r.v[0] = p.s(dest + 3), r.v[1] = p.s(dest + 2), r.v[2] = p.s(dest + 1), r.v[3] = p.s(dest);
    r.v[4] = p.s(src + 1), r.v[5] = p.s(src);
    r.v[6] = hasSourceSize ? p.s(src - 1) : r.v[2];
    r.v[7] = hasSourceSize ? p.s(src - 2) : r.v[3];
    r.v[8] = static_cast<int32_t>(rop);
    // Turns a row count from the bottom into one from the top: in a bitmap of 100 rows, 20 rows
    // from y 10 start at row 100 - 10 - 20 = 70. This must come before the image is moved away.
    if (dibOrigin && bottomUp) r.v[5] = img.height() - r.v[5] - r.v[7];
    r.image = std::move(img);
    grow(r.v[0], r.v[1]);
    grow(r.v[0] + r.v[2] - 1, r.v[1] + r.v[3] - 1);
}

void WmfParser::record(unsigned fn, const WmfParams& p) {
    // Words each record needs before it is read.
    auto need = [&](size_t n) { return p.has(n); };
    switch (fn) {
        case kWmfSaveDC:
            add(MetaOp::SaveDC);
            return;
        case kWmfRestoreDC:
            // Read as signed because a negative level is relative.
            if (need(1)) add(MetaOp::RestoreDC).v[0] = p.s(0);
            return;
        case kWmfSetBkMode:
        case kWmfSetMapMode:
        case kWmfSetRop2:
        case kWmfSetPolyFillMode:
        case kWmfSetTextAlign: {
            if (!need(1)) return;
            const MetaOp op = fn == kWmfSetBkMode      ? MetaOp::SetBkMode
                              : fn == kWmfSetMapMode   ? MetaOp::SetMapMode
                              : fn == kWmfSetRop2      ? MetaOp::SetRop2
                              : fn == kWmfSetTextAlign ? MetaOp::SetTextAlign
                                                       : MetaOp::SetPolyFillMode;
            add(op).v[0] = static_cast<int32_t>(p.u(0));
            return;
        }
        case kWmfSetBkColor:
        case kWmfSetTextColor:
            if (need(2))
                add(fn == kWmfSetBkColor ? MetaOp::SetBkColor : MetaOp::SetTextColor).v[0] =
                    static_cast<int32_t>(p.u32(0));
            return;
        case kSetWindowOrg:
        case kSetWindowExt:
        case kSetViewportOrg:
        case kSetViewportExt:
        case kOffsetWindowOrg:
        case kOffsetViewportOrg: {
            if (!need(2)) return;
            static constexpr MetaOp kOps[] = {MetaOp::SetWindowOrg, MetaOp::SetWindowExt,
                                              MetaOp::SetViewportOrg, MetaOp::SetViewportExt,
                                              MetaOp::OffsetWindowOrg};
            // OffsetViewportOrg is handled apart because its number, 0x0211, does not follow
            // directly on 0x020F, the last one in the table.
            const MetaOp op =
                fn == kOffsetViewportOrg ? MetaOp::OffsetViewportOrg : kOps[fn - kSetWindowOrg];
            MetaRecord& r = add(op);
            r.v[0] = p.s(1), r.v[1] = p.s(0);
            // The origin follows each such record until the first window extent is seen and is
            // then frozen, as is that extent. If no origin came before it, loadBareWmf uses (0,
            // 0).
            if (fn == kSetWindowOrg && !m_extent.windowExt)
                m_extent.windowOrg = QPoint(r.v[0], r.v[1]);
            if (fn == kSetWindowExt && !m_extent.windowExt)
                m_extent.windowExt = QPoint(r.v[0], r.v[1]);
            return;
        }
        case kScaleWindowExt:
        case kScaleViewportExt: {
            if (!need(4)) return;
            MetaRecord& r =
                add(fn == kScaleWindowExt ? MetaOp::ScaleWindowExt : MetaOp::ScaleViewportExt);
            // The file stores the factors in reverse: yDenom, yNum, xDenom, xNum.
            r.v[0] = p.s(3), r.v[1] = p.s(2), r.v[2] = p.s(1), r.v[3] = p.s(0);
            return;
        }
        case kMoveTo:
        case kWmfLineTo:
            if (need(2)) {
                MetaRecord& r = add(fn == kMoveTo ? MetaOp::MoveTo : MetaOp::LineTo);
                r.v[0] = p.s(1), r.v[1] = p.s(0);
                grow(r.v[0], r.v[1]);
            }
            return;
        case kWmfExcludeClipRect:
        case kWmfIntersectClipRect:
        case kWmfEllipse:
        case kWmfRectangle:
            if (need(4)) {
                const MetaOp op = fn == kWmfExcludeClipRect     ? MetaOp::ExcludeClipRect
                                  : fn == kWmfIntersectClipRect ? MetaOp::IntersectClipRect
                                  : fn == kWmfEllipse           ? MetaOp::Ellipse
                                                                : MetaOp::Rectangle;
                box(add(op), p, 0);
            }
            return;
        case kWmfRoundRect:
            if (need(6)) {
                MetaRecord& r = add(MetaOp::RoundRect);
                // The corner height and width are words 0 and 1, so the box starts at word 2.
                box(r, p, 2);
                r.v[4] = p.s(1), r.v[5] = p.s(0);
            }
            return;
        case kWmfArc:
        case kWmfPie:
        case kWmfChord:
            if (need(8)) {
                MetaRecord& r = add(fn == kWmfArc   ? MetaOp::Arc
                                    : fn == kWmfPie ? MetaOp::Pie
                                                    : MetaOp::Chord);
                // The words run backwards: end y, end x, start y, start x, and then the box from
                // word 4.
                box(r, p, 4);
                r.v[4] = p.s(3), r.v[5] = p.s(2), r.v[6] = p.s(1), r.v[7] = p.s(0);
            }
            return;
        case kSetPixel:
            if (need(4)) {
                MetaRecord& r = add(MetaOp::SetPixel);
                // The colour comes first, in words 0 and 1, followed by y and x.
                r.v[0] = p.s(3), r.v[1] = p.s(2), r.v[2] = static_cast<int32_t>(p.u32(0));
                grow(r.v[0], r.v[1]);
            }
            return;
        case kWmfPolygon:
        case kWmfPolyline: {
            if (!need(1)) return;
            const size_t n = p.u(0);
            // The full length is checked before add, so a truncated point list leaves no partial
            // record.
            if (!need(1 + 2 * n)) return;
            points(add(fn == kWmfPolygon ? MetaOp::Polygon : MetaOp::Polyline), p, 1, n);
            return;
        }
        case kWmfPolyPolygon: {
            if (!need(1)) return;
            const size_t polys = p.u(0);
            if (!need(1 + polys)) return;
            size_t total = 0;
            for (size_t i = 0; i < polys; ++i) total += p.u(1 + i);
            // Layout: the number of polygons, the point count of each, then all points in one run.
            // Two polygons of 3 and 4 points need 1 + 2 + 14 = 17 words.
            if (!need(1 + polys + 2 * total)) return;
            MetaRecord& r = add(MetaOp::PolyPolygon);
            for (size_t i = 0; i < polys; ++i) r.counts.push_back(static_cast<int32_t>(p.u(1 + i)));
            points(r, p, 1 + polys, total);
            return;
        }
        case kTextOut: {
            if (!need(1)) return;
            // The position follows the padded string: with 5 bytes the string fills words 1 to 3,
            // y is word 4 and x is word 5.
            const size_t len = p.u(0), after = 1 + (len + 1) / 2;
            if (!need(after + 2)) return;
            text(p, yx(p, after), 0, nullptr, 1, len);
            return;
        }
        case kExtTextOut: {
            if (!need(4)) return;
            const size_t len = p.u(2);
            const int options = static_cast<int>(p.u(3));
            // The rectangle is in the record only when one of these options is set; it moves the
            // start of the string from word 4 to word 8.
            const bool hasRect = (options & (gdi::ETO_OPAQUE | gdi::ETO_CLIPPED)) != 0;
            int clip[4] = {};
            if (hasRect) {
                if (!need(8)) return;
                // This rectangle is stored left, top, right, bottom, so box(), which expects the
                // reverse, cannot read it.
                for (int i = 0; i < 4; ++i) clip[i] = p.s(4 + static_cast<size_t>(i));
            }
            text(p, yx(p, 0), options, hasRect ? clip : nullptr, hasRect ? 8 : 4, len);
            return;
        }
        case kPatBlt:
            if (need(6)) {
                MetaRecord& r = add(MetaOp::PatBlt);
                // Words 0 and 1 hold the raster operation, followed by height, width, y and x.
                r.v[0] = p.s(5), r.v[1] = p.s(4), r.v[2] = p.s(3), r.v[3] = p.s(2);
                r.v[4] = static_cast<int32_t>(p.u32(0));
                grow(r.v[0], r.v[1]);
                grow(r.v[0] + r.v[2] - 1, r.v[1] + r.v[3] - 1);
            }
            return;
        case kDibBitBlt:
            // Without a bitmap the record has a reserved word and paints the brush.
            if (p.words() == 9 && need(9)) {
                MetaRecord& r = add(MetaOp::PatBlt);
                // The reserved word is word 4, so the destination starts one word later than in
                // the form with a bitmap.
                r.v[0] = p.s(8), r.v[1] = p.s(7), r.v[2] = p.s(6), r.v[3] = p.s(5);
                r.v[4] = static_cast<int32_t>(p.u32(0));
            } else if (need(8)) {
                // Source y and x are words 2 and 3, the destination is words 4 to 7 and the bitmap
                // starts at word 8. The source takes the destination's size, so nothing is scaled.
                blit(p, 4, 2, false, 8, p.u32(0));
            }
            return;
        case kDibStretchBlt:
            // Here the source height and width are words 2 and 3, ahead of the source position,
            // and the bitmap starts at word 10.
            if (need(10)) blit(p, 6, 4, true, 10, p.u32(0));
            return;
        case kStretchDib:
            // Word 2 tells how the colour table is meant. Only 0, plain RGB colours, is drawn;
            // other values refer to a palette. The word shifts the rest by one against the stretch
            // record above.
            if (need(11) && p.u(2) == 0) blit(p, 7, 5, true, 11, p.u32(0), true);
            return;
        case kWmfSelectObject:
        case kWmfDeleteObject:
            if (need(1)) {
                const int slot = static_cast<int>(p.u(0));
                add(fn == kWmfSelectObject ? MetaOp::SelectObject : MetaOp::DeleteObject).v[0] =
                    slot;
                // Selecting a pen or brush finds -1 and leaves the text charset alone. A slot
                // beyond the table changes nothing here, though its record is still added.
                if (fn == kWmfSelectObject && slot < static_cast<int>(m_fontCharset.size()) &&
                    m_fontCharset[slot] >= 0)
                    m_charset = m_fontCharset[slot];
                // Frees the number for the next object, which may then be of another kind.
                if (fn == kWmfDeleteObject && slot < static_cast<int>(m_used.size()))
                    m_used[slot] = false;
            }
            return;
        case kCreatePenIndirect:
        case kWmfCreateBrushIndirect:
        case kCreateFontIndirect:
        case kDibCreatePatternBrush:
        case kCreatePatternBrush:
        case kWmfCreatePalette:
        case kCreateRegion: {
            // A slot is taken before the kind is looked at: objects that are never drawn count
            // too, or later slot numbers would point to the wrong objects.
            const int slot = takeSlot();
            if (slot < 0) return;
            if (m_fontCharset.size() < m_used.size()) m_fontCharset.assign(m_used.size(), -1);
            // Clears the charset that a deleted font may have left in this slot.
            m_fontCharset[static_cast<size_t>(slot)] = -1;
            if (fn == kCreatePenIndirect && need(5)) {
                MetaRecord& r = add(MetaOp::CreatePen);
                // The width is stored as a point; its y in word 2 is not used, and the colour
                // follows in words 3 and 4.
                r.v[0] = slot, r.v[1] = static_cast<int32_t>(p.u(0)), r.v[2] = p.s(1);
                r.v[3] = static_cast<int32_t>(p.u32(3));
            } else if (fn == kWmfCreateBrushIndirect && need(4)) {
                MetaRecord& r = add(MetaOp::CreateBrush);
                r.v[0] = slot, r.v[1] = static_cast<int32_t>(p.u(0));
                r.v[2] = static_cast<int32_t>(p.u32(1)), r.v[3] = static_cast<int32_t>(p.u(3));
            } else if (fn == kDibCreatePatternBrush && need(2)) {
                MetaRecord& r = add(MetaOp::CreateBrush);
                r.v[0] = slot, r.v[1] = gdi::BS_DIBPATTERN;
                // The bitmap follows two leading words, which are not needed to read it.
                r.image = packedDibToImage(p.bytesFrom(2));
                if (r.image.isNull()) r.v[1] = gdi::BS_SOLID;  // an unreadable pattern paints black
            } else if (fn == kCreateFontIndirect && need(9)) {
                MetaRecord& r = add(MetaOp::CreateFont);
                r.v[0] = slot;
                // Height, width, escapement, orientation and weight, in the order that v expects
                // from index 1.
                for (int i = 0; i < 5; ++i) r.v[1 + i] = p.s(static_cast<size_t>(i));
                const auto flags = p.bytesFrom(5);
                // These four are single bytes in words 5 and 6; need(9) has made sure that they
                // exist.
                r.v[6] = flags[0], r.v[7] = flags[1], r.v[8] = flags[2], r.v[9] = flags[3];
                // The face starts at byte 18 and takes 32 bytes at most. It may be cut short or
                // lack its closing zero, so the loop below stops at either end.
                const auto face = p.bytesFrom(9).first(std::min<size_t>(32, p.bytesFrom(9).size()));
                size_t len = 0;
                while (len < face.size() && face[len]) ++len;
                // Decoded with the font's own charset, since m_charset still belongs to the font
                // selected before.
                r.text = decodeCharsetText(face.first(len), r.v[9]);
                m_fontCharset[static_cast<size_t>(slot)] = r.v[9];
            } else {
                // Palettes, regions, the older pattern brush and creation records that are too
                // short end here, so their slot still exists for the player.
                add(MetaOp::CreateEmpty).v[0] = slot;
            }
            return;
        }
        default:
            return;  // records that draw nothing here (palettes, escapes, regions) are skipped
    }
}

}  // namespace

// Returns false for a bad header or record length. pic may then hold the records read so far, so
// the caller has to discard it, as loadBytes does.
bool parseWmfRecords(std::span<const uint8_t> wmf, MetaPicture& pic, WmfExtent& extent) {
    if (wmf.size() < 18) return false;
    const unsigned type = getLE16(wmf.data()), headerWords = getLE16(wmf.data() + 2);
    // The header must be 9 words long, which is why the records start at byte 18.
    if ((type != 1 && type != 2) || headerWords != 9) return false;
    WmfParser parser(pic, extent, static_cast<int>(getLE16(wmf.data() + 10)));
    size_t pos = 18;
    while (pos < wmf.size()) {
        // A record needs at least 6 bytes: four for its length in words and two for its function.
        if (wmf.size() - pos < 6) return false;
        const uint32_t words = getLE32(wmf.data() + pos);
        const unsigned fn = getLE16(wmf.data() + pos + 4);
        // A length below 3 would make the parameter size below wrap, and a length of 0 would keep
        // pos from advancing. Dividing the bytes left by two, not doubling words, avoids overflow.
        if (words < 3 || words > (wmf.size() - pos) / 2) return false;  // overruns the data
        // The end record stops the parse even if more bytes follow; data that ends exactly after a
        // record without one is accepted too.
        if (fn == kWmfEof) break;
        // The length includes the 6 bytes already read: a rectangle of 7 words leaves 8 bytes, its
        // four coordinates.
        parser.record(fn, WmfParams(wmf.subspan(pos + 6, 2 * size_t{words} - 6)));
        pos += 2 * size_t{words};
    }
    return true;
}
