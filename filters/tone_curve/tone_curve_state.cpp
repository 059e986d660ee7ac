/*
 * Holds the curves and levels behind the tone-curve dialog and converts them to and from bytes and
 * tone-curve filters. Readers fill a copy of the state and assign it back at the end, so a refused
 * input changes nothing unless the caller asks for partial results. Tables are held in one of two
 * units, told apart by tablesIn8Bit: readers bring the copy to 8 bits, setLevelRamps moves to 16
 * bits, and table8 and table16 hide the difference. storeToFilter puts the bytes of writeState
 * into the filter, and loadFromFilter tries those before it rebuilds from the curves.
 */
#include "filters/tone_curve/tone_curve_state.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/filter/tone/filter_tone_curve.h"
#include "filters/tone_curve/tone_curve_bytes.h"

namespace {

constexpr int32_t kToneMaxLevel = 255;
constexpr int32_t kToneMaxSample = 65535;
// The smallest curve entry of a serialised state: model, channel, five levels, point count,
// the table and its trailing block length. Bounds the curve count a state may claim.
constexpr size_t kToneMinEntryBytes = 8 * 4 + 256 * 4 + 4;
// Offsets of the legacy block.
constexpr int kLegacyCurves = 4;
// The fields follow one another: three words, six level fields of four curves at 12, the
// points at 108, the tables at 748; the last 4096 bytes are not read.
static_assert(12 + 6 * 4 * 4 == 108 && 108 + 4 * 20 * 8 == 748 && 748 + 4 * 256 * 4 + 4096 == 8940);

int32_t toneClampLevel(int32_t v) {
    return std::clamp(v, 0, kToneMaxLevel);
}

// Curve-window points live on the 0..255 plot; anything else (NaN included) is pulled onto it.
ToneCurvePoint toneClampPoint(float x, float y) {
    auto clampOne = [](float v) {
        if (!std::isfinite(v)) return 0.0f;
        return std::clamp(v, 0.0f, 255.0f);
    };
    return {clampOne(x), clampOne(y)};
}

// A 16-bit table entry from outside, in 8-bit units.
int32_t toneTo8Bit(int32_t v) {
    return std::clamp(v, 0, kToneMaxSample) / 256;
}

bool toneKnownModel(int32_t model) {
    return model == toneModelGrey || model == toneModelRGB || model == toneModelCMYK;
}

int32_t toneClampEditMode(int32_t mode) {
    return mode >= toneEditPoints && mode <= toneEditLevels ? mode : toneEditLevels;
}

// Reads the four RGB curves' levels, stored field by field for the four curves.
bool readFourLevels(ToneCurveReader& in, ToneCurveState& state) {
    // The outer index is the field in stored order: gamma, input black, input white, output black,
    // output white, point count. The 24 values are read before a curve is changed.
    std::array<std::array<int32_t, kLegacyCurves>, 6> fields{};
    for (auto& field : fields)
        for (int32_t& v : field)
            if (!in.i32(v)) return false;
    for (int c = 0; c < kLegacyCurves; ++c) {
        state.levels[c] =
            clampToneLevels({fields[0][c], fields[1][c], fields[2][c], fields[3][c], fields[4][c]});
        state.pointCount[c] = std::clamp(fields[5][c], 0, ToneCurveState::kMaxPoints);
    }
    return true;
}

// The four RGB curves' 20 points each and their 16-bit tables.
bool readFourCurves(ToneCurveReader& in, ToneCurveState& state) {
    // Each curve stores 20 points whatever its point count, and the points of the four curves come
    // before the first table, hence two separate loops.
    for (int c = 0; c < kLegacyCurves; ++c)
        for (auto& point : state.points[c]) {
            float x = 0, y = 0;
            if (!in.f32(x) || !in.f32(y)) return false;
            point = toneClampPoint(x, y);
        }
    for (int c = 0; c < kLegacyCurves; ++c)
        for (int32_t& entry : state.tables[c]) {
            int32_t v = 0;
            if (!in.i32(v)) return false;
            entry = toneTo8Bit(v);
        }
    return true;
}

// Curve tables held in 16-bit units go to 8-bit units, so that curves read later share them.
void toneTablesTo8Bit(ToneCurveState& state) {
    if (state.tablesIn8Bit) return;
    for (int c = 0; c < ToneCurveState::kCurveCount; ++c) state.tables[c] = state.table8(c);
    // Set after the loop because table8 reads this flag: set earlier, it would hand back the
    // 16-bit values undivided.
    state.tablesIn8Bit = 1;
}

ToneCurveState::ReadResult readVersion2(ToneCurveReader& in, ToneCurveState& state,
                                        bool restoreSelection) {
    using Result = ToneCurveState::ReadResult;
    int32_t editMode = 0, curveIndex = 0, previewOn = 0, colorModel = 0;
    if (!in.i32(editMode) || !in.i32(curveIndex) || !in.i32(previewOn) || !in.i32(colorModel))
        return Result::malformed;
    state.editMode = toneClampEditMode(editMode);
    if (restoreSelection) {
        state.curveIndex =
            curveIndex >= 0 && curveIndex < ToneCurveState::kCurveCount ? curveIndex : 0;
        state.previewOn = previewOn != 0 ? 1 : 0;
        state.colorModel = toneKnownModel(colorModel) ? colorModel : toneModelNone;
    }
    int32_t count = 0;
    // Dividing what remains by the smallest entry avoids a product that could overflow: with 10600
    // bytes left, at most 10600 / 1060 = 10 curves pass.
    if (!in.skipBlock() || !in.i32(count) || count < 0 ||
        static_cast<size_t>(count) > in.remaining() / kToneMinEntryBytes)
        return Result::malformed;
    for (int32_t entry = 0; entry < count; ++entry) {
        int32_t model = 0, channel = 0, points = 0;
        ToneCurveLevels levels;
        if (!in.i32(model) || !in.i32(channel) || !in.i32(levels.gamma) ||
            !in.i32(levels.inputBlack) || !in.i32(levels.inputWhite) ||
            !in.i32(levels.outputBlack) || !in.i32(levels.outputWhite) || !in.i32(points))
            return Result::malformed;
        if (points < 0 || static_cast<size_t>(points) > in.remaining() / 8)
            return Result::malformed;
        std::array<ToneCurvePoint, ToneCurveState::kMaxPoints> kept{};
        for (int32_t p = 0; p < points; ++p) {
            float x = 0, y = 0;
            if (!in.f32(x) || !in.f32(y)) return Result::malformed;
            // Points past the twentieth are still read, so that the table after them starts at the
            // right byte.
            if (p < ToneCurveState::kMaxPoints) kept[p] = toneClampPoint(x, y);
        }
        ToneCurveTable table{};
        for (int32_t& v : table)
            if (!in.i32(v)) return Result::malformed;
        if (!in.skipBlock()) return Result::malformed;
        // Curves of other models, and channels their model lacks, are read and dropped.
        const int index = toneKnownModel(model) ? ToneCurveState::curveIndexOf(model, channel) : -1;
        if (index < 0) continue;
        // Reached only with the whole entry read, so an entry cut short leaves its curve
        // untouched. A curve listed twice ends up with its last entry.
        state.levels[index] = clampToneLevels(levels);
        state.pointCount[index] = std::min(points, ToneCurveState::kMaxPoints);
        state.points[index] = kept;
        for (int i = 0; i < 256; ++i) state.tables[index][i] = toneTo8Bit(table[i]);
    }
    return in.skipBlock() ? Result::ok : Result::malformed;
}

}  // namespace

