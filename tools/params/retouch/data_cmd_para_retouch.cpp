/*
 * Builds the pen commands that alter existing pixels, by joining a record's compositor and gesture
 * to the tip form of the brush passed in. The filter pens share one template build, which asks
 * each pen for its filter and lets it copy its values in; the finger has its own build, which
 * hands a colour to the gesture instead. Compositor, gesture, filter and command stay with the
 * record and are set again at each build, while the form belongs to the brush. A returned command
 * therefore relies on both record and brush staying alive.
 */
#include "tools/params/retouch/data_cmd_para_retouch.h"

#include <algorithm>
#include <array>

#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

template <class Block, class FilterType>
Pinsel::Cmd* DataCmdParaFilterPen<Block, FilterType>::buildTool(Pinsel::Engine*,
                                                                DataBrushParaBase* brush,
                                                                DataColorParaBase*,
                                                                DataToneParaBase*) {
    // The checks come before anything is made or changed, so a refused build leaves the record's
    // compositor, gesture and filter as they were.
    if (!brushOfKind(brush, brushKindSoft) || !brush->form()) return nullptr;
    if (!filter_) filter_ = makeFilter();
    Pinsel::ComposeFilter& comp = makeOnce(this->compose_);
    Pinsel::UIPen& gesture = makeOnce(this->pen_);
    applyComposeOpacity(comp, this->values.opacity);
    // The filter object is kept between builds but its settings are not trusted to be current, so
    // values changed since the last build take effect here.
    applyFilter(*filter_);
    // The compositor gets a plain pointer; the record remains the filter's owner.
    comp.filter = filter_.get();
    brush->buildTip();
    Pinsel::FormPen& form = *brush->form();
    // Written after buildTip so that full density stands whatever the tip build left in the form.
    form.block.density = 0xFFFF;
    Pinsel::CmdStd& command = assembleCommand(this->command_, &comp, &gesture, &form);
    command.shape = &form;
    return &command;
}

DataCmdParaFinger::DataCmdParaFinger() : DataCmdParaRetouch(kToolId) {}

// Members of this class are destroyed before those of its base, so colour_ would be freed while
// the gesture in pen_ still pointed at it.
DataCmdParaFinger::~DataCmdParaFinger() {
    // The gesture lets go of the colour before it goes.
    if (pen_) pen_->fingerColour = nullptr;
}

Pinsel::Cmd* DataCmdParaFinger::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                          DataColorParaBase* colour, DataToneParaBase*) {
    if (!brushOfKind(brush, brushKindHard) || !brush->form()) return nullptr;
    Pinsel::ComposeFilter& comp = makeOnce(compose_);
    Pinsel::UIPen& gesture = makeOnce(pen_);
    comp.filter = nullptr;
    gesture.block.finger = 1;
    // The gesture's pointer is cleared before the old bitmap is freed, so it does not dangle even
    // if making the new one throws.
    gesture.fingerColour = nullptr;
    colour_.reset();
    // Conditions 1 to 3 pick one of the three colours; any other value, or a null colour record,
    // leaves the gesture with no colour bitmap.
    if (colour && values.condition >= 1 && values.condition <= 3) {
        FColor16 c{};
        if (values.condition == 1) colour->color1As16(c);
        if (values.condition == 2) colour->color2As16(c);
        if (values.condition == 3) colour->color3As16(c);
        colour_ = std::make_unique<FBitmapSimpleColor>(c);
    }
    gesture.fingerColour = colour_.get();
    brush->buildTip();
    Pinsel::FormPen& form = *brush->form();
    // The length serves as the tip's density, cut to 16 bits: 65535 is kept, 65536 would become 0.
    // Like the two pressure switches below, it is set after buildTip so the brush's own settings
    // do not replace it.
    form.block.density = static_cast<uint16_t>(values.length);
    form.pressureToOpacity = 0;
    form.pressureToSize = 0;
    Pinsel::CmdStd& command = assembleCommand(command_, &comp, &gesture, &form);
    command.shape = &form;
    return &command;
}

void DataCmdParaFinger::fillOptionBox(OptionBoxSeam& box) {
    box.setCondition(toolId, values.condition);
    box.setLength(toolId, values.length);
}

