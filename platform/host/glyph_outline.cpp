#include "platform/host/glyph_outline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/cp932_text.h"
#include "platform/host/vertical_forms.h"

namespace JQ {

namespace {

struct FaceSubstitute {
    const char* face;
    const char* family;
};

constexpr FaceSubstitute kFaceSubstitutes[] = {
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
};

constexpr int32_t kDefaultPixelHeight = 16;

// The slant an italic request gives a face without an italic style of its own (about 12
// degrees), the same as the native outlines take.
constexpr FT_Fixed kOutlineObliqueShear = 0x0366A;

TmpPoint quadraticPoint(TmpPoint a, TmpPoint b, TmpPoint e, float t) {
    const float u = 1 - t;
    return {u * u * a.x + 2 * t * u * b.x + t * t * e.x,
            u * u * a.y + 2 * t * u * b.y + t * t * e.y};
}

TmpPoint cubicPoint(TmpPoint a, TmpPoint b, TmpPoint c, TmpPoint e, float t) {
    const float u = 1 - t;
    const float wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, we = t * t * t;
    return {wa * a.x + wb * b.x + wc * c.x + we * e.x, wa * a.y + wb * b.y + wc * c.y + we * e.y};
}

// Points of a curve by its chord: the count the flattening rule gives, never negative.
int32_t chordSteps(TmpPoint a, TmpPoint e, int32_t segmentLength) {
    const float chord = std::hypot(e.x - a.x, e.y - a.y);
    const float steps = chord / static_cast<float>(std::max(segmentLength, 1));
    return steps < 1e7f ? static_cast<int32_t>(steps) : 10000000;
}

// State of one outline walk: the polygons of the glyph in float pixels, y down.
struct OutlineWalk {
    TmpPolyPolygon* out;
    int32_t segmentLength;
    TmpPolygon current;
    TmpPoint pen;
    bool open = false;

    static TmpPoint point(const FT_Vector* v) {
        return {static_cast<float>(v->x) / 64.0f, -static_cast<float>(v->y) / 64.0f};
    }
    void finish() {
        if (open) out->add(current);
        current = TmpPolygon(1, 16);
        open = false;
    }
};

OutlineWalk& walkOf(void* user) {
    return *static_cast<OutlineWalk*>(user);
}

int walkMoveTo(const FT_Vector* to, void* user) {
    auto& w = walkOf(user);
    w.finish();
    w.pen = OutlineWalk::point(to);
    w.current.add(w.pen);
    w.open = true;
    return 0;
}

int walkLineTo(const FT_Vector* to, void* user) {
    auto& w = walkOf(user);
    w.pen = OutlineWalk::point(to);
    w.current.add(w.pen);
    return 0;
}

int walkConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& w = walkOf(user);
    const TmpPoint e = OutlineWalk::point(to);
    appendFlattenedQuadratic(w.current, w.pen, OutlineWalk::point(control), e, w.segmentLength);
    w.pen = e;
    return 0;
}

// Cubic curves (CFF fonts) follow the same chord rule as the quadratic ones.
int walkCubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& w = walkOf(user);
    const TmpPoint a = w.pen, b = OutlineWalk::point(c1), c = OutlineWalk::point(c2);
    const TmpPoint e = OutlineWalk::point(to);
    const int32_t n = chordSteps(a, e, w.segmentLength);
    for (int32_t j = 1; j <= n; ++j)
        w.current.add(cubicPoint(a, b, c, e, static_cast<float>(j) / static_cast<float>(n)));
    w.pen = e;
    return 0;
}

class FreeTypeLibrary {
  public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library_) FT_Done_FreeType(library_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }

  private:
    FT_Library library_ = nullptr;
};

// Each face keeps the library alive: a font held by a longer-lived object (the program's
// environment keeps its last font until exit) is closed before the library is.
std::shared_ptr<FreeTypeLibrary> freeType() {
    static const auto library = std::make_shared<FreeTypeLibrary>();
    return library;
}

// The font file and face index fontconfig picks for a family.
bool matchFontFile(const std::string& family, bool italic, std::string& file, int& index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

// A GSUB table larger than this is not read (the largest CJK faces hold well under 2 MB).
constexpr FT_ULong kMaxGsubBytes = 16u << 20;

VerticalForms readVerticalForms(FT_Face face) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, nullptr, &length) != 0 || length == 0 ||
        length > kMaxGsubBytes)
        return {};
    std::vector<uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, table.data(), &length) != 0) return {};
    return VerticalForms::read({table.data(), std::min<size_t>(length, table.size())});
}

