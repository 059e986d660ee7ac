#pragma once
// The crack command. Its parameter block has no tag: degree, transparent, then n start points
// (x, y in percent), 8 + 8n little-endian bytes. Blocks from outside hold 1..kPointLimit points.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "filters/filter_base.h"
#include "filters/records/filter_record.h"
#include "filters/third/commands/filter_radiation_mozaic_target.h"
#include "filters/third/engines/filter_crack.h"

struct CrackRecord {
    // The dialog keeps at most 5 points; a stored block may bring up to this many.
    static constexpr int32_t kPointLimit = 16;

    int32_t degree = 50;
    int32_t transparent = 0;
    std::vector<FilterCrack::Point> points{{50, 50}};

    int32_t size() const { return 8 + 8 * static_cast<int32_t>(points.size()); }
    // False (record unchanged) unless the block is 8 + 8n bytes with 1 <= n <= kPointLimit.
    bool load(std::span<const uint8_t> blob);
    // False unless the block is exactly size() bytes.
    bool save(std::span<uint8_t> blob) const;
};

class CFilterCrack : public CFilterBase, public FilterRecordPart {
  public:
    static constexpr int32_t kCommandId = 35146;
    static constexpr int32_t kMacroId = 569;

    static CrackRecord& staticRecord();
    // The record's engine (null for a missing record).
    static std::unique_ptr<FilterCrackWithData> apply(const CrackRecord& record);
    // What the dialog calls: a null record stops the run and takes a shown preview back.
    void apply(const CrackRecord* record);
    void applyLast() override { apply(&staticRecord()); }

    int32_t macroId() const override { return kMacroId; }
    int32_t paramSize() const override { return staticRecord().size(); }
    int32_t paramSize() override { return staticRecord().size(); }
    bool loadParams(std::span<const uint8_t> blob) override { return staticRecord().load(blob); }
    void saveParams(std::span<uint8_t> blob) const override;
    bool loadParams(const uint8_t* blob, int32_t size) override;
    bool saveParams(uint8_t* blob, int32_t size) override;
    void setTarget(UZudPinsel* pinsel) override { preview.setThumbnail(pinsel); }

    RadialPreviewTarget preview;
};
