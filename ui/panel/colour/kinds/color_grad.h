#pragma once
// The two gradient kinds: a colour gradient (with its interpolation space) and the tone's
// gradient, both from a start to an end colour of three channels with the ramp settings.

#include "engine/bitmap/values/pix_vec.h"
#include "ui/panel/colour/kinds/color_base.h"

namespace JQ {
class FBitmapGrad;
}

struct GradientFields {
    JQ::PixVec start;  // red, green, blue
    JQ::PixVec end;
    uint8_t mirror = 0;
    float middle = 0.5f;
    float factor = 0.75f;
    int32_t repeat = 1;
    int32_t distortion = 0;
    int32_t style = 2;
    int32_t colorSpace = 0;  // the tone's gradient always interpolates in RGB
};

class CColorGradCommon : public CColorBase {
  public:
    GradientFields fields;
    void paint(QImage& target, const QRect& rect) const override;

  protected:
    CColorGradCommon(int32_t kind, int32_t baseWeight)
        : CColorBase(kind), baseWeight_(baseWeight) {}
    void saveFields(JQ::ARCBase& arc) const override;
    void loadFields(JQ::ARCBase& arc) override;
    void adoptFrom(CColorBase& fresh) override {
        fields = static_cast<CColorGradCommon&>(fresh).fields;
    }

  private:
    int32_t baseWeight_;  // ramp samples per band
};

class CColorGrad : public CColorGradCommon {
  public:
    CColorGrad() : CColorGradCommon(kindGradient, 512) {}
};

class CColorToneGrad : public CColorGradCommon {
  public:
    CColorToneGrad() : CColorGradCommon(kindToneGradient, 32) {}
};

// Sets the preview geometry of a w x h gradient by its style: 3 circle, 4 ellipse, 5 square,
// 6 and 8 rectangle, 7 angular, and linear for 2 and every other style.
void setPreviewShape(JQ::FBitmapGrad& grad, int32_t style, int32_t w, int32_t h);
