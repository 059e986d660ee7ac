#pragma once
// The image hose: along a stroke it stamps pre-scaled copies of source images chosen at random,
// their size, jitter and opacity varying along the stroke or across the area. The patterns are
// built on the first press after the source or the scale range changed (that press stamps
// nothing); a stroke is one undo step.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/cmd.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

namespace JQ::Pinsel {

class CmdCharPen : public Cmd {
  public:
    // How the stroke parameter t is found.
    enum Operation : int32_t {
        fixed = 0,
        alongStroke = 1,
        topToBottom = 2,
        bottomToTop = 3,
        leftToRight = 4,
        rightToLeft = 5,
        fromCentreSquare = 6,
        fromCentreCircle = 7,
    };
    int32_t operation = alongStroke;
    float sizeJitter = 0.3f;
    FBitmap* source = nullptr;
    bool pressed = false;
    float spacingFactor = 1.0f;
    uint16_t opacityScale = 0xFFFF;
    std::unique_ptr<FBitmapSimpleColor> opacityPlane;  // one stamp's opacity, as a mask
    float startScale = 0.2f;
    float endScale = 1.2f;
    int32_t strokeLength = 1000;
    float builtStart = 0;  // the scale range the patterns were built for
    float builtEnd = 0;
    int32_t lastSource = 0;
    bool hasLast = false;
    uint16_t startOpacity = 32768;
    uint16_t endOpacity = 65535;
    float positionJitter = 0.5f;
    std::vector<FBitmap*> sources;
    // Pre-scaled images by (source row, size index); a row of a hidden source, or the rest of a
    // cancelled build, is missing.
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<FBitmap>> patterns;
    TmpPoint startPoint;
    TmpPoint lastStamp;
    int32_t stampCount = 0;
    bool patternsDirty = false;
    float currentSpacing = 0;
    int32_t sizes = 8;
    BoundRect area;
    int32_t transferMode = 1;

    CmdCharPen();
    ~CmdCharPen() override;

    bool isBusy() override { return pressed; }
    bool paintsPixels() override { return true; }

    void setSource(FBitmap* bitmap);
    // Builds the patterns when the source or the scale range changed; with checkOnly only
    // answers whether that is due. True when the patterns were (or must be) built.
    bool buildPattern(Engine* engine, bool checkOnly);
    // The scale range of the patterns for the present settings.
    std::pair<float, float> scaleRange() const;
    // The stroke parameter at p for the present operation and area (0 on an axis without
    // extent).
    float strokeParameter(const TmpPoint& p, int32_t n) const;

    void buttonDown(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void buttonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void mouseMove(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;

  private:
    void stamp(Engine& engine, const TmpPoint& p);
};

}  // namespace JQ::Pinsel
