#pragma once
// The values of a text along a path, applied in order: each sets one character attribute for
// what follows or adds a piece of text. Records keep their widths little-endian; the record
// kinds are stored in files and may never change.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_string.h"
#include "engine/stroke/text/text_limits.h"

namespace JQ::FStroke {

enum FatKind : int32_t {
    fatString = 1,
    fatFontName = 2,
    fatCharSpace = 3,
    fatFontSize = 4,
    fatColor = 5,
    fatOpeque = 6,
    fatItalic = 7
};

class Fat {
  public:
    Fat() = default;
    Fat(const Fat&) = delete;
    Fat& operator=(const Fat&) = delete;
    virtual ~Fat() = default;
    virtual int32_t kind() const = 0;
    // The value record: kind, body size, body, marker.
    void write(ARCBase& arc) const;
    virtual std::unique_ptr<Fat> clone() const = 0;
    // The body with its own marker.
    virtual void writeBody(ARCBase& arc) const = 0;

    // One value record; null for a kind this system does not know (skipped by its size). The
    // body is read within its declared size: counts and lengths that do not fit it, a
    // negative size, a size or spacing that is not a finite number and a bad marker throw
    // 100005.
    static std::unique_ptr<Fat> read(ARCBase& arc);
};

// A piece of text: CP932 codes ending with 0.
class FatString : public Fat {
  public:
    FatString() : text{0} {}
    explicit FatString(std::vector<uint16_t> codes);
    int32_t kind() const override { return fatString; }
    std::unique_ptr<Fat> clone() const override;
    void writeBody(ARCBase& arc) const override;
    int32_t count() const { return static_cast<int32_t>(text.size()) - 1; }
    std::vector<uint16_t> text;  // always ends with 0
};

class FatFontName : public Fat {
  public:
    explicit FatFontName(const char* name = nullptr) : face(name) {}
    int32_t kind() const override { return fatFontName; }
    std::unique_ptr<Fat> clone() const override;
    void writeBody(ARCBase& arc) const override;
    String face;  // CP932 bytes; empty for no face
};

// The float values: extra space after each character, the character height. Each holds a value
// within the text limits (text_limits.h): one outside is made the nearest within.
template <int32_t Kind>
class FatNumber : public Fat {
  public:
    explicit FatNumber(float v = 0) : value(withinLimits(v)) {}
    int32_t kind() const override { return Kind; }
    std::unique_ptr<Fat> clone() const override { return std::make_unique<FatNumber>(value); }
    void writeBody(ARCBase& arc) const override;
    // Multiplies the value, keeping it within the limits.
    void scale(float factor) { value = withinLimits(value * factor); }
    float value;

  private:
    static float withinLimits(float v) {
        return Kind == fatFontSize ? textSizeWithinLimits(v) : textSpacingWithinLimits(v);
    }
};
using FatCharSpace = FatNumber<fatCharSpace>;
using FatFontSize = FatNumber<fatFontSize>;

// Only mode 0 carries a colour; the two bytes after blue mean nothing and are kept.
class FatColor : public Fat {
  public:
    FatColor() = default;
    FatColor(uint16_t r, uint16_t g, uint16_t b) : red(r), green(g), blue(b) {}
    int32_t kind() const override { return fatColor; }
    std::unique_ptr<Fat> clone() const override;
    void writeBody(ARCBase& arc) const override;
    int32_t mode = 0;
    uint16_t red = 0, green = 0, blue = 0;
    uint16_t spare = 0;
};

class FatOpeque : public Fat {
  public:
    explicit FatOpeque(uint16_t v = 0xFFFF) : opacity(v) {}
    int32_t kind() const override { return fatOpeque; }
    std::unique_ptr<Fat> clone() const override { return std::make_unique<FatOpeque>(opacity); }
    void writeBody(ARCBase& arc) const override;
    uint16_t opacity;
};

class FatItalic : public Fat {
  public:
    explicit FatItalic(uint8_t v = 0) : italic(v) {}
    int32_t kind() const override { return fatItalic; }
    std::unique_ptr<Fat> clone() const override { return std::make_unique<FatItalic>(italic); }
    void writeBody(ARCBase& arc) const override;
    uint8_t italic;
};

// The optional block of the library's records: 99999998 with a count of bytes to skip, or
// 99999999 for none; anything else throws 100005. Writers write 99999998 and 0.
void readTextMarker(ARCBase& arc);
void writeTextMarker(ARCBase& arc);

}  // namespace JQ::FStroke