class FreeTypeGlyphFont : public GlyphFont {
  public:
    // A vertical variant draws double-byte characters in their vertical forms, turned for
    // vertical writing.
    // An oblique font slants the outlines of a face that has no italic of its own.
    FreeTypeGlyphFont(std::shared_ptr<FreeTypeLibrary> library, FT_Face face, int32_t segmentLength,
                      bool vertical, bool oblique)
        : library_(std::move(library)),
          face_(face),
          segmentLength_(segmentLength),
          vertical_(vertical),
          oblique_(oblique) {
        if (vertical_) forms_ = readVerticalForms(face_);
    }
    ~FreeTypeGlyphFont() override { FT_Done_Face(face_); }
    FreeTypeGlyphFont(const FreeTypeGlyphFont&) = delete;
    FreeTypeGlyphFont& operator=(const FreeTypeGlyphFont&) = delete;

    void outline(uint32_t character, TmpPolyPolygon& out, float* advance) override {
        float width = 0;
        if (singleGlyph(character, out, width)) {
            if (advance) *advance = width;
            return;
        }
        if (character > 0xFF && character <= 0xFFFF) {
            float first = 0;
            float second = 0;
            singleGlyph(character >> 8, out, first);
            TmpPolyPolygon rest;
            singleGlyph(character & 0xFF, rest, second);
            rest.offset({first, 0});
            for (int32_t i = 0; i < rest.count; ++i) out.add(rest.data[i]);
            width = first + second;
        }
        if (advance) *advance = width;
    }

    bool lineMetrics(int32_t& ascent, int32_t& descent) override {
        if (!face_->size) return false;
        const FT_Size_Metrics& m = face_->size->metrics;
        ascent = static_cast<int32_t>((m.ascender + 63) / 64);
        descent = static_cast<int32_t>((-m.descender + 63) / 64);
        return ascent > 0 || descent > 0;
    }

    bool glyphImage(uint32_t character, GlyphImage::Kind kind, const GlyphMatrix& matrix,
                    bool heavy, bool metricsOnly, GlyphImage& out) override {
        out = GlyphImage{};
        const char32_t unicode = unicodeFromCp932Code(character);
        // A code the face lacks shows the face's missing-character glyph (index 0).
        const FT_UInt index = unicode == 0 ? 0 : glyphIndex(character, unicode);
        FT_Matrix m;
        m.xx = static_cast<FT_Fixed>(std::lround(matrix.m11 * 65536.0f));
        m.xy = static_cast<FT_Fixed>(std::lround(matrix.m21 * 65536.0f));
        m.yx = static_cast<FT_Fixed>(std::lround(matrix.m12 * 65536.0f));
        m.yy = static_cast<FT_Fixed>(std::lround(matrix.m22 * 65536.0f));
        // A turned glyph takes the matrix after its turn, which must not turn its advance.
        const bool turn = turns(character);
        FT_Set_Transform(face_, turn ? nullptr : &m, nullptr);
        const bool loaded = loadImage(index, kind, heavy, turn ? &m : nullptr);
        FT_Set_Transform(face_, nullptr, nullptr);
        if (!loaded) return false;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        out.boxWidth = static_cast<int32_t>(bitmap.width);
        out.boxHeight = static_cast<int32_t>(bitmap.rows);
        out.originX = slot->bitmap_left;
        out.originY = slot->bitmap_top;
        out.cellIncX = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        out.cellIncY = static_cast<int32_t>((slot->advance.y + 32) >> 6);
        const bool mono = kind == GlyphImage::Kind::mono;
        out.stride = mono ? (out.boxWidth + 31) / 32 * 4 : (out.boxWidth + 3) / 4 * 4;
        if (metricsOnly || out.boxWidth == 0 || out.boxHeight == 0) return true;
        out.bits.assign(static_cast<size_t>(out.stride) * static_cast<size_t>(out.boxHeight), 0);
        for (int32_t y = 0; y < out.boxHeight; ++y) {
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            uint8_t* dst =
                out.bits.data() + static_cast<size_t>(y) * static_cast<size_t>(out.stride);
            if (mono) {
                std::memcpy(dst, row, static_cast<size_t>((out.boxWidth + 7) / 8));
            } else {
                for (int32_t x = 0; x < out.boxWidth; ++x)
                    dst[x] = static_cast<uint8_t>((row[x] * 64 + 127) / 255);
            }
        }
        return true;
    }

