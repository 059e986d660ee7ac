#pragma once
// The native glyph outline, text metrics and text extent of one face at the 200-point size the
// 3D text tool asks for (an em of 266 pixels), on FreeType. Outlines come as the native call
// groups them: per contour a start point and line or quadratic records, 16.16 pixels, y up.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace JQ {

struct NativeFixedPoint {
    int32_t x = 0;  // 16.16
    int32_t y = 0;  // 16.16, y up from the baseline
};

struct NativeCurveRecord {
    enum Type : int16_t { line = 1, qspline = 2 };
    Type type = line;
    std::vector<NativeFixedPoint> points;
};

struct NativeContour {
    NativeFixedPoint start;
    std::vector<NativeCurveRecord> records;
};

// How a point of a font outline lies on its contour.
enum class OutlinePointKind : uint8_t { on, conic, cubic };

// One contour of a font outline grouped as the native call groups it: it begins at its first
// on-curve point (the midpoint of its first two points when it has none); each run of on-curve
// points after the current point is one line record, each run of off-curve points with the
// on-curve point ending it (the start when the run closes the contour) one quadratic record;
// the closing line is implied. False for cubic points or mismatched or empty arrays.
bool groupNativeContour(std::span<const NativeFixedPoint> points,
                        std::span<const OutlinePointKind> kinds, NativeContour& out);

class NativeGlyphFace {
  public:
    // The em of a 200-point font as the framework converts it: 2000 tenths x 96 dpi / 720.
    static constexpr int32_t kEmPixels = 266;

    // Face name in UTF-8 or CP932 (the Japanese names go to their IPA fonts); italic takes the
    // face's italic style when fontconfig has one, else an oblique shear. Null without a face.
    static std::unique_ptr<NativeGlyphFace> open(const char* face, bool italic);
    virtual ~NativeGlyphFace() = default;

    // (advance rounded to whole pixels, ascent + descent) of a CP932 character code.
    virtual bool textExtent(uint32_t code, int32_t& width, int32_t& height) = 0;
    // Ascent of the face's lines in whole pixels.
    virtual int32_t ascent() = 0;
    // The character's contours; true with none for a character without outline, false for an
    // outline the native form cannot express (cubic points).
    virtual bool outline(uint32_t code, std::vector<NativeContour>& out) = 0;
};

}  // namespace JQ
