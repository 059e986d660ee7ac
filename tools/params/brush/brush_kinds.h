#pragma once
// The seven brush kinds. Soft, air, bitmap and hard brushes own a tip form made on the first
// build and reshaped only where a value changed since the build before (the built values, -1
// before any build); line, image and flood brushes have no tip.

#include <memory>

#include "engine/pinsel/pen/form_pen.h"
#include "tools/params/brush/data_brush_para_with.h"

namespace JQ {

// Kinds 1 and 2: a soft round or flattened, turned tip.
class DataBrushParaSoftTip : public DataBrushParaWith<ShapeValues> {
  public:
    ShapeValues built{-1, -1, -1, -1, -1};

    Pinsel::FormPen* form() override;
    void buildTip() override;
    void setDiameter(int32_t v) override { values.diameter = v; }
    int32_t diameter() const override { return values.diameter; }
    void setFlatness(int32_t v) override { values.flatness = v; }
    int32_t flatness() const override { return values.flatness; }
    void setAngle(int32_t v) override { values.angle = v; }
    int32_t angle() const override { return values.angle; }
    void setStep(int32_t v) override { values.step = v; }
    int32_t step() const override { return values.step; }
    void setDensity(int32_t v) override { values.density = v; }
    int32_t density() const override { return values.density; }

  protected:
    explicit DataBrushParaSoftTip(int32_t kind) : DataBrushParaWith(kind) {}

  private:
    std::unique_ptr<Pinsel::CWFormPen> form_;
};

class DataBrushParaSoft : public DataBrushParaSoftTip {
  public:
    DataBrushParaSoft() : DataBrushParaSoftTip(brushKindSoft) {}
};

class DataBrushParaAir : public DataBrushParaSoftTip {
  public:
    DataBrushParaAir() : DataBrushParaSoftTip(brushKindAir) {}
};

// Kind 3: the tip is the image's coverage.
class DataBrushParaBitmap : public DataBrushParaWith<BitmapValues> {
  public:
    int32_t builtStep = -1;
    int32_t builtRotate = -1;

    DataBrushParaBitmap();
    Pinsel::FormPen* form() override;
    void buildTip() override;
    std::unique_ptr<FBitmap> setImage(std::unique_ptr<FBitmap> image) override;
    FBitmap* image() const override { return values.image.get(); }
    void setStep(int32_t v) override { values.step = v; }
    int32_t step() const override { return values.step; }
    void setRotate(int32_t v) override { values.rotate = v; }
    int32_t rotate() const override { return values.rotate; }
    void setAmplitudeWidth(int32_t v) override { values.amplitudeWidth = v; }
    int32_t amplitudeWidth() const override { return values.amplitudeWidth; }
    void setAmplitudeHeight(int32_t v) override { values.amplitudeHeight = v; }
    int32_t amplitudeHeight() const override { return values.amplitudeHeight; }

  private:
    std::unique_ptr<Pinsel::CWFormPen> form_;
};

// Kind 4: a round tip whose coverage falls linearly to its edge.
class DataBrushParaHard : public DataBrushParaWith<DiameterValues> {
  public:
    int32_t builtDiameter = -1;

    DataBrushParaHard() : DataBrushParaWith(brushKindHard) {}
    Pinsel::FormPen* form() override;
    void buildTip() override;
    void setDiameter(int32_t v) override { values.diameter = v; }
    int32_t diameter() const override { return values.diameter; }

  private:
    std::unique_ptr<Pinsel::FormPen> form_;
};

// Kind 5: the width of the line tools' stroke.
class DataBrushParaLine : public DataBrushParaWith<DiameterValues> {
  public:
    DataBrushParaLine() : DataBrushParaWith(brushKindLine) { values.diameter = 0; }
    void setDiameter(int32_t v) override { values.diameter = v; }
    int32_t diameter() const override { return values.diameter; }
};

// Kind 6: the image hose's image. Its tool hands a replaced image to the engine and clears
// imageChanged.
class DataBrushParaImage : public DataBrushParaWith<ImageValues> {
  public:
    uint8_t imageChanged = 1;

    DataBrushParaImage() : DataBrushParaWith(brushKindImage) {}
    std::unique_ptr<FBitmap> setImage(std::unique_ptr<FBitmap> image) override;
    FBitmap* image() const override { return values.image.get(); }
    void setStep(int32_t v) override { values.step = v; }
    int32_t step() const override { return values.step; }

  protected:
    void takeValues(ImageValues&& v) override;
};

// Kind 7: the flood fill's options.
class DataBrushParaFlood : public DataBrushParaWith<FloodValues> {
  public:
    DataBrushParaFlood() : DataBrushParaWith(brushKindFlood) {}
    void setUseReferenceLayer(uint8_t v) override { values.useReferenceLayer = v; }
    uint8_t useReferenceLayer() const override { return values.useReferenceLayer; }
    void setEvaluationTarget(int32_t v) override { values.evaluationTarget = v; }
    int32_t evaluationTarget() const override { return values.evaluationTarget; }
};

}  // namespace JQ