  private:
    // Loads and renders the glyph; a heavy glyph of a regular face is emboldened by the
    // amount synthetic bold faces take (a 24th of the em).
    bool loadImage(FT_UInt index, GlyphImage::Kind kind, bool heavy, const FT_Matrix* turned) {
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP) != 0) return false;
        const FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        if (turned) {
            turnUpright(slot);
            FT_Outline_Transform(&slot->outline, turned);
            FT_Vector_Transform(&slot->advance, turned);
        }
        if (heavy && !(face_->style_flags & FT_STYLE_FLAG_BOLD)) {
            const FT_Pos strength =
                FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24;
            FT_Outline_Embolden(&slot->outline, strength);
        }
        const FT_Render_Mode mode =
            kind == GlyphImage::Kind::mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
        return FT_Render_Glyph(slot, mode) == 0 &&
               (slot->bitmap.width == 0 ||
                slot->bitmap.pixel_mode ==
                    (kind == GlyphImage::Kind::mono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY));
    }

    // Whether the code is drawn turned: the double-byte characters of a vertical variant.
    bool turns(uint32_t code) const { return vertical_ && code > 0xFF; }

    FT_UInt glyphIndex(uint32_t code, char32_t unicode) const {
        const FT_UInt index = FT_Get_Char_Index(face_, unicode);
        return index != 0 && turns(code) ? static_cast<FT_UInt>(forms_.formOf(index)) : index;
    }

    // The vertical variant keeps the full-width glyphs a quarter turn to the left about the
    // middle of their cell, so that the layout's quarter turn to the right sets them upright;
    // the advance stays along the baseline.
    void turnUpright(FT_GlyphSlot slot) const {
        if (!face_->size) return;
        const FT_Pos cx = slot->advance.x / 2;
        const FT_Pos cy = (face_->size->metrics.ascender + face_->size->metrics.descender) / 2;
        const FT_Matrix left{0, -0x10000, 0x10000, 0};  // (x, y) to (-y, x), y up
        FT_Outline_Transform(&slot->outline, &left);
        FT_Outline_Translate(&slot->outline, cx + cy, cy - cx);
    }

    // False when the code is no character of the font; out is then unchanged.
    bool singleGlyph(uint32_t code, TmpPolyPolygon& out, float& advance) {
        advance = 0;
        const char32_t unicode = unicodeFromCp932Code(code);
        if (unicode == 0) return false;
        const FT_UInt index = glyphIndex(code, unicode);
        if (index == 0) return false;
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP) != 0) return false;
        const FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        if (turns(code)) turnUpright(slot);
        if (oblique_) {
            const FT_Matrix slant{0x10000, kOutlineObliqueShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &slant);
        }
        advance = static_cast<float>(slot->advance.x) / 64.0f;
        OutlineWalk walk{&out, segmentLength_, TmpPolygon(1, 16), {}, false};
        FT_Outline_Funcs funcs{};
        funcs.move_to = walkMoveTo;
        funcs.line_to = walkLineTo;
        funcs.conic_to = walkConicTo;
        funcs.cubic_to = walkCubicTo;
        FT_Outline_Decompose(&slot->outline, &funcs, &walk);
        walk.finish();
        return true;
    }

    std::shared_ptr<FreeTypeLibrary> library_;
    FT_Face face_;
    int32_t segmentLength_;
    bool vertical_;
    bool oblique_;
    VerticalForms forms_;
};

}  // namespace

void appendFlattenedQuadratic(TmpPolygon& polygon, TmpPoint a, TmpPoint b, TmpPoint e,
                              int32_t segmentLength) {
    const int32_t n = chordSteps(a, e, segmentLength);
    for (int32_t j = 1; j <= n; ++j)
        polygon.add(quadraticPoint(a, b, e, static_cast<float>(j) / static_cast<float>(n)));
}

const char* substituteFaceName(const char* face) {
    for (const auto& s : kFaceSubstitutes)
        if (std::strcmp(s.face, face) == 0) return s.family;
    return face;
}

bool findFaceFile(const char* face, bool italic, std::string& file, int& index) {
    if (face == nullptr || !FcInit()) return false;
    const std::string name = isUtf8(face) ? std::string(face) : utf8FromCp932(face);
    return matchFontFile(substituteFaceName(name.c_str()), italic, file, index);
}

std::unique_ptr<GlyphFont> GlyphFont::create(const char* face, int32_t height, bool italic,
                                             int32_t segmentLength) {
    std::shared_ptr<FreeTypeLibrary> library = freeType();
    if (!library->get() || !FcInit()) return nullptr;
    std::string name = face == nullptr ? std::string()
                       : isUtf8(face)  ? std::string(face)
                                       : utf8FromCp932(face);
    // "@" in front names the face's vertical variant.
    const bool vertical = !name.empty() && name.front() == '@';
    if (vertical) name.erase(0, 1);
    std::string file;
    int index = 0;
    if (!matchFontFile(substituteFaceName(name.c_str()), italic, file, index)) return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library->get(), file.c_str(), index, &ftFace) != 0) return nullptr;
    // A positive height is the cell (ascent + descent), a negative one the character height.
    int64_t pixels = height == 0 ? kDefaultPixelHeight : std::llabs(int64_t{height});
    const int64_t cell = int64_t{ftFace->ascender} - ftFace->descender;
    if (height > 0 && cell > 0) pixels = pixels * ftFace->units_per_EM / cell;
    pixels = std::clamp<int64_t>(pixels, 1, 0xFFFF);
    FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixels));
    const bool oblique = italic && (ftFace->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    return std::make_unique<FreeTypeGlyphFont>(std::move(library), ftFace, segmentLength, vertical,
                                               oblique);
}

}  // namespace JQ
