// Rows of engine_probe filter for the neighbourhood filters: the keys every buffered filter
// shares (orientation=, mask-mode=, mask-invert=, tolerance=, reference=), the convolutions'
// kernel and blur keys, soft focus, outline extraction, the mosaic in cells and the colour
// replacement.
#include "tests/tools/engine_probe/filter_buffered_command.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/buffered/filter_median.h"
#include "engine/filter/convolution/filter_effects.h"
#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tests/tools/engine_probe/filter_command.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// The value is parsed as a long and narrowed afterwards. The bounds passed in are int32_t values
// at most, so the cast loses nothing. out is written on success alone, so a refused value leaves
// the filter's field as it was.
bool buffProbeInt(const std::string& value, long lo, long hi, int32_t& out) {
    long v = 0;
    if (!parseInt(value, lo, hi, v)) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// strtof stops at the first character it cannot use, so the end pointer must stand on the
// terminator: 1.5 passes and 1.5x is refused. An empty string would pass that test, because end
// then already points at the terminator, and so it has a check of its own.
bool buffProbeFloat(const std::string& value, float& out) {
    char* end = nullptr;
    const float v = std::strtof(value.c_str(), &end);
    if (value.empty() || *end != '\0') return false;
    out = v;
    return true;
}

// Keys of every buffered filter.
bool buffProbeCommonKey(FilterBuff& f, const std::string& key, const std::string& value) {
    if (key == "orientation") return buffProbeInt(value, 0, 3, f.orientation);
    if (key == "mask-mode") return buffProbeInt(value, 0, 5, f.maskMode);
    if (key == "mask-invert") {
        // The field is a single byte, so the number is parsed into an int32_t first and stored
        // once it is known to be 0 or 1.
        int32_t v = 0;
        if (!buffProbeInt(value, 0, 1, v)) return false;
        f.invert = static_cast<uint8_t>(v);
        return true;
    }
    if (key == "tolerance") {
        int32_t v = 0;
        if (!buffProbeInt(value, 0, 65535, v)) return false;
        f.tolerance = static_cast<uint16_t>(v);
        return true;
    }
    if (key == "reference") {
        std::vector<long> v;
        // The list may have any length from one value up. The bounds keep each value within 16
        // bits for the cast below.
        if (!filterProbeList(value, v, 0, 65535)) return false;
        PixVec values;
        for (long x : v) values.add(static_cast<uint16_t>(x));
        f.setReferenceColor(values);
        return true;
    }
    return false;
}

// kernel=WxH:w,... (rows from the top; the centre at ((W - 1) / 2, (H - 1) / 2)),
// divisor-mode=, divisor=, commit=, invert=.
struct MatrixSettings {
    std::vector<int16_t> weights;
    int32_t width = 0, height = 0, divisorMode = 1, divisor = 0, commit = 1;
    // Tells a kernel that was typed from the empty default. apply() does nothing until this is
    // set.
    bool kernelGiven = false;
};

// For 3x2:1,2,1,0,4,0 the x is at 1 and the colon at 3, which gives width 3, height 2 and a list
// that must hold exactly six weights.
bool buffProbeKernel(const std::string& value, MatrixSettings& s) {
    const size_t x = value.find('x'), colon = value.find(':');
    // Both separators must be present and in this order, otherwise the substring lengths below
    // would make no sense.
    if (x == std::string::npos || colon == std::string::npos || colon < x) return false;
    int32_t w = 0, h = 0;
    if (!buffProbeInt(value.substr(0, x), 1, 255, w) ||
        !buffProbeInt(value.substr(x + 1, colon - x - 1), 1, 255, h))
        return false;
    std::vector<long> v;
    // The weight bounds are those of int16_t, so the assign below cannot cut a value. With both
    // sides at most 255 the product w * h stays within int32_t.
    if (!filterProbeList(value.substr(colon + 1), v, -32768, 32767) ||
        v.size() != static_cast<size_t>(w * h))
        return false;
    // The settings are filled after the last check, so a refused kernel leaves an earlier one
    // whole.
    s.weights.assign(v.begin(), v.end());
    s.width = w;
    s.height = h;
    s.kernelGiven = true;
    return true;
}

// The probe keeps the matrix settings beside each filter until the first run sets them.
struct MatrixProbe {
    MatrixSettings settings;
    void apply(FilterMatrix& f) const {
        // Without kernel= the filter keeps the kernel it was constructed with. The divisor and
        // commit settings reach the filter through setKernel alone, so they count just when a
        // kernel is given.
        if (!settings.kernelGiven) return;
        // setKernel wants the reach on each side of the centre. A kernel 4 wide and 3 high gives
        // left 1 and right 2, top 1 and bottom 1; an even side has its extra cell at the right or
        // the bottom.
        const int32_t left = (settings.width - 1) / 2, top = (settings.height - 1) / 2;
        f.setKernel(top, settings.height - 1 - top, left, settings.width - 1 - left,
                    settings.commit, settings.weights, settings.divisorMode, settings.divisor);
    }
};

// Adds the collected settings to a matrix filter without changing the filter class. Base must
// derive from FilterMatrix, as apply() takes one.
template <class Base>
class ProbeMatrix : public Base {
  public:
    using Base::Base;
    MatrixProbe probe;
    // The keys arrive one at a time and in any order, so the kernel is put together here, when all
    // are known, and before the base class begins with it.
    bool begin(DocImageState* doc, Engine& engine) override {
        probe.apply(*this);
        return Base::begin(doc, engine);
    }
};

// The kernel, divisor and commit keys are kept in the probe for begin(), while invert goes
// straight into the filter's kernel. Keys not known here are passed on to the ones shared by the
// buffered filters.
bool buffProbeMatrixKey(FilterMatrix& f, MatrixProbe& p, const std::string& key,
                        const std::string& value) {
    if (key == "kernel") return buffProbeKernel(value, p.settings);
    if (key == "divisor-mode") return buffProbeInt(value, 0, 2, p.settings.divisorMode);
    if (key == "divisor") return buffProbeInt(value, INT32_MIN, INT32_MAX, p.settings.divisor);
    if (key == "commit") return buffProbeInt(value, 1, 3, p.settings.commit);
    if (key == "invert") {
        int32_t v = 0;
        if (!buffProbeInt(value, 0, 1, v)) return false;
        f.kernel.invert = v != 0;
        return true;
    }
    return buffProbeCommonKey(f, key, value);
}

// The cast is unchecked. It holds because this function is registered together with a maker of
// exactly this type.
bool buffProbeMatrixRow(Filter& f, const std::string& key, const std::string& value) {
    auto& m = static_cast<ProbeMatrix<FilterMatrix>&>(f);
    return buffProbeMatrixKey(m, m.probe, key, value);
}

// The grid keys are tried first, then the matrix keys, and those fall through to the shared ones.
bool buffProbeMatrix2Key(FilterMatrix2& f, MatrixProbe& p, const std::string& key,
                         const std::string& value) {
    if (key == "step") {
        int32_t v = 0;
        if (!buffProbeInt(value, 1, 64, v)) return false;
        // The filter stores the step less one, the same for both axes: step=4 stores 3 and step=1
        // stores 0.
        f.grid2.stepXMinus1 = f.grid2.stepYMinus1 = v - 1;
        return true;
    }
    if (key == "spreading") return buffProbeInt(value, 0, 2, f.grid2.spreadingMode);
    if (key == "unsharp") {
        int32_t v = 0;
        if (!buffProbeInt(value, 0, 1, v)) return false;
        f.grid2.unsharp = v != 0;
        return true;
    }
    return buffProbeMatrixKey(f, p, key, value);
}

bool buffProbeMatrix2Row(Filter& f, const std::string& key, const std::string& value) {
    auto& m = static_cast<ProbeMatrix<FilterMatrix2>&>(f);
    return buffProbeMatrix2Key(m, m.probe, key, value);
}

// The blur: radius= (float), commit=, and with gaussian=1 the Gaussian blur's grid
// (spreading 1, steps trunc(radius x 0.1) + 1).
template <class Blur>
class ProbeBlur : public Blur {
  public:
    bool gaussian = false;
    // The kernel is built here and not when radius= is read, so radius= and commit= may come in
    // either order. The grid is set after that build and before the base class begins. With radius
    // 25 the stored value is trunc(2.5) = 2, a step of 3.
    bool begin(DocImageState* doc, Engine& engine) override {
        this->buildBlurKernel();
        if (gaussian) {
            this->grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
            this->grid2.stepXMinus1 = this->grid2.stepYMinus1 =
                static_cast<int32_t>(this->radius * 0.1f);
        }
        return Blur::begin(doc, engine);
    }
};

// Blur must be the same type in the maker and in this function, since the cast below trusts that
// pairing.
template <class Blur>
bool buffProbeBlurRow(Filter& f, const std::string& key, const std::string& value) {
    auto& b = static_cast<ProbeBlur<Blur>&>(f);
    if (key == "radius") return buffProbeFloat(value, b.radius);
    if (key == "commit") return buffProbeInt(value, 1, 3, b.blurCommitMode);
    if (key == "gaussian") {
        int32_t v = 0;
        if (!buffProbeInt(value, 0, 1, v)) return false;
        b.gaussian = v != 0;
        return true;
    }
    return buffProbeCommonKey(b, key, value);
}

bool buffProbeSoftRow(Filter& f, const std::string& key, const std::string& value) {
    auto& s = static_cast<FilterSoftWithData&>(f);
    if (key == "radius") return buffProbeInt(value, INT32_MIN, INT32_MAX, s.radius);
    return buffProbeCommonKey(s, key, value);
}

// invert= here turns the outline result through invertOutline. It is a different field from the
// one mask-invert= sets, and both can be given.
bool buffProbeOutlineRow(Filter& f, const std::string& key, const std::string& value) {
    auto& o = static_cast<FilterOutlineSamplingWithData&>(f);
    if (key == "operator") return buffProbeInt(value, 0, 2, o.outlineOperator);
    if (key == "invert") return buffProbeInt(value, 0, 1, o.invertOutline);
    return buffProbeCommonKey(o, key, value);
}

// The shared keys are not offered here, so orientation= or tolerance= is refused for this filter.
bool buffProbeMosaicRow(Filter& f, const std::string& key, const std::string& value) {
    auto& m = static_cast<FilterMozaic3&>(f);
    if (key == "columns") return buffProbeInt(value, INT32_MIN, INT32_MAX, m.columns);
    return key == "rows" && buffProbeInt(value, INT32_MIN, INT32_MAX, m.rows);
}

// first=R,G,B and second=R,G,B (the colour painted and the colour looked for), value=,
// tolerance= (float), mode=.
bool buffProbeReplaceRow(Filter& f, const std::string& key, const std::string& value) {
    auto& r = static_cast<FilterReplace&>(f);
    if (key == "first" || key == "second") {
        std::vector<long> v;
        if (!filterProbeList(value, v, 0, 65535) || v.size() != 3) return false;
        // The list order is R, G, B, and the fourth component is fixed at 0xFFFF. The filter owns
        // the colour, so giving the key again frees the earlier one.
        auto colour = std::make_unique<FBitmapSimpleColor>(
            FColor16(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]),
                     static_cast<uint16_t>(v[2]), 0xFFFF));
        (key == "first" ? r.first : r.second) = std::move(colour);
        return true;
    }
    if (key == "value") {
        int32_t v = 0;
        if (!buffProbeInt(value, 0, 65535, v)) return false;
        r.value = static_cast<uint16_t>(v);
        return true;
    }
    // A float, unlike the shared tolerance= key, which is a whole number up to 65535. This filter
    // does not take the shared keys, so the two do not meet.
    if (key == "tolerance") return buffProbeFloat(value, r.tolerance);
    return key == "mode" && buffProbeInt(value, INT32_MIN, INT32_MAX, r.mode);
}