int ToneCurveState::firstChannelOf(int32_t model) {
    switch (model) {
        case toneModelGrey:
            return 4;
        case toneModelCMYK:
            return 5;
        default:
            return 0;
    }
}

int ToneCurveState::channelsOf(int32_t model) {
    switch (model) {
        case toneModelRGB:
            return 3;
        case toneModelCMYK:
            return 4;
        default:
            return 0;
    }
}

int ToneCurveState::curveIndexOf(int32_t model, int32_t channel) {
    // Channel -1 gives the model's first curve, and channel 3 of CMYK gives 5 + 3 + 1 = 9, the
    // last. Grey has its composite alone, so channel 0 is already refused there.
    if (!toneKnownModel(model) || channel < -1 || channel >= channelsOf(model)) return -1;
    return firstChannelOf(model) + channel + 1;
}

int32_t ToneCurveState::modelOfCurve(int index) {
    // Tested from the highest start down, since the tests have no upper bound: 7 is CMYK but would
    // pass the grey test too.
    if (index >= firstChannelOf(toneModelCMYK)) return toneModelCMYK;
    if (index >= firstChannelOf(toneModelGrey)) return toneModelGrey;
    return toneModelRGB;
}

void ToneCurveState::resetState(bool keepSelection, bool keepPreview) {
    if (!keepSelection) {
        curveIndex = 0;
        editMode = toneEditLevels;
    }
    if (!keepPreview) previewOn = 0;
    for (int c = 0; c < kCurveCount; ++c) {
        levels[c] = ToneCurveLevels{};
        pointCount[c] = 2;
        points[c] = {};
        points[c][1] = {255.0f, 255.0f};
        for (int i = 0; i < 256; ++i) tables[c][i] = i;
    }
    tablesIn8Bit = 1;
}

