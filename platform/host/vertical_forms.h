#pragma once
// The vertical forms of a face for its vertical variant ("@" in front of the face name): the
// single substitutions of the face's 'vert' feature, or of 'vrt2' when it has no 'vert', read
// from its GSUB table. Every offset and count is checked against the table; a table that is
// absent or does not hold together gives the forms read before the fault, or none.

#include <cstdint>
#include <span>
#include <unordered_map>

namespace JQ {

class VerticalForms {
  public:
    static VerticalForms read(std::span<const uint8_t> gsub);

    // The glyph to draw in vertical writing; the glyph itself when it has no vertical form.
    uint32_t formOf(uint32_t glyph) const;
    size_t size() const { return forms_.size(); }

  private:
    std::unordered_map<uint32_t, uint32_t> forms_;
    friend class VerticalFormsReader;
};

}  // namespace JQ