// window=N (odd, 1..31: the side, the area N x N), fixed-window=0|1.
bool buffProbeMedianRow(Filter& f, const std::string& key, const std::string& value) {
    auto& m = static_cast<FilterMedian&>(f);
    if (key == "window") {
        int32_t side = 0;
        // An even side has no middle cell, so 4 is refused while 5 gives a window of 5 and an area
        // of 25. The area is stored beside the side and both must change together.
        if (!buffProbeInt(value, 1, 31, side) || side % 2 == 0) return false;
        m.window = side;
        m.windowArea = side * side;
        return true;
    }
    if (key == "fixed-window") return buffProbeInt(value, 0, 1, m.fixedWindow);
    return buffProbeCommonKey(m, key, value);
}

// Gives every row a maker with the same signature, whatever the filter type, so that its address
// can stand in the table.
template <class T>
std::unique_ptr<Filter> buffProbeMake() {
    return std::make_unique<T>();
}

}  // namespace

// Each row pairs a maker with the key function for the same type. The key functions cast without
// checking, so a row that mixed two types would compile and then write into the wrong object.
void registerProbeBufferedFilters() {
    registerProbeFilterClass(
        {"FilterMatrix", buffProbeMake<ProbeMatrix<FilterMatrix>>, buffProbeMatrixRow});
    registerProbeFilterClass(
        {"FilterMatrix2", buffProbeMake<ProbeMatrix<FilterMatrix2>>, buffProbeMatrix2Row});
    registerProbeFilterClass({"FilterOutFocus3", buffProbeMake<ProbeBlur<FilterOutFocus3>>,
                              buffProbeBlurRow<FilterOutFocus3>});
    registerProbeFilterClass({"FilterUnsharp", buffProbeMake<ProbeBlur<FilterUnsharp>>,
                              buffProbeBlurRow<FilterUnsharp>});
    registerProbeFilterClass(
        {"FilterSoftWithData", buffProbeMake<FilterSoftWithData>, buffProbeSoftRow});
    registerProbeFilterClass({"FilterOutlineSamplingWithData",
                              buffProbeMake<FilterOutlineSamplingWithData>, buffProbeOutlineRow});
    registerProbeFilterClass({"FilterMozaic3", buffProbeMake<FilterMozaic3>, buffProbeMosaicRow});
    registerProbeFilterClass({"FilterReplace", buffProbeMake<FilterReplace>, buffProbeReplaceRow});
    registerProbeFilterClass({"FilterMedian", buffProbeMake<FilterMedian>, buffProbeMedianRow});
}

}  // namespace engine_probe
