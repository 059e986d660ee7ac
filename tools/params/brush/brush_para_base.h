#pragma once
// A brush's fixed parameter block: a small self-contained copy of a brush record's values that
// recorder steps, custom tools and the panel's select-with-parameters carry. Its archive record
// is kind, size, the values, int32 0. A block owns its image.

#include <cstdint>
#include <memory>

#include "engine/bitmap/runtime/arc_base.h"
#include "tools/params/brush/brush_values.h"

namespace JQ {

class BrushParaBase {
  public:
    int32_t size;  // the kind's block size value
    const int32_t kind;

    BrushParaBase(const BrushParaBase&) = delete;
    BrushParaBase& operator=(const BrushParaBase&) = delete;
    virtual ~BrushParaBase() = default;

    bool save(ARCBase& arc);
    // False when the record is short or malformed, or names another kind or size; the values
    // stay as they were, except that an image being replaced is dropped.
    bool load(ARCBase& arc);

    // A block of kind 1 to 7 (size and values as getBlock of a record writes them); null else.
    static std::unique_ptr<BrushParaBase> create(int32_t kind);
    // int32 kind, then the block record (so the kind is written twice).
    static bool writeTagged(BrushParaBase& block, ARCBase& arc);
    static std::unique_ptr<BrushParaBase> readTagged(ARCBase& arc);

  protected:
    explicit BrushParaBase(int32_t kind);
    virtual void saveValues(ARCBase& arc) const = 0;
    // Reads the values and the trailing 0; keeps the values only when all of it read.
    virtual void loadValues(ARCBase& arc) = 0;
    virtual void dropImage() {}
};

// The block of the kinds whose values are Values.
template <class Values>
class BrushParaOf : public BrushParaBase {
  public:
    Values values;

    explicit BrushParaOf(int32_t kind) : BrushParaBase(kind) {}

  protected:
    void saveValues(ARCBase& arc) const override { values.save(arc); }
    void loadValues(ARCBase& arc) override {
        Values read;
        read.load(arc);
        int32_t end = 0;
        arc.readInt(end);
        values = std::move(read);
    }
    void dropImage() override {
        if constexpr (requires { values.image; }) values.image.reset();
    }
};

using BrushParaShape = BrushParaOf<ShapeValues>;        // kinds 1 and 2
using BrushParaBitmap = BrushParaOf<BitmapValues>;      // kind 3
using BrushParaDiameter = BrushParaOf<DiameterValues>;  // kinds 4 and 5
using BrushParaImage = BrushParaOf<ImageValues>;        // kind 6
using BrushParaFlood = BrushParaOf<FloodValues>;        // kind 7

}  // namespace JQ
