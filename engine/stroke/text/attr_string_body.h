#pragma once
// The text laid along a path's chain: an ordered stream of attribute values (the Fat family)
// with the alignment and writing direction of the whole text. Character codes and face names
// stay CP932 bytes here and in files; only the environment's font lookup converts them.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/stroke/text/fat_values.h"

namespace JQ::FStroke {

class GlyphLine;

enum TextAlignment : int32_t { alignLeft = 0, alignCentre = 1, alignRight = 2, alignJustify = 3 };
enum TextDirection : int32_t { directionHorizontal = 0, directionVertical = 3 };

// Faces for vertical writing are named with an at sign in front (directions 3 to 5).
bool isVerticalDirection(int32_t direction);

// What measure finds.
struct TextMeasure {
    float width = 0;        // advances and gaps, without a gap after the last character
    float height = 100.0f;  // the largest size value, 100 when the stream has none
    float advanceSum = 0;   // the advances alone
    int32_t count = 0;
};

class AttrStringBody : public AttrString {
  public:
    explicit AttrStringBody(Basis* owner = nullptr) : AttrString(owner) {}
    // The kind-specific part of a record (after the object header); throws 100005 when
    // malformed, leaving nothing behind.
    AttrStringBody(ARCBase& arc, Basis* owner);

    void write(ARCBase& arc) const override;
    // The area the text covers laid along the chain of the first segment holding it; empty
    // while no segment holds it.
    FRectF bounds() const override;
    int32_t alignment() const override { return align; }
    int32_t direction() const override { return dir; }
    // The stream as the layer renderer walks it.
    std::span<const TextItem> items() const override;
    int32_t measure(float& width, int32_t& glyphs, float& widthWithoutSpacing) const override;
    AttrString* clone() const override { return cloneText().release(); }

    // Walks the stream through the environment's fonts.
    TextMeasure measure() const;
    // The bounds of the text laid along the first polygon (a chain's 3n + 1 control points).
    FRectF pathBounds(const TmpPolyPolygon& polygons) const override;
    // One character record per code with the attributes in force; starts from the default.
    void buildGlyphs(GlyphLine& line) const;
    // A copy without name, owner or lists; spare3 becomes -1.
    std::unique_ptr<AttrStringBody> cloneText() const;
    // Null when both factors are exactly 1; else a copy whose spacing and size values are
    // multiplied by the smaller factor, within the text limits.
    std::unique_ptr<AttrStringBody> transformed(float scaleX, float scaleY) const;
    // Flips, turns and moves leave a text as it is; only the scale factors reach it.
    AttrString* transformed(bool, bool, float scaleX, float scaleY, float, const TmpPoint*,
                            const TmpPoint*) const override {
        return transformed(scaleX, scaleY).release();
    }

    void append(std::unique_ptr<Fat> value) { values.push_back(std::move(value)); }

    std::vector<std::unique_ptr<Fat>> values;
    int32_t align = alignLeft;
    int32_t dir = directionHorizontal;
    // Carried by the record and by clone; nothing interprets them.
    int32_t spare1 = 0;
    int32_t spare2 = 0;
    int32_t spare3 = -1;

  private:
    mutable std::vector<TextItem> items_;  // rebuilt by items()
};

// The reader and writer of the text kind in path records.
void installTextRecord();

}  // namespace JQ::FStroke
