#pragma once
// Record parts of the blur, sharpen and soft-focus commands, the edge and noise commands, and the
// brightness-extremes, interlace and custom-matrix commands. Blur radii are IEEE singles kept in
// the bits of their int32 field.

#include <bit>
#include <memory>

#include "engine/filter/convolution/filter_matrix.h"
#include "filters/engines/filter_blur_family.h"
#include "filters/engines/filter_edge_contrast.h"
#include "filters/engines/filter_interlace.h"
#include "filters/engines/filter_max_of_light.h"
#include "filters/engines/filter_noise.h"
#include "filters/engines/filter_scratchnoise.h"
#include "filters/records/filter_record_command.h"

// The record field of a blur radius.
inline float filterRecordFloat(int32_t field) {
    return std::bit_cast<float>(field);
}
inline int32_t filterRecordFloatBits(float value) {
    return std::bit_cast<int32_t>(value);
}

// Tag, radius (float), a field the dialog keeps (2) and the engine ignores.
template <class Derived, class Engine>
class BlurRecordCommand : public FilterRecordCommand<Derived, 3, Engine> {
  public:
    using Record = Int32Record<3>;
    static Record defaultRecord() {
        return Record{{Derived::kTag, filterRecordFloatBits(10.0f), 2}};
    }
    static std::unique_ptr<Engine> buildEngine(const Record& record) {
        auto engine = std::make_unique<Engine>(Derived::kUndoLabel);
        setFilterBlurRadius(*engine, filterRecordFloat(record.fields[1]));
        return engine;
    }
};

class CFilterShadingGauss
    : public BlurRecordCommand<CFilterShadingGauss, FilterShadingGaussWithData> {
  public:
    static constexpr int32_t kCommandId = 33413;
    static constexpr int32_t kMacroId = 512;
    static constexpr int32_t kTag = 3278;
    static constexpr const char* kUndoLabel = "ぼかし";
};

class CFilterShadingEdge : public BlurRecordCommand<CFilterShadingEdge, FilterShadingEdgeWithData> {
  public:
    static constexpr int32_t kCommandId = 33414;
    // Its first record changes nothing on its own: the menu item waits for the dialog.
    static constexpr bool kWaitsForDialog = true;
    static constexpr int32_t kMacroId = 513;
    static constexpr int32_t kTag = 3281;
    static constexpr const char* kUndoLabel = "境界のみぼかし";
};

class CFilterShadingNoEdge
    : public BlurRecordCommand<CFilterShadingNoEdge, FilterShadingNoEdgeWithData> {
  public:
    static constexpr int32_t kCommandId = 33415;
    static constexpr int32_t kMacroId = 514;
    static constexpr int32_t kTag = 3284;
    static constexpr const char* kUndoLabel = "境界以外ぼかし";
};

class CFilterUnSharpMask : public BlurRecordCommand<CFilterUnSharpMask, FilterUnSharpMaskWithData> {
  public:
    static constexpr int32_t kCommandId = 33418;
    static constexpr int32_t kMacroId = 517;
    static constexpr int32_t kTag = 3294;
    static constexpr const char* kUndoLabel = "アンシャープマスク";
};

// Tag, strength 0..7 (others act as 0).
class CFilterSharpEdge : public FilterRecordCommand<CFilterSharpEdge, 2, FilterSharpEdgeWithData> {
  public:
    static constexpr int32_t kCommandId = 33419;
    // Its first record changes nothing on its own: the menu item waits for the dialog.
    static constexpr bool kWaitsForDialog = true;
    static constexpr int32_t kMacroId = 518;
    static constexpr int32_t kTag = 3297;
    static Record defaultRecord() { return Record{{kTag, 3}}; }
    static std::unique_ptr<FilterSharpEdgeWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterSharpEdgeWithData>("境界のみシャープ");
        engine->setStrength(record.fields[1]);
        return engine;
    }
};

// Tag, radius in pixels.
class CFilterSoft : public FilterRecordCommand<CFilterSoft, 2, FilterSoftFocus> {
  public:
    static constexpr int32_t kCommandId = 33420;
    static constexpr int32_t kMacroId = 519;
    static constexpr int32_t kTag = 3209;
    static Record defaultRecord() { return Record{{kTag, 5}}; }
    static std::unique_ptr<FilterSoftFocus> buildEngine(const Record& record) {
        return std::make_unique<FilterSoftFocus>(record.fields[1]);
    }
};

