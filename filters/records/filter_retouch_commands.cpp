/*
 * Builds the outline-sampling and custom-matrix engines from their records and registers the
 * retouch commands. Unknown outline types fall back to a default, while the matrix weights and
 * divisor are passed on without a range check.
 */
#include "filters/records/filter_retouch_commands.h"

#include <algorithm>
#include <array>
#include <limits>

#include "filters/filter_factory.h"

std::unique_ptr<JQ::Pinsel::FilterOutlineSamplingWithData> CFilterOutlineSampling::buildEngine(
    const Record& record) {
    auto engine = std::make_unique<JQ::Pinsel::FilterOutlineSamplingWithData>();
    const int32_t type = record.fields[1];
    const bool known = type >= 0 && type <= 5;
    // Types 3 to 5 repeat operators 0 to 2 with inversion, so type 4 is operator 1 inverted.
    engine->outlineOperator = known ? type % 3 : 0;
    engine->invertOutline = known && type >= 3 ? 1 : 0;
    return engine;
}

CFilterCustum::Record CFilterCustum::defaultRecord() {
    Record record;
    record.fields[0] = kTag;
    record.fields[1] = 1;
    record.fields[2] = 0;
    // Sharpen: centre 5, its four direct neighbours -1.
    record.fields[3 + 12] = 5;
    // Cells count row by row through the 5 x 5 matrix, so 12 is the centre and 7 and 17 lie above
    // and below it. The weights add up to 1, which with divisor 1 leaves flat areas unchanged.
    for (int32_t cell : {7, 11, 13, 17}) record.fields[static_cast<size_t>(3 + cell)] = -1;
    return record;
}

int32_t CFilterCustum::channelOffsetOf(int32_t offset) {
    // A negative offset widens by its size, so -10 takes away what +10 adds.
    const int64_t o = offset;
    const int64_t size = o < 0 ? -o : o;
    // Repeating the byte maps 255 to 65535 and 10 to 2570. The sign is put back after the OR,
    // because ORing a negative number's own bits would give another value.
    const int64_t widened = o < 0 ? -(size | (size << 8)) : size | (size << 8);
    return static_cast<int32_t>(std::clamp<int64_t>(widened, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::unique_ptr<FilterCustumWithData> CFilterCustum::buildEngine(const Record& record) {
    auto engine = std::make_unique<FilterCustumWithData>("ｶｽﾀﾑ");
    // Left uninitialised because the loop fills all 25 from field 3 on; a field of 65535 becomes
    // weight -1.
    std::array<int16_t, 25> weights;
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = static_cast<int16_t>(static_cast<uint16_t>(record.fields[3 + i]));
    // Channels only: the opacity keeps its values.
    engine->setKernel(2, 2, 2, 2, 2, weights, 2, record.fields[1]);
    const int32_t offset = record.fields[2];
    if (offset != 0) {
        // The same offset goes to each of the three channels; a zero offset leaves the kernel's
        // offset settings as they were.
        engine->kernel.channelOffsets.assign(3, channelOffsetOf(offset));
        engine->kernel.addOffsets = true;
    }
    return engine;
}

void registerRetouchFilterMakers() {
    registerFilterCommands<CFilterShadingGauss, CFilterShadingEdge, CFilterShadingNoEdge,
                           CFilterUnSharpMask, CFilterSharpEdge, CFilterSoft,
                           CFilterOutlineSampling, CFilterOutlineEmphasis, CFilterScratchnoise,
                           CFilterNoise, CFilterMaxOfLight, CFilterMinOfLight, CFilterInterlace,
                           CFilterCustum>();
}
