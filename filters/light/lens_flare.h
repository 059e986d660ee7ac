#pragma once
// The lens-flare engine: glow, halo, ghosts along an axis through the light, random streaks and
// a thin ring, each painted with the flare plot over the whole region.

#include <array>
#include <cstdint>
#include <functional>

#include "filters/light/flare_plot.h"

// The parameters of a run (record values after the command's checks).
struct LensFlareParams {
    int32_t colourType = 1;                // 0 .. 2
    int32_t strength = 100;                // 1 .. 100
    int32_t shape = 0;                     // 0 disc ghosts, 1 pentagons, 2 hexagons
    float lightX = 20.0f, lightY = 20.0f;  // percent of the width and height
    float endX = 80.0f, endY = 80.0f;
    float size = 30.0f;  // percent of the longer side, 1 .. 100
};

// Strength factor of the ghosts, streaks and ring: 41 at strength 1, 100 at strength 100.
int32_t flareIntensity(int32_t strength);
// The glow's radial profile: 257 values, flat to 62, a Gaussian fall to 251, then 255.
std::array<uint16_t, 257> flareGlowTable(int32_t strength);
// The progress total of a run with light radius r.
int32_t flareProgressTotal(int32_t radius);

// The painting of one run on plain buffers; step is called for every progress step.
class LensFlareRender {
  public:
    LensFlareRender(const LensFlareParams& params, const EffectRegion& planes,
                    std::function<void()> step);
    // Every stage in order: glow, halo, ghosts, streaks, ring.
    void run();

    int32_t lightCentreX() const { return lx_; }
    int32_t lightCentreY() const { return ly_; }
    int32_t radius() const { return radius_; }
    int32_t intensity() const { return intensity_; }

    void glow();     // one step per row
    void halo();     // one step per row
    void ghosts();   // one step
    void streaks();  // one step; draws 240 numbers from the thread's generator
    void ring();     // one step

  private:
    struct Ghost {
        int32_t kind;      // 0 disc, 1 bubble, 2 rainbow ring
        int32_t position;  // percent along the axis
        int32_t size;      // percent
        int32_t colour;    // index into the ghost colours
    };
    void drawGhost(const Ghost& g, int32_t toX, int32_t toY);
    void disc(int32_t cx, int32_t cy, int32_t r, const FlareColour& colour);
    void bubble(int32_t cx, int32_t cy, int32_t r);
    void rainbow(int32_t cx, int32_t cy, int32_t r);
    void polygon(int32_t cx, int32_t cy, int32_t r, const FlareColour& colour);
    // paint(x, y, d) for every pixel of the region at distance d < r from (cx, cy); rowDone
    // after each of the 2r + 1 rows, inside the region or not.
    template <class Paint, class RowDone>
    void eachInDisc(int64_t cx, int64_t cy, int64_t r, Paint&& paint, RowDone&& rowDone);
    template <class Paint>
    void eachInDisc(int64_t cx, int64_t cy, int64_t r, Paint&& paint);

    LensFlareParams params_;
    EffectRegion planes_;
    std::function<void()> step_;
    int32_t lx_ = 0, ly_ = 0, ex_ = 0, ey_ = 0, radius_ = 0, intensity_ = 100, longer_ = 0;
    FlareColour streakColour_{}, glowColour_{};
};

class FilterLensFlareWithData : public JQ::Pinsel::FilterBuffAll {
  public:
    explicit FilterLensFlareWithData(const LensFlareParams& params) : params_(params) {}
    const char* displayName() override { return "逆光"; }
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
    void margins(JQ::Pinsel::FilterMargins& m) override;
    // Transparent pixels take the flare too.
    bool skipsTransparent() override { return false; }
    bool processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    const LensFlareParams& params() const { return params_; }

  private:
    LensFlareParams params_;
};
