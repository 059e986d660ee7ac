#pragma once
// One run of the buffered driver: the work area and its buffers, the tile loads (in the run's
// orientation), the sliding band or the whole image, and the write-back of finished tiles.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/filter/buffered/filter_buff_geometry.h"
#include "engine/filter/buffered/filter_buff_maps.h"
#include "engine/filter/buffered/filter_buff_memory.h"
#include "engine/filter/buffered/filter_rows.h"

namespace JQ::Pinsel {

class Engine;
class FilterBuff;

class FilterBuffRun {
  public:
    FilterBuffRun(FilterBuff& filter, Engine& engine, FBitmap& target,
                  std::span<FBitmap* const> masks, const BoundRect* area);
    ~FilterBuffRun();
    FilterBuffRun(const FilterBuffRun&) = delete;
    FilterBuffRun& operator=(const FilterBuffRun&) = delete;

    // Finds the work area; false when it is empty (nothing allocated, nothing shown).
    bool plan();
    // Allocates the buffers and runs every pass; library errors pass through.
    void execute();
    // Whole-image mode: writes the tiles the kernel marked and clears their marks.
    void writeMarked();

  private:
    IntPoint imageOrigin(int32_t row, int32_t column) const;
    int64_t sampleIndex(int32_t x, int32_t y) const;
    void allocate();
    void releaseSources();
    void load(int32_t firstRow, int32_t count, bool firstLoad);
    void loadTile(int32_t row, int32_t column);
    // The result plane starts as the fill value rather than its source.
    bool resultFilled(size_t plane) const;
    void scroll(int32_t rows);
    void writeBand(int32_t rows);
    void writeTile(int32_t row, int32_t column, const BoundRect* area);
    FilterRows rowsAt(int32_t y);
    void runBand();
    void runWhole();

    FilterBuff& filter_;
    Engine& engine_;
    FBitmap& target_;
    FBitmap* plane_ = nullptr;  // the editable opacity plane, or none
    std::span<FBitmap* const> masks_;
    const BoundRect* area_;

    int32_t orientation_ = 0;
    bool whole_ = false;
    bool rgbForm_ = false;
    // The colour planes when each is a visible 8-bit tiled plane (read without 16-bit tiles).
    std::vector<FBitmap*> eightBitPlanes_;
    FColorList format_;
    int32_t channels_ = 0;
    int32_t commitMode_ = 1;
    int32_t rowStep_ = 1;
    BoundRect bounds_;      // the target's pixels
    BoundRect workImage_;   // the work area before the transparency limit, image orientation
    BoundRect tilesImage_;  // its tiles: band write-back in even orientations stays inside
    BoundRect work_;        // buffer orientation from here on
    BoundRect tiles_;
    TileWindow window_;
    FilterBuffLayout layout_;
    int32_t originX_ = 0, originY_ = 0;

    // The planes and the active map live in one block; the small per-tile tables beside it.
    FilterBuffBlock memory_;
    std::span<uint16_t> coverage_, sourceOpacity_, resultOpacity_, fullCoverage_;
    std::vector<std::span<uint16_t>> source_, result_;
    std::span<uint8_t> active_;
    std::vector<uint8_t> tileFlags_;
    std::vector<uint16_t> uniformInfo_;
    std::vector<uint8_t> uniformMap_;
    std::vector<const uint16_t*> sourceRows_;
    std::vector<uint16_t*> resultRows_;
    std::vector<uint16_t> fillValues_;
    uint16_t fillOpacity_ = 0xFFFF;
    bool fills_ = false;
    std::vector<uint16_t> reference_;
};

}  // namespace JQ::Pinsel
