/*
 * Loads one font face through FreeType at a fixed em and hands out its metrics and its contours,
 * regrouped into line and quadratic records. open finds the font file, sets the size and passes
 * library and face to the object, which owns both from then on. textExtent and outline go through
 * load, which leaves its result in the face's one glyph slot, so every load replaces the glyph
 * before it. outline then reads the slot contour by contour and leaves the grouping to
 * groupNativeContour, which works on plain arrays without FreeType.
 */
#include "platform/host/native_glyph_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>

#include "platform/host/cp932_text.h"
#include "platform/host/glyph_outline.h"

namespace JQ {

namespace {

// The shear FreeType's own oblique style uses (about 12 degrees).
constexpr FT_Fixed kObliqueShear = 0x0366A;

// A pixel has 64 units in 26.6 and 65536 in 16.16, hence the factor 1024: 1.5 pixels come in as 96
// and leave as 98304.
NativeFixedPoint nativePoint(const FT_Vector& v) {
    // 26.6 to 16.16.
    return {static_cast<int32_t>(v.x * 1024), static_cast<int32_t>(v.y * 1024)};
}

class FreeTypeNativeFace : public NativeGlyphFace {
  public:
    FreeTypeNativeFace(FT_Library library, FT_Face face, bool shear)
        : library_(library), face_(face), shear_(shear) {}
    // The face belongs to the library and goes first; FT_Done_FreeType releases the faces still
    // open, so the reverse order would leave face_ dangling.
    ~FreeTypeNativeFace() override {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FreeTypeNativeFace(const FreeTypeNativeFace&) = delete;
    FreeTypeNativeFace& operator=(const FreeTypeNativeFace&) = delete;

    bool textExtent(uint32_t code, int32_t& width, int32_t& height) override {
        width = height = 0;
        if (!load(code, false)) return false;
        // Adding 32, half a pixel in 26.6, rounds to the nearest pixel: 100.5 pixels are 6432 and
        // give 101.
        width = static_cast<int32_t>((face_->glyph->advance.x + 32) >> 6);
        height = ascent() + descent();
        return true;
    }

    int32_t ascent() override {
        return static_cast<int32_t>((face_->size->metrics.ascender + 63) / 64);
    }

    bool outline(uint32_t code, std::vector<NativeContour>& out) override {
        out.clear();
        // A glyph that cannot be loaded as an outline counts as blank: true with no contours.
        if (!load(code, shear_)) return true;
        const FT_Outline& o = face_->glyph->outline;
        int first = 0;
        for (int c = 0; c < o.n_contours; ++c) {
            const int last = o.contours[c];
            // contours[c] is the index of the contour's last point, so ends of 3 and 7 give the
            // points 0..3 and 4..7. The check keeps readContour inside the point array.
            if (last < first || last >= o.n_points) return fail(out);
            if (!readContour(o, first, last, out)) return fail(out);
            first = last + 1;
        }
        return true;
    }

  private:
    // FreeType gives the descender as negative below the baseline; it is negated first, so that a
    // fraction rounds away from the baseline: -40.5 pixels give 41.
    int32_t descent() const {
        return static_cast<int32_t>((-face_->size->metrics.descender + 63) / 64);
    }

    static bool fail(std::vector<NativeContour>& out) {
        out.clear();
        return false;
    }

    // A code outside CP932 or missing in the face loads the face's missing-character glyph.
    bool load(uint32_t code, bool shear) {
        const char32_t unicode = unicodeFromCp932Code(code);
        const FT_UInt index = unicode == 0 ? 0 : FT_Get_Char_Index(face_, unicode);
        // An embedded bitmap would take the outline's place and fail the format check below, and
        // hinting would fit points and advance to the pixel grid.
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
        if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        if (shear) {
            // Adds about 0.21 y to x: a point 100 pixels up moves some 21 pixels right, while the
            // baseline stays where it is.
            const FT_Matrix m{0x10000, kObliqueShear, 0, 0x10000};
            FT_Outline_Transform(&face_->glyph->outline, &m);
        }
        return true;
    }

    static bool readContour(const FT_Outline& o, int first, int last,
                            std::vector<NativeContour>& out) {
        std::vector<NativeFixedPoint> points;
        std::vector<OutlinePointKind> kinds;
        for (int i = first; i <= last; ++i) {
            points.push_back(nativePoint(o.points[i]));
            const int tag = FT_CURVE_TAG(o.tags[i]);
            kinds.push_back(tag == FT_CURVE_TAG_ON      ? OutlinePointKind::on
                            : tag == FT_CURVE_TAG_CONIC ? OutlinePointKind::conic
                                                        : OutlinePointKind::cubic);
        }
        NativeContour contour;
        if (!groupNativeContour(points, kinds, contour)) return false;
        out.push_back(std::move(contour));
        return true;
    }

    FT_Library library_;
    FT_Face face_;
    bool shear_;
};

}  // namespace

// Picks the start point, then walks the others once around the contour with one pending record.
// Points on, conic, on, on give the first as start, a quadratic of the second and third, and a
// line to the fourth.
bool groupNativeContour(std::span<const NativeFixedPoint> points,
                        std::span<const OutlinePointKind> kinds, NativeContour& contour) {
    contour = {};
    const size_t n = points.size();
    if (n == 0 || kinds.size() != n) return false;
    for (OutlinePointKind k : kinds)
        if (k == OutlinePointKind::cubic) return false;
    size_t startAt = n;
    for (size_t i = 0; i < n && startAt == n; ++i)
        if (kinds[i] == OutlinePointKind::on) startAt = i;
    size_t walkFrom = 0, walkCount = 0;
    if (startAt < n) {
        contour.start = points[startAt];
        walkFrom = startAt + 1;
        walkCount = n - 1;
    } else {
        // With no on-curve point the start is the one implied midway between two neighbouring
        // off-curve points; a single point is paired with itself. The sum is taken in 64 bits
        // because two 16.16 values can overflow 32.
        const NativeFixedPoint a = points[0], b = points[n > 1 ? 1 : 0];
        contour.start = {static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                         static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
        // Point 0 comes last, since it controls the curve leading back to the midpoint: three
        // points are walked as 1, 2, 0.
        walkFrom = 1;
        walkCount = n;
    }
    NativeCurveRecord record;
    bool open = false;
    auto close = [&] {
        if (open) contour.records.push_back(std::move(record));
        record = {};
        open = false;
    };
    for (size_t k = 0; k < walkCount; ++k) {
        const size_t i = (walkFrom + k) % n;
        const bool on = kinds[i] == OutlinePointKind::on;
        // The on-curve point ends the quadratic and closes it at once, so a following on-curve
        // point begins a line record of its own.
        if (on && open && record.type == NativeCurveRecord::qspline) {
            record.points.push_back(points[i]);
            close();
            continue;
        }
        const auto type = on ? NativeCurveRecord::line : NativeCurveRecord::qspline;
        if (open && record.type != type) close();
        if (!open) record = {type, {}};
        open = true;
        record.points.push_back(points[i]);
    }
    // An off-curve run reaching the end closes on the contour's start.
    if (open && record.type == NativeCurveRecord::qspline) record.points.push_back(contour.start);
    close();
    return true;
}

std::unique_ptr<NativeGlyphFace> NativeGlyphFace::open(const char* face, bool italic) {
    std::string file;
    int index = 0;
    if (!findFaceFile(face, italic, file, index)) return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &ftFace) != 0 ||
        FT_Set_Pixel_Sizes(ftFace, 0, kEmPixels) != 0 || ftFace->size == nullptr) {
        if (ftFace) FT_Done_Face(ftFace);
        FT_Done_FreeType(library);
        return nullptr;
    }
    // A face that is already italic is left alone, else it would be slanted twice.
    const bool shear = italic && (ftFace->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    return std::make_unique<FreeTypeNativeFace>(library, ftFace, shear);
}

}  // namespace JQ
