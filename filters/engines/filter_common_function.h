#pragma once
// The whole-region base of the effect engines that need random access to the picture
// (displacements, blurs along a direction, lens effects): the region sits in planar 16-bit
// buffers, the engine's render runs once over the work rectangle and reads and writes single
// pixels, rows and bilinear samples through the operations below. Only the 64 x 64 tiles these
// operations mark are written back. Reads outside the work rectangle give 0 (0xFFFF for
// readPlaneRow), writes outside it are dropped.
// The 16-bit channel ratio the lens effects use is ratio16 of the tile arithmetic.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/buffered/filter_buff.h"
#include "filters/engines/inside_ellipse.h"

class FilterCommonFunction : public JQ::Pinsel::FilterWhole {
  public:
    // A null name leaves the name (the undo label) empty.
    explicit FilterCommonFunction(const char* name);
    const char* displayName() override { return name_.c_str(); }

    // The engine's pass over the work rectangle (image coordinates, edges inclusive).
    virtual void render(JQ::Pinsel::Engine& engine, const BoundRect& work) = 0;
    bool processWhole(JQ::Pinsel::Engine& engine, const BoundRect& work,
                      const JQ::Pinsel::FilterRows& rows) final;

    // Buffers of the current render call; planes point at the buffers' first sample.
    int64_t stride = 0;
    int32_t channelCount = 0;
    IntPoint bufferOrigin{0, 0};
    std::vector<const uint16_t*> srcPlanes;
    std::vector<uint16_t*> dstPlanes;
    const uint16_t* srcOpacity = nullptr;
    uint16_t* dstOpacity = nullptr;
    const uint16_t* maskPlane = nullptr;
    BoundRect workRect;
    int64_t originIndex = 0;
    // Limits of getPixBilinear (x in 0..sampleWidth - 1) and its scratch of 4 x channelCount
    // values, which the engine owns and keeps alive while sampling.
    int32_t sampleWidth = 0;
    int32_t sampleHeight = 0;
    uint16_t* sampleScratch = nullptr;

    // Inside the work rectangle, edges included (never with an invalid rectangle).
    bool inside(IntPoint p) const;
    // No range check.
    int64_t pixIndex(IntPoint p) const;
    // channelCount values of the planes at p, zeros outside.
    void getPix(IntPoint p, JQ::PixVec& out, std::span<const uint16_t* const> planes) const;
    uint16_t getSingle(IntPoint p, const uint16_t* plane) const;
    // Writes the destination colour (putPix) or opacity (putSingle) at p and marks its tile.
    void putPix(IntPoint p, const JQ::PixVec& values);
    void putSingle(IntPoint p, uint16_t value);
    void markPoint(IntPoint p, bool flag);
    void markRect(const BoundRect& r, bool flag);
    // Clips the run p.x .. p.x + w - 1 on row p.y to the rectangle; false when it misses.
    bool clipRun(IntPoint& p, int32_t& w, int32_t& skip) const;
    // out (w values) all 0xFFFF then the inside part copied; untouched when the run misses.
    void readPlaneRow(IntPoint p, int32_t w, uint16_t* out, const uint16_t* plane) const;
    // The inside part of every channel's run into the matching positions of rows.
    void readChannelRows(IntPoint p, int32_t w, std::span<uint16_t* const> rows,
                         std::span<const uint16_t* const> planes) const;
    // (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1); outside ones 0.
    void read2x2(IntPoint p, uint16_t out[4], const uint16_t* plane) const;
    // The sample's opacity; its channel values go into out (which holds channelCount values).
    // Four transparent neighbours give 0 and leave out untouched.
    uint16_t getPixBilinear(float x, float y, JQ::PixVec& out);

  private:
    std::string name_;
    std::vector<uint16_t> scratch_;  // getPixBilinear's scratch when the engine gave none
};
