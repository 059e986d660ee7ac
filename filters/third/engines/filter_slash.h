#pragma once
// The slash engine: on an opaque black ground, one long random polyline of straight lines,
// zigzags or curves, coloured piece by piece from the source under it. The generator is not
// seeded: it continues across runs on the worker thread.

#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "filters/third/base/effect_engine.h"

enum SlashStrokeType : int32_t {
    slashStraight = 0,
    slashZigzag = 1,
    slashCurve = 2,
};

class FilterSlash : public EffectWholeEngine {
  public:
    FilterSlash() : EffectWholeEngine("スラッシュ") {}

    int32_t strokeType = slashStraight;
    int32_t pieceSize = 16;  // pixels of one colour piece
    int32_t randomSize = 0;  // later pieces take 1..pieceSize at random
    int32_t gradation = 0;   // pieces blend to the colour one piece ahead
    int32_t piece = 16;      // the current piece length

    int32_t channelLayouts() override { return kThreeChannels; }
    void render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) override;

    // The pixels of a line from s towards e in 16.16 steps (e itself excluded).
    static std::vector<IntPoint> linePixels(IntPoint s, IntPoint e);
    // The flattened pixel points of the cubic from p[0] to p[3] (16.16 control points), the end
    // point excluded.
    static std::vector<IntPoint> curvePixels(const int64_t (&p)[4][2]);

  private:
    void drawLine(IntPoint s, IntPoint e);
    void drawZigzag(IntPoint s, IntPoint e);
    void drawCurve(IntPoint s, IntPoint e);
    // Colours the points piece by piece; ahead(i) is the point `piece` steps after point i.
    template <class Ahead>
    void colourPoints(const std::vector<IntPoint>& points, Ahead ahead);

    int32_t areaWidth_ = 0, areaHeight_ = 0, areaLeft_ = 0, areaTop_ = 0;
    JQ::PixVec first_, second_, mixed_;
};

class FilterSlashWithData : public FilterSlash {};