std::vector<uint8_t> ToneCurveState::writeState() const {
    ToneCurveWriter out;
    out.i16(kStateVersion);
    out.i32(editMode);
    out.i32(curveIndex);
    out.i32(previewOn);
    out.i32(colorModel);
    out.i32(0);
    // Must equal the number of entries the loops below write: 4 for RGB, 1 for grey and 5 for
    // CMYK.
    out.i32(kCurveCount);
    for (int32_t model : {toneModelRGB, toneModelGrey, toneModelCMYK}) {
        for (int32_t channel = -1; channel < channelsOf(model); ++channel) {
            const int index = curveIndexOf(model, channel);
            const ToneCurveLevels& l = levels[index];
            out.i32(model);
            out.i32(channel);
            for (int32_t v : {l.gamma, l.inputBlack, l.inputWhite, l.outputBlack, l.outputWhite})
                out.i32(v);
            const int32_t count = std::clamp(pointCount[index], 0, kMaxPoints);
            out.i32(count);
            for (int32_t p = 0; p < count; ++p) {
                out.f32(points[index][p].x);
                out.f32(points[index][p].y);
            }
            // Written in 16-bit units whatever the state holds. Reading back gives 8-bit values,
            // so a 16-bit entry of 1000 returns as 3.
            for (int32_t v : table16(index)) out.i32(v);
            out.i32(0);
        }
    }
    out.i32(0);
    return std::move(out.bytes);
}

ToneCurveState::ReadResult ToneCurveState::readState(std::span<const uint8_t> bytes,
                                                     bool restoreSelection, bool keepPartial) {
    ToneCurveReader in(bytes);
    int32_t version = 0;
    if (!in.i16(version)) return ReadResult::malformed;
    // Version 1 has no curve index, preview flag or model to restore, so it is refused when the
    // caller wants them.
    if (version != kStateVersion && (version != kOldStateVersion || restoreSelection))
        return ReadResult::wrongVersion;
    ToneCurveState next = *this;
    // The readers store 8-bit values and curves the input lacks keep theirs, so the copy must be
    // in 8-bit units before the first curve is read.
    toneTablesTo8Bit(next);
    ReadResult result = ReadResult::ok;
    if (version == kStateVersion) {
        result = readVersion2(in, next, restoreSelection);
    } else {
        int32_t mode = 0;
        if (!in.i32(mode) || !readFourLevels(in, next) || !readFourCurves(in, next))
            result = ReadResult::malformed;
        else
            next.editMode = toneClampEditMode(mode);
    }
    if (result == ReadResult::ok || keepPartial) *this = next;
    return result;
}

bool ToneCurveState::readLegacyBlock(std::span<const uint8_t> block) {
    if (block.size() != kLegacyBlockSize) return false;
    ToneCurveState next = *this;
    toneTablesTo8Bit(next);
    ToneCurveReader in(block);
    int32_t index = 0, mode = 0, preview = 0;
    // The results can be ignored because the size check rules out a short read: 12 + 96 + 640 +
    // 4096 = 4844 of the 8940 bytes are used.
    in.i32(index);
    in.i32(mode);
    in.i32(preview);
    readFourLevels(in, next);
    readFourCurves(in, next);
    next.curveIndex = index >= 0 && index < kLegacyCurves ? index : 0;
    next.editMode = toneClampEditMode(mode);
    next.previewOn = preview != 0 ? 1 : 0;
    next.colorModel = toneModelRGB;
    *this = next;
    return true;
}