DataCmdParaWater::DataCmdParaWater() : DataCmdParaFilterPen(kToolId) {}

DataCmdParaWater::~DataCmdParaWater() = default;

// The radius of 2 is only a starting state, since buildTool calls applyFilter on the new filter
// before handing it to the compositor.
std::unique_ptr<Pinsel::FilterOutFocus3> DataCmdParaWater::makeFilter() {
    auto filter = std::make_unique<Pinsel::FilterOutFocus3>(0, 0);
    filter->radius = 2.0f;
    filter->buildBlurKernel();
    return filter;
}

void DataCmdParaWater::applyFilter(Pinsel::FilterOutFocus3& filter) {
    filter.radius = static_cast<float>(values.strength);
    // The kernel has to be rebuilt after the radius changes, or the blur would go on using weights
    // for the old one.
    filter.buildBlurKernel();
    // The coarse grid: one sample in every strength / 10 + 1 columns and rows.
    filter.grid2.stepXMinus1 = values.strength / 10;
    // Integer division sets the spacing: strength 25 stores 2, so one sample in 3, while strengths
    // 0 to 9 store 0 and skip nothing.
    filter.grid2.stepYMinus1 = values.strength / 10;
}

void DataCmdParaWater::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    box.setStrength(toolId, values.strength);
}

DataCmdParaShoudo::DataCmdParaShoudo() : DataCmdParaFilterPen(kToolId) {}

DataCmdParaShoudo::~DataCmdParaShoudo() = default;

// One option drives both settings, so contrast moves together with brightness.
void DataCmdParaShoudo::applyFilter(Pinsel::FilterBrightContrast& filter) {
    filter.brightness = values.brightness;
    filter.contrast = values.brightness;
}

void DataCmdParaShoudo::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    box.setBrightness(toolId, values.brightness);
}

DataCmdParaSharp::DataCmdParaSharp() : DataCmdParaFilterPen(kToolId) {}

DataCmdParaSharp::~DataCmdParaSharp() = default;

void DataCmdParaSharp::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    box.setStrength(toolId, values.strength);
}

// This pen overrides neither makeFilter nor applyFilter, so its filter is default-made and a build
// passes on only the opacity.
DataCmdParaMono::DataCmdParaMono() : DataCmdParaFilterPen(kToolId) {}

DataCmdParaMono::~DataCmdParaMono() = default;

void DataCmdParaMono::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
}

int32_t mozaicCells(int32_t size) {
    static constexpr std::array<int32_t, 5> kCells = {16, 8, 4, 2, 1};
    // The clamp must precede the cast, since a negative size would turn into a huge index. Size -3
    // reads entry 0 and gives 16 cells, size 2 gives 4, size 9 reads entry 4 and gives 1.
    return kCells[static_cast<size_t>(std::clamp(size, 0, 4))];
}

DataCmdParaMozaic::DataCmdParaMozaic() : DataCmdParaFilterPen(kToolId) {}

DataCmdParaMozaic::~DataCmdParaMozaic() = default;

std::unique_ptr<Pinsel::FilterMozaic3> DataCmdParaMozaic::makeFilter() {
    auto filter = std::make_unique<Pinsel::FilterMozaic3>();
    filter->columns = 4;
    filter->rows = 4;
    return filter;
}

void DataCmdParaMozaic::applyFilter(Pinsel::FilterMozaic3& filter) {
    filter.columns = mozaicCells(values.size);
    // Rows copy the columns, so the tile is divided equally both ways: size 1 gives 8 by 8.
    filter.rows = filter.columns;
}

void DataCmdParaMozaic::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    box.setSize(toolId, values.size);
}

// The template's buildTool is defined in this source file, not in the header, so each block and
// filter pair must be instantiated here; a new filter pen without its line would fail to link.
template class DataCmdParaFilterPen<WaterBlock, Pinsel::FilterOutFocus3>;
template class DataCmdParaFilterPen<ShoudoBlock, Pinsel::FilterBrightContrast>;
template class DataCmdParaFilterPen<SharpBlock, Pinsel::FilterSharp>;
template class DataCmdParaFilterPen<MonoBlock, Pinsel::FilterMono>;
template class DataCmdParaFilterPen<MozaicBlock, Pinsel::FilterMozaic3>;

}  // namespace JQ
