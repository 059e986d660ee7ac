#pragma once
// What the tone-curve and levels dialog edits, free of any window: one curve per channel of the
// RGB, grey and CMYK models with its levels, control points and 256-entry table, the serialised
// form the recorder, the dialog store, tone-curve files and adjustment layers keep, and the
// conversions to and from the tone-curve filter.
//
// Every reader here takes untrusted bytes: counts are checked against what remains, values are
// clamped to the ranges the dialog can show, and a refused input leaves the state as it was.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace JQ::Pinsel {
class FilterToneCurve;
}

// Colour-model codes of the curves: grey, RGB and CMYK.
enum ToneCurveModel : int32_t {
    toneModelNone = 0,
    toneModelGrey = 1,
    toneModelRGB = 2,
    toneModelCMYK = 3,
};

// The dialog's three edit modes: the curve window's point and freehand modes, and levels.
enum ToneCurveEditMode : int32_t {
    toneEditPoints = 0,
    toneEditFreehand = 1,
    toneEditLevels = 2,
};

struct ToneCurvePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Gamma in hundredths (10..999), levels on the 0..255 scale.
struct ToneCurveLevels {
    int32_t gamma = 100;
    int32_t inputBlack = 0;
    int32_t inputWhite = 255;
    int32_t outputBlack = 0;
    int32_t outputWhite = 255;

    bool operator==(const ToneCurveLevels&) const = default;
};

using ToneCurveTable = std::array<int32_t, 256>;

class ToneCurveState {
  public:
    // RGB composite and R, G, B; grey; CMYK composite and C, M, Y, K.
    static constexpr int kCurveCount = 10;
    static constexpr int kMaxPoints = 20;
    static constexpr int kMinGamma = 10;
    static constexpr int kMaxGamma = 999;
    static constexpr int32_t kStateVersion = 2;
    static constexpr int32_t kOldStateVersion = 1;
    // The parameter block of the earlier generation: four RGB curves at fixed offsets.
    static constexpr size_t kLegacyBlockSize = 8940;

    // What readState did with its input.
    enum class ReadResult { ok, wrongVersion, malformed };

    int32_t curveIndex = 0;
    int32_t editMode = toneEditLevels;
    int32_t previewOn = 0;
    int32_t colorModel = toneModelNone;  // none: the target's model is used
    std::array<ToneCurveLevels, kCurveCount> levels{};
    std::array<int32_t, kCurveCount> pointCount{};
    std::array<std::array<ToneCurvePoint, kMaxPoints>, kCurveCount> points{};
    // Outputs per 8-bit input: 0..255 while tablesIn8Bit, 0..65535 once the curve window has
    // rebuilt them.
    std::array<ToneCurveTable, kCurveCount> tables{};
    int32_t tablesIn8Bit = 1;

    ToneCurveState() { resetState(); }

    // The first curve of a model: RGB 0, grey 4, CMYK 5 (others 0).
    static int firstChannelOf(int32_t model);
    // The channels of a model without its composite: RGB 3, grey 0, CMYK 4 (others 0).
    static int channelsOf(int32_t model);
    // The curve index of a model's channel (-1 the composite); -1 when it names no curve.
    static int curveIndexOf(int32_t model, int32_t channel);
    // The model a curve index belongs to.
    static int32_t modelOfCurve(int index);

    // Defaults on every curve; the selection (curve, edit mode) and the preview flag are kept
    // when asked.
    void resetState(bool keepSelection = false, bool keepPreview = false);

    // The serialised state (version 2), tables in 16-bit units.
    std::vector<uint8_t> writeState() const;
    // Reads a serialised state. With restoreSelection the curve, preview flag and model are
    // adopted too; version 1 is read only without it. Unless keepPartial, anything but ok
    // leaves the state unchanged; with it, a malformed input keeps what was read before the
    // fault (a tone-curve file cut short).
    ReadResult readState(std::span<const uint8_t> bytes, bool restoreSelection,
                         bool keepPartial = false);
    // The block operations of the recorder and the dialog store: the 8940-byte legacy block, or
    // a serialised state; false (state unchanged) when the block is refused.
    bool loadParams(std::span<const uint8_t> block);
    bool readLegacyBlock(std::span<const uint8_t> block);

    // Sets the curves of the current model that differ from the identity on the filter as 16-bit
    // tables, and stores the serialised state and the model in it.
    void storeToFilter(JQ::Pinsel::FilterToneCurve& filter) const;
    // From the filter's stored state when it has one, else from its curves. False when the
    // stored state is refused (state unchanged).
    bool loadFromFilter(const JQ::Pinsel::FilterToneCurve& filter);

    // The model the curves are edited in: colorModel, else the fallback given.
    int32_t effectiveModel(int32_t fallback = toneModelRGB) const;
    // A curve's table in 8-bit units, whatever the units held.
    ToneCurveTable table8(int index) const;
    // A curve's table in 16-bit units.
    ToneCurveTable table16(int index) const;

    // Tables to 16-bit units, every curve at gamma 1.00 replaced by its exact levels ramp (the
    // curve window only approximates straight levels).
    void setLevelRamps();

    // Automatic input levels of a curve from its 256-bin histogram; gamma 1.00, output 0..255.
    void autoInputLevels(int index, std::span<const uint32_t, 256> histogram);
};

// The levels as a 16-bit table: below input black output black, up to input white a straight
// ramp, from input white output white. Equal input points need no division: below the point
// output black, from it output white.
ToneCurveTable toneLevelsRamp(const ToneCurveLevels& levels);

// The levels clamped to the ranges the dialog edits: gamma 10..999, levels 0..255 with input
// black at most input white.
ToneCurveLevels clampToneLevels(ToneCurveLevels levels);

// The gamma the input slider's gamma thumb sets between the black and white thumbs (pixel
// positions): 10^x x 100 truncated, x running from -1 at black to 1 at white, 95..105 snapped to
// 100. Coinciding black and white thumbs leave the gamma as it is.
int32_t toneGammaFromThumbs(int32_t black, int32_t gammaPos, int32_t white, int32_t current);
// The gamma thumb's position for a gamma, kept between the black and white thumbs.
int32_t toneGammaThumbPosition(int32_t gamma, int32_t black, int32_t white);