bool ToneCurveState::loadParams(std::span<const uint8_t> block) {
    // The size alone tells the two forms apart: writeState puts out ten entries of at least 1060
    // bytes, so its result is longer than 8940.
    if (block.size() == kLegacyBlockSize) return readLegacyBlock(block);
    return readState(block, true) == ReadResult::ok;
}

int32_t ToneCurveState::effectiveModel(int32_t fallback) const {
    return toneKnownModel(colorModel) ? colorModel : fallback;
}

ToneCurveTable ToneCurveState::table8(int index) const {
    ToneCurveTable out = tables.at(static_cast<size_t>(index));
    if (!tablesIn8Bit)
        for (int32_t& v : out) v = toneTo8Bit(v);
    return out;
}

ToneCurveTable ToneCurveState::table16(int index) const {
    ToneCurveTable out = tables.at(static_cast<size_t>(index));
    // Multiplying by 257 spreads 0..255 over the full 16-bit range: 255 becomes 65535 and 128
    // becomes 32896. toneTo8Bit undoes this exactly, as 32896 / 256 is 128 again.
    for (int32_t& v : out)
        v = tablesIn8Bit ? std::clamp(v, 0, kToneMaxLevel) * 257 : std::clamp(v, 0, kToneMaxSample);
    return out;
}

void ToneCurveState::storeToFilter(JQ::Pinsel::FilterToneCurve& filter) const {
    filter.curves.clearChannels();
    const int32_t model = effectiveModel();
    // The window's own state rides in each curve's data block, which the file keeps with the
    // curve: an adjustment layer reopens its window as it was left, also after a save.
    const std::vector<uint8_t> stateBytes = writeState();
    for (int32_t channel = -1; channel < channelsOf(model); ++channel) {
        const int index = curveIndexOf(model, channel);
        const ToneCurveTable t8 = table8(index);
        // A curve counts as straight while each entry is within 2 of its input, compared in 8-bit
        // units: input 100 may give 98 to 102, but 103 makes it a curve worth setting.
        bool nearIdentity = true;
        for (int i = 0; i < 256; ++i)
            if (std::abs(t8[i] - i) > 2) nearIdentity = false;
        if (nearIdentity) continue;
        const ToneCurveTable t16 = table16(index);
        filter.curves.setChannel(model, channel, t16.data(), true, stateBytes);
    }
    // With no curve to carry it (all as good as straight) the state stays beside them, for this
    // run of the program only.
    filter.extensionData = filter.curves.records.empty() ? stateBytes : std::vector<uint8_t>{};
    filter.colourModel = model;
}

bool ToneCurveState::loadFromFilter(const JQ::Pinsel::FilterToneCurve& filter) {
    // A data block the window cannot read (another writer's) leaves the curves to speak.
    for (const JQ::Pinsel::ToneCurveChannel& record : filter.curves.records)
        if (!record.data.empty()) {
            // storeToFilter gives the same bytes to each curve it sets, so the first non-empty
            // block is the one tried.
            if (readState(record.data, true) == ReadResult::ok) return true;
            break;
        }
    if (!filter.extensionData.empty())
        return readState(filter.extensionData, true) == ReadResult::ok;
    ToneCurveState next = *this;
    toneTablesTo8Bit(next);
    uint32_t modelMask = 0;
    for (const JQ::Pinsel::ToneCurveChannel& record : filter.curves.records) {
        if (record.model >= 1 && record.model <= 10) modelMask |= 1u << record.model;
        const int index = curveIndexOf(record.model, record.channel);
        if (index < 0) continue;
        for (int i = 0; i < 256; ++i) next.tables[index][i] = toneTo8Bit(record.curve[i]);
    }
    // The records give tables without points or levels, so the state goes to freehand mode.
    next.editMode = toneEditFreehand;
    // The lowest model wins: records for models 1 and 2 give mask 6, whose lowest set bit is 1,
    // grey. With no bit set, the filter's own model decides.
    const int32_t model = modelMask ? std::countr_zero(modelMask) : filter.colourModel;
    next.colorModel = toneKnownModel(model) ? model : toneModelNone;
    *this = next;
    return true;
}