// Tag, type 0..5: operators 0, 1, 2, then the same inverted; other types operator 0.
class CFilterOutlineSampling
    : public FilterRecordCommand<CFilterOutlineSampling, 2,
                                 JQ::Pinsel::FilterOutlineSamplingWithData> {
  public:
    static constexpr int32_t kCommandId = 33444;
    static constexpr int32_t kMacroId = 555;
    static constexpr int32_t kTag = 3300;
    static Record defaultRecord() { return Record{{kTag, 0}}; }
    static std::unique_ptr<JQ::Pinsel::FilterOutlineSamplingWithData> buildEngine(
        const Record& record);
};

// Tag, strength (taken without clamping).
class CFilterOutlineEmphasis
    : public FilterRecordCommand<CFilterOutlineEmphasis, 2, FilterOutlineEmphasisWithData> {
  public:
    static constexpr int32_t kCommandId = 33445;
    static constexpr int32_t kMacroId = 556;
    static constexpr int32_t kTag = 3302;
    static Record defaultRecord() { return Record{{kTag, 50}}; }
    static std::unique_ptr<FilterOutlineEmphasisWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterOutlineEmphasisWithData>(record.fields[1]);
    }
};

// Tag, direction (0 rows, 1 columns; others act as 0), correct flag.
class CFilterScratchnoise
    : public FilterRecordCommand<CFilterScratchnoise, 3, FilterScratchnoiseWithData> {
  public:
    static constexpr int32_t kCommandId = 33449;
    static constexpr int32_t kMacroId = 558;
    static constexpr int32_t kTag = 3126;
    static Record defaultRecord() { return Record{{kTag, 0, 0}}; }
    static std::unique_ptr<FilterScratchnoiseWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterScratchnoiseWithData>(record.fields[1], record.fields[2]);
    }
};

// Tag, density 1..100, colour 0..7.
class CFilterNoise : public FilterRecordCommand<CFilterNoise, 3, FilterNoiseWithData> {
  public:
    static constexpr int32_t kCommandId = 33448;
    static constexpr int32_t kMacroId = 559;
    static constexpr int32_t kTag = 3130;
    static Record defaultRecord() { return Record{{kTag, 50, 0}}; }
    static std::unique_ptr<FilterNoiseWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterNoiseWithData>(record.fields[1], record.fields[2]);
    }
};

// Tag, search range 1..10.
class CFilterMaxOfLight
    : public FilterRecordCommand<CFilterMaxOfLight, 2, FilterMaxOfLightWithData> {
  public:
    static constexpr int32_t kCommandId = 33452;
    static constexpr int32_t kMacroId = 560;
    static constexpr int32_t kTag = 3137;
    static Record defaultRecord() { return Record{{kTag, 5}}; }
    static std::unique_ptr<FilterMaxOfLightWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterMaxOfLightWithData>(FilterMaxOfLight::kMaximum,
                                                          record.fields[1]);
    }
};

class CFilterMinOfLight
    : public FilterRecordCommand<CFilterMinOfLight, 2, FilterMaxOfLightWithData> {
  public:
    static constexpr int32_t kCommandId = 33451;
    static constexpr int32_t kMacroId = 561;
    static constexpr int32_t kTag = 3140;
    static Record defaultRecord() { return Record{{kTag, 5}}; }
    static std::unique_ptr<FilterMaxOfLightWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterMaxOfLightWithData>(FilterMaxOfLight::kMinimum,
                                                          record.fields[1]);
    }
};

// Tag, base line (0 even lines kept, 1 odd), method (0 average, 1 copy).
class CFilterInterlace : public FilterRecordCommand<CFilterInterlace, 3, FilterInterlaceWithData> {
  public:
    static constexpr int32_t kCommandId = 33453;
    static constexpr int32_t kMacroId = 562;
    static constexpr int32_t kTag = 3143;
    static Record defaultRecord() { return Record{{kTag, 0, 0}}; }
    static std::unique_ptr<FilterInterlaceWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterInterlaceWithData>(record.fields[1], record.fields[2]);
    }
};

using FilterCustumWithData = FilterNamed<JQ::Pinsel::FilterMatrix>;

// Tag, divisor, offset (8-bit units), 25 weights row by row (low 16 bits, signed).
class CFilterCustum : public FilterRecordCommand<CFilterCustum, 28, FilterCustumWithData> {
  public:
    static constexpr int32_t kCommandId = 33454;
    static constexpr int32_t kMacroId = 563;
    static constexpr int32_t kTag = 3319;
    static Record defaultRecord();
    static std::unique_ptr<FilterCustumWithData> buildEngine(const Record& record);
    // The offset on the 16-bit scale, |o| OR (|o| << 8) with o's sign, in 64 bits, held to
    // what a sum can reach.
    static int32_t channelOffsetOf(int32_t offset);
};

// Registers the makers of these commands with the filter factory.
void registerRetouchFilterMakers();
