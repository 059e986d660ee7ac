#pragma once
// The pens that change the image under the stroke instead of painting a colour: the smudge
// finger (2605) drags colour with the hard brush's tip; the five filter pens (blur 2761,
// brightness 2762, sharpen 2763, monochrome 2764, mosaic 2765) run a pixel filter under the soft
// brush's tip. A brush of another kind builds nothing.

#include <memory>

#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/compose_filter.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/record_parts.h"
#include "engine/filter/convolution/filter_sharp.h"
#include "tools/params/retouch/retouch_blocks.h"

namespace JQ {

class FBitmap;

// The compositor, gesture and command a retouch pen owns, and the snap and cursor options that
// go to its gesture.
template <class Block>
class DataCmdParaRetouch : public DataCmdParaFields<Block> {
  public:
    using DataCmdParaFields<Block>::values;

    void reset() override { values = Block{}; }
    void setSnapOff(bool off) override { applyPenSnapOff(makeOnce(pen_), off); }
    void setPenOptions(bool sizeCursor, bool alwaysShow) override {
        applyPenCursorOptions(makeOnce(pen_), sizeCursor, alwaysShow);
    }

    Pinsel::ComposeFilter* compose() const { return compose_.get(); }
    Pinsel::UIPen* pen() const { return pen_.get(); }

  protected:
    explicit DataCmdParaRetouch(int32_t toolId) : DataCmdParaFields<Block>(toolId) {}

    std::unique_ptr<Pinsel::UIPen> pen_;
    std::unique_ptr<Pinsel::ComposeFilter> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

class DataCmdParaFinger : public DataCmdParaRetouch<FingerBlock> {
  public:
    static constexpr int32_t kToolId = 2605;

    DataCmdParaFinger();
    ~DataCmdParaFinger() override;

    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setCondition(int32_t v) override { values.condition = v; }
    void setLength(int32_t v) override { values.length = v; }

    FBitmap* smudgeColour() const { return colour_.get(); }

  private:
    std::unique_ptr<FBitmap> colour_;
};

// A filter pen: its own filter made on the first build, set from the record's fields by
// applyFilter, and run by the compositor under the soft brush's tip.
template <class Block, class FilterType>
class DataCmdParaFilterPen : public DataCmdParaRetouch<Block> {
  public:
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void setOpacity(int32_t v) override { this->values.opacity = v; }

    FilterType* filter() const { return filter_.get(); }

  protected:
    using DataCmdParaRetouch<Block>::DataCmdParaRetouch;

    virtual std::unique_ptr<FilterType> makeFilter() { return std::make_unique<FilterType>(); }
    virtual void applyFilter(FilterType&) {}

  private:
    std::unique_ptr<FilterType> filter_;
};

class DataCmdParaWater : public DataCmdParaFilterPen<WaterBlock, Pinsel::FilterOutFocus3> {
  public:
    static constexpr int32_t kToolId = 2761;

    DataCmdParaWater();
    ~DataCmdParaWater() override;

    void fillOptionBox(OptionBoxSeam& box) override;
    void setStrength(int32_t v) override { values.strength = v; }

  protected:
    std::unique_ptr<Pinsel::FilterOutFocus3> makeFilter() override;
    void applyFilter(Pinsel::FilterOutFocus3& filter) override;
};

class DataCmdParaShoudo : public DataCmdParaFilterPen<ShoudoBlock, Pinsel::FilterBrightContrast> {
  public:
    static constexpr int32_t kToolId = 2762;

    DataCmdParaShoudo();
    ~DataCmdParaShoudo() override;

    void fillOptionBox(OptionBoxSeam& box) override;
    void setBrightness(int32_t v) override { values.brightness = v; }

  protected:
    void applyFilter(Pinsel::FilterBrightContrast& filter) override;
};

class DataCmdParaSharp : public DataCmdParaFilterPen<SharpBlock, Pinsel::FilterSharp> {
  public:
    static constexpr int32_t kToolId = 2763;

    DataCmdParaSharp();
    ~DataCmdParaSharp() override;

    void fillOptionBox(OptionBoxSeam& box) override;
    void setStrength(int32_t v) override { values.strength = v; }

  protected:
    void applyFilter(Pinsel::FilterSharp& filter) override { filter.setStrength(values.strength); }
};

// The filter keeps the colour it is made with: white in all four channels.
class DataCmdParaMono : public DataCmdParaFilterPen<MonoBlock, Pinsel::FilterMono> {
  public:
    static constexpr int32_t kToolId = 2764;

    DataCmdParaMono();
    ~DataCmdParaMono() override;

    void fillOptionBox(OptionBoxSeam& box) override;
};

class DataCmdParaMozaic : public DataCmdParaFilterPen<MozaicBlock, Pinsel::FilterMozaic3> {
  public:
    static constexpr int32_t kToolId = 2765;

    DataCmdParaMozaic();
    ~DataCmdParaMozaic() override;

    void fillOptionBox(OptionBoxSeam& box) override;
    void setSize(int32_t v) override { values.size = v; }

  protected:
    std::unique_ptr<Pinsel::FilterMozaic3> makeFilter() override;
    void applyFilter(Pinsel::FilterMozaic3& filter) override;
};

// Cells per tile side of a mosaic size; a size outside 0..4 (a block from elsewhere) takes the
// nearest end.
int32_t mozaicCells(int32_t size);

}  // namespace JQ