void ToneCurveState::setLevelRamps() {
    for (int c = 0; c < kCurveCount; ++c)
        tables[c] =
            levels[c].gamma == 100 ? toneLevelsRamp(clampToneLevels(levels[c])) : table16(c);
    // Changed after the loop, because table16 still needs to know the old units.
    tablesIn8Bit = 0;
}

void ToneCurveState::autoInputLevels(int index, std::span<const uint32_t, 256> histogram) {
    uint64_t sum = 0, peak = 0;
    for (uint32_t bin : histogram) {
        sum += bin;
        peak = std::max<uint64_t>(peak, bin);
    }
    // The tail may hold 0.5% of the pixels, and a bin counts as quiet up to 1% of the peak. With
    // 100000 pixels and a peak of 4000 the limits are 500 and 40.
    const uint64_t tailLimit = sum / 200, binLimit = peak / 100;
    int32_t black = 0, white = 255;
    uint64_t below = 0;
    for (int i = 0; i < 256; ++i) {
        below += histogram[i];
        // A busy bin does not end the search: a quiet one after it can still move black on while
        // the running total stays within the limit.
        if (below <= tailLimit && histogram[i] <= binLimit) black = i;
    }
    uint64_t above = 0;
    for (int i = 255; i >= 0; --i) {
        above += histogram[i];
        if (above <= tailLimit && histogram[i] <= binLimit) white = i;
    }
    levels.at(static_cast<size_t>(index)) = clampToneLevels({100, black, white, 0, 255});
}

ToneCurveTable toneLevelsRamp(const ToneCurveLevels& l) {
    ToneCurveTable out{};
    // A double, so that the slope keeps its fraction. Input 50..200 to output 0..255 has slope
    // 1.7, and input 125 gives 127.5 * 257, cut to 32767. The levels must already be clamped, or
    // entries could leave 0..65535.
    const double span = l.inputWhite - l.inputBlack;
    for (int i = 0; i < 256; ++i) {
        if (i < l.inputBlack)
            out[i] = l.outputBlack * 257;
        else if (i >= l.inputWhite)
            out[i] = l.outputWhite * 257;
        else
            out[i] = static_cast<int32_t>(
                (l.outputBlack + (l.outputWhite - l.outputBlack) / span * (i - l.inputBlack)) *
                257);
    }
    return out;
}

ToneCurveLevels clampToneLevels(ToneCurveLevels l) {
    l.gamma = std::clamp(l.gamma, ToneCurveState::kMinGamma, ToneCurveState::kMaxGamma);
    l.inputBlack = toneClampLevel(l.inputBlack);
    // Input black is clamped first because white is held up to it: black 200 with white 100
    // becomes 200 and 200. The output levels are not ordered, so a falling ramp is possible.
    l.inputWhite = std::max(toneClampLevel(l.inputWhite), l.inputBlack);
    l.outputBlack = toneClampLevel(l.outputBlack);
    l.outputWhite = toneClampLevel(l.outputWhite);
    return l;
}

int32_t toneGammaFromThumbs(int32_t black, int32_t gammaPos, int32_t white, int32_t current) {
    if (white == black) return current;
    // With thumbs at 0 and 200, position 100 gives x = 0 and gamma 100, and position 150 gives x =
    // 0.5 and gamma 316.
    const double x = 2.0 * (gammaPos - black) / (white - black) - 1.0;
    if (x > 1.0) return ToneCurveState::kMaxGamma;
    const auto gamma = static_cast<int32_t>(std::pow(10.0, x) * 100.0);
    // The snap makes exactly 100 easy to hit, the one gamma for which setLevelRamps builds a
    // straight ramp.
    if (gamma >= 95 && gamma <= 105) return 100;
    return std::clamp(gamma, ToneCurveState::kMinGamma, ToneCurveState::kMaxGamma);
}

int32_t toneGammaThumbPosition(int32_t gamma, int32_t black, int32_t white) {
    // Inverts toneGammaFromThumbs. With thumbs at 0 and 200, gamma 100 gives offset -100 and
    // position 100. The cast cuts toward zero, so gamma 316 lands on 149. Gamma must be above 0
    // for the logarithm.
    const double offset = (std::log10(gamma * 0.01) + 1.0) * (white - black) * -0.5;
    const int32_t pos = black - static_cast<int32_t>(offset);
    return std::clamp(pos, std::min(black, white), std::max(black, white));
}
