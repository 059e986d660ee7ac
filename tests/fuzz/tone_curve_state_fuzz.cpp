// Fuzz target of the tone-curve state readers: the serialised state (restoring and not, kept
// partly when cut short), the parameter block and, with the input fitted to its size, the legacy
// block. Whatever was taken writes a state that reads back to the same bytes, and passes through
// the tone-curve filter and back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/filter/tone/filter_tone_curve.h"
#include "filters/tone_curve/tone_curve_state.h"

namespace {

void checkRoundTrip(const ToneCurveState& state) {
    const std::vector<uint8_t> bytes = state.writeState();
    ToneCurveState again;
    if (again.readState(bytes, true) != ToneCurveState::ReadResult::ok ||
        again.writeState() != bytes)
        std::abort();
    JQ::Pinsel::FilterToneCurve filter(-1, nullptr);
    state.storeToFilter(filter);
    ToneCurveState fromFilter;
    if (!fromFilter.loadFromFilter(filter) || fromFilter.writeState() != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (bool restore : {true, false}) {
        ToneCurveState state;
        const ToneCurveState::ReadResult result = state.readState(bytes, restore);
        if (result == ToneCurveState::ReadResult::ok) checkRoundTrip(state);
        ToneCurveState partial;
        partial.readState(bytes, restore, true);
        checkRoundTrip(partial);
    }
    ToneCurveState block;
    if (block.loadParams(bytes)) checkRoundTrip(block);
    std::vector<uint8_t> legacy(bytes.begin(), bytes.end());
    legacy.resize(ToneCurveState::kLegacyBlockSize);
    ToneCurveState old;
    if (!old.loadParams(legacy)) std::abort();
    checkRoundTrip(old);
    return 0;
}
