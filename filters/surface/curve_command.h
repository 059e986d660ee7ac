#pragma once
// The curved-surface command: one record per mode (kind tags 3000..3006, each of its own size),
// the mode used last current. Loading a record makes its mode current; the parameter size is the
// current mode's.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "filters/filter_base.h"
#include "filters/records/filter_record.h"

enum CurveMode : int32_t {
    kCurveSphere = 0,
    kCurveRipple = 1,
    kCurveRippleQuarter = 2,
    kCurveZigzag = 3,
    kCurveEddy = 4,
    kCurvePipe = 5,
    kCurveRaster = 6,
};

// A mode's record: the tag and up to 13 int32 fields (the raster's three colours are two
// fields each: red | green << 16, blue | alpha << 16).
struct CurveRecord {
    static constexpr int32_t kFirstTag = 3000;
    static constexpr size_t kMaxFields = 14;
    std::array<int32_t, kMaxFields> fields{};

    int32_t tag() const { return fields[0]; }
    // The byte size of the mode of a tag; 0 for a tag outside 3000..3006.
    static int32_t sizeOfTag(int32_t tag);
    static CurveRecord defaults(int32_t mode);
};

class CFilterCurve : public CFilterBase, public FilterRecordPart {
  public:
    static constexpr int32_t kCommandId = 33437;
    static constexpr int32_t kMacroId = 547;

    // The dialog's records and its current mode, shared by every command object.
    struct Records {
        std::array<CurveRecord, 7> byMode;
        int32_t current = kCurveSphere;
    };
    static Records& records();

    int32_t macroId() const override { return kMacroId; }
    int32_t paramSize() const override;
    // The runner's form gives the same size: the const form alone would hide it.
    int32_t paramSize() override { return std::as_const(*this).paramSize(); }
    using CFilterBase::loadParams;
    // Accepts a blob of exactly its tag's mode size (never under 4 bytes) and makes that mode
    // current; false leaves every record as it was.
    bool loadParams(std::span<const uint8_t> blob) override;
    using CFilterBase::saveParams;
    void saveParams(std::span<uint8_t> blob) const override;
    // The three colours go into the raster record's colour fields.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override;

    // The engine of a record's mode, or null for a tag outside 3000..3006.
    static std::unique_ptr<JQ::Pinsel::Filter> apply(const CurveRecord& record);
    std::unique_ptr<JQ::Pinsel::Filter> lastEngine() const;
};
