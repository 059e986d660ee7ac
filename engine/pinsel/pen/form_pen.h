#pragma once
// The brush tip form: a hard cone, soft or image tip prepared once per size (sub-pixel shifted
// copies, pre-scaled size variants, the sparse sample list of tiny tips, a noise plane) and
// answering for the coverage of one dab or of a straight line of dabs. The dab planes it returns
// and the density jitter are process-wide: one thread computes dabs at a time.

#include <cstdint>
#include <vector>

#include "engine/bitmap/tiles/value_grid.h"
#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

// The 12-byte parameter block, little-endian in this order.
struct PenBlock {
    float size = 16.0f;        // tip radius in pixels
    int32_t interval = 25;     // dab spacing in percent of the diameter
    int16_t reserved = -1;     // stored, not used
    uint16_t density = 65535;  // dab opacity, 65535 full
};
static_assert(sizeof(PenBlock) == 12);

// Where a plane's top-left sample lands for a dab at p: origin relative to p's pixel, and the
// fractions left over.
struct TipPlacement {
    IntPoint origin;
    float fx = 0.0f;
    float fy = 0.0f;
};

class FormPen : public FormBaseDrag, public FormBasePenDabs {
  public:
    // Largest radius a stored block may ask for: the brush dialogs offer diameters 1 .. 500.
    static constexpr float kLargestRadius = 250.0f;

    FormPen(float size = 16.0f, int32_t interval = 25);
    ~FormPen() override;

    uint8_t* getData(int32_t* size) override;
    // Rebuilds a hard tip of the block's size; a size that is not finite or lies outside
    // 0.5 .. kLargestRadius throws errMalformed with the block and the tips as they were.
    void dataChanged() override;
    // A refused block leaves every field as it was.
    void readData(ARCBase& archive) override;
    bool previewIsFinal(Engine& engine) override;

    void outlineBetween(Engine& engine, const TmpPoint& p0, const TmpPoint& p1,
                        TmpPolyPolygon& out) override;
    void outline(Engine& engine, const FRectF& r, TmpPolyPolygon& out) override;
    FRectF coverageBetween(DocImageState* doc, Engine& engine, const TmpPoint& p0,
                           const TmpPoint& p1, std::unique_ptr<FBitmap>& out) override;

    FRectF dab(DocImageState* doc, Engine& engine, const TmpPoint& p, ValueGrid& out,
               IntPoint& origin, uint16_t& pressureUsed, int32_t pressure, int32_t counter,
               float angle, int32_t kind) override;
    FRectF dabBitmap(DocImageState* doc, Engine& engine, const TmpPoint& p, FBitmap*& out,
                     uint16_t& pressureUsed, int32_t pressure, int32_t counter, float angle,
                     int32_t kind) override;
    float spacing(int32_t pressure) override;
    using FormBaseDrag::feedback;
    void feedback(const TmpPoint& p, Array<GStroke*>& out, int32_t, int32_t, int32_t) override;
    bool sizeFor(float& radius, int32_t pressure) override;
    int32_t edgeWidth() override { return edgeWidth_; }
    void prepareTip(bool subPixel) override;

    // A hard round tip: a cone from 65535 at the centre to 0 at radius r.
    void setSize(float r);
    // Re-derives everything from the tip bitmap.
    void rebuildTips(bool subPixel);

    // Hooks: the modulation plane may be changed per dab; the noise plane was rebuilt.
    virtual ValueGrid& adjustModulation(ValueGrid& plane, const TmpPoint&, int32_t, IntPoint) {
        return plane;
    }
    virtual void noiseRebuilt() {}

    static TipPlacement tipPlacement(const TmpPoint& p, float a, float b, float c, float d);
    // The tip for one dab in the shared dab plane; origin as tipPlacement gives it.
    const ValueGrid& tipPlaneAt(const TmpPoint& p, int32_t pressure, float angle, int32_t kind,
                                IntPoint& origin);
    // The plane moved right by fx and down by fy into one more row and column.
    static void shiftPlane(const ValueGrid& source, float fx, float fy, ValueGrid& out);
    // The per-dab modulation (noise, the paper texture fixed to the layer, the touch texture at
    // a random place) for the dab plane whose top-left is origin from p's pixel; null for none.
    const ValueGrid* modulationPlane(const TmpPoint& p, int32_t pressure, IntPoint origin);
    // The tip multiplied by the modulation, when there is one.
    const ValueGrid& dabPlane(const TmpPoint& p, int32_t pressure, IntPoint& origin, float angle,
                              int32_t kind);

    // Paper and touch textures (not owned; null for none): their first plane (of a texture
    // layer) or the image itself as 16-bit samples.
    void setTextureImage(FBitmap* image);
    void setTouchImage(FBitmap* image);

    // The density jitter and the shared planes start over (for tests and new runs).
    static void resetDabState();

    PenBlock block;
    uint8_t noise = 0;
    uint8_t pressureToOpacity = 0;
    uint8_t pressureToSize = 0;

    // Prepared tip data, readable for the stroke code and tests.
    ValueGrid tipSamples;
    std::vector<ValueGrid> subPixelTips;   // phase (px, py) at index i x v + j
    std::vector<ValueGrid> sizeVariants;   // entry k has diameter 20 (k + 1); empty = none
    std::vector<uint8_t> sizeVariantMade;  // whether entry k was made
    std::vector<ValueGrid> noisePlanes;
    struct SparseSample {
        int32_t x;
        int32_t y;
        uint16_t value;
    };
    FBitmap* textureImage = nullptr;
    FBitmap* touchImage = nullptr;
    ValueGrid texturePlane{64, 64};
    ValueGrid touchPlane;
    uint8_t sparse = 0;
    std::vector<SparseSample> sparseSamples;
    int32_t subPixelSteps = 0;

  private:
    static void loadImagePlane(FBitmap* image, ValueGrid& plane);
    void buildNoise();
    void buildSubPixelTips();
    void buildSizeVariants();
    void buildSparseList();
    const ValueGrid& scaledTip(const TipPlacement& base, const TmpPoint& p, int32_t pressure,
                               IntPoint& origin);
    const ValueGrid& rotatedSparseTip(const TmpPoint& p, int32_t pressure, float angle,
                                      int32_t kind, IntPoint& origin);
    const ValueGrid& rotatedDenseTip(const TmpPoint& p, int32_t pressure, float angle, int32_t kind,
                                     IntPoint& origin);

    int32_t edgeWidth_ = 1;
    ValueGrid rotatedTip_;
    float cachedAngle_ = 0.0f;
    bool cacheValid_ = false;
    FloatPoint rotatedCentre_;
    std::unique_ptr<FBitmap16Bit> dabBitmap_;
    ValueGrid modulation_;
};

// The application's pen for soft, airbrush and image tips.
class CWFormPen : public FormPen {
  public:
    using FormPen::FormPen;
    ~CWFormPen() override;
    // A soft round or turned tip (hardness and aspect in percent, angle in degrees).
    void setSoftTip(float radius, float hardness, float aspect, float angle);
};

}  // namespace JQ::Pinsel
