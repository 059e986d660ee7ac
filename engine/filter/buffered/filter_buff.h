#pragma once
// The base of the pixel filters whose result at a pixel depends on its neighbours. It holds the
// weighting settings (edge strength or similarity to a reference colour), the orientation and
// the run modes, grows areas by what the kernel reads, and hands rows of flat 16-bit buffers
// to the subclass's row kernel.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap/values/fcolor_value.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/buffered/filter_buff_geometry.h"
#include "engine/filter/buffered/filter_rows.h"
#include "engine/pinsel/filter.h"

namespace JQ::Pinsel {

class FilterBuffRun;

class FilterBuff : public Filter {
  public:
    int32_t maskMode = 0;         // 0 none, 1-4 edge strength, 5 similarity to the reference colour
    uint8_t invert = 0;           // the weight w becomes 0xFFFF - w
    uint16_t tolerance = 0xFFFF;  // weight stretch; 0xFFFF none
    int32_t orientation = 0;      // 0 rows as stored, 3 transposed; 1 and 2 turned tiles
    uint8_t reservedFlag = 0;     // archived and handed to the tile writer untouched
    uint8_t uniformShortcut = 0;  // build the uniform map for the kernel
    uint8_t wholeImage = 0;       // whole-image mode instead of bands
    int32_t commitMode = 1;       // the merge kind of the tile commit
    int32_t passIndex = 0;

    FilterBuff(int32_t orientation = 0, uint8_t reservedFlag = 0);
    // Reads the base part and the parameter block; throws 100005 when malformed.
    explicit FilterBuff(ARCBase& archive);

    const char* className() const override { return "FilterBuff"; }
    // The buffered driver: loads the target's tiles with their margins into flat buffers, runs
    // the row kernel over the work area (in bands, or once in whole-image mode) and commits the
    // results tile by tile.
    void apply(Engine& engine, std::span<FBitmap* const> runMasks, const BoundRect* area) override;
    void growArea(BoundRect& r) override;
    void writeParams(ARCBase& archive) override;

    virtual int32_t passCount() { return 1; }
    // The colour results start from; the base has none.
    virtual bool fillColor(FBitmap* target, FBitmap* opacityPlane, FColorValue& out,
                           uint16_t& fillOpacity);
    // fillColor as the values of a colour kind (1 grey, 3 CMYK, other kinds RGB).
    virtual bool fillValues(FBitmap* target, FBitmap* opacityPlane, PixVec& out,
                            uint16_t& fillOpacity);
    // Outputs keep what the caller preset (the driver presets 0, 0, 0, 0, 1, 1).
    virtual void margins(FilterMargins&) {}
    virtual void grid(FilterGrid& g) { g = FilterGrid{}; }
    // The row kernel; the driver ignores the result.
    virtual bool processRows(Engine&, const BoundRect& /*work*/, const FilterRows&) { return true; }
    virtual bool dispatchRows(Engine& engine, const BoundRect& work, const FilterRows& rows) {
        return processRows(engine, work, rows);
    }

    // Reference colour of mask mode 5 from channel values: 1 grey, 3 RGB, 4 CMYK, others black.
    void setReferenceColor(const PixVec& values);
    const FColorValue& referenceColor() const { return reference_; }
    // The reference colour as values of a colour kind, in the same way as fillValues.
    PixVec referenceValues(int32_t colourKind) const;

    // The margins and grid as the driver sees them: presets, the subclass's answers, and one
    // more pixel on each side when a weighting mode reads around the pixel.
    FilterMargins effectiveMargins();

    // Whole-image mode: the kernel marks each buffer tile (column, row) it changed.
    void markChangedTile(int32_t column, int32_t row);
    void clearChangedTile(int32_t column, int32_t row);
    bool changedTile(int32_t column, int32_t row) const;

  protected:
    // Writes the marked tiles of the running whole-image run back and clears their marks.
    void writeMarkedTiles();

  private:
    friend class FilterBuffRun;
    void readParams(ARCBase& archive);
    FColorValue reference_;
    FilterBuffRun* run_ = nullptr;  // the run in progress, for the periodic preview
    std::vector<uint8_t> changeMap_;
    int32_t changeMapWidth_ = 0;
};

// Whole-image mode: every tile of the work area is in the buffers at once; the kernel marks
// the tiles it changed and only those are written back.
class FilterBuffAll : public FilterBuff {
  public:
    FilterBuffAll(int32_t orientation = 0, uint8_t reservedFlag = 0);
    explicit FilterBuffAll(ARCBase& archive);
    const char* className() const override { return "FilterBuffAll"; }
    void margins(FilterMargins& m) override { m = FilterMargins{}; }
    // Shows the progress of the whole-image kernel: the tiles it changed so far.
    void preview(FBitmap::Progress&) override { writeMarkedTiles(); }
};

// A whole-image filter whose kernel is one operation over the work area.
class FilterWhole : public FilterBuffAll {
  public:
    using FilterBuffAll::FilterBuffAll;
    const char* className() const override { return "FilterWhole"; }
    virtual bool processWhole(Engine& engine, const BoundRect& work, const FilterRows& rows) = 0;
    bool processRows(Engine& engine, const BoundRect& work, const FilterRows& rows) override {
        return processWhole(engine, work, rows);
    }
};

}  // namespace JQ::Pinsel
