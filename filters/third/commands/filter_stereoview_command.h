#pragma once
// The stereogram command's record part. Its parameter block is not the record: it leaves the
// tag out and carries the pattern picture's path (CP932 bytes) after four int32 fields.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "filters/filter_base.h"
#include "filters/records/filter_record.h"
#include "filters/third/engines/filter_stereoview.h"

struct StereoviewRecord {
    int32_t tag = 3460;
    int32_t period = 80;
    int32_t depth = 5;
    int32_t marks = 0;
    int32_t mode = 0;
    std::string path;  // CP932 bytes, no zero byte

    // 16 bytes plus the path and its terminating zero (nothing for an empty path).
    int32_t blockSize() const;
    // False (record unchanged) for a block shorter than 16 bytes; the path is the text up to
    // its first zero byte or the block's end. The tag keeps its value.
    bool load(std::span<const uint8_t> block);
    // False unless the block is exactly blockSize bytes.
    bool save(std::span<uint8_t> block) const;
};

class CFilterStereoview : public CFilterBase, public FilterRecordPart {
  public:
    static constexpr int32_t kCommandId = 33468;
    static constexpr int32_t kMacroId = 565;
    static constexpr int32_t kTag = 3460;

    static StereoviewRecord& staticRecord();

    int32_t macroId() const override { return kMacroId; }
    int32_t paramSize() const override { return staticRecord().blockSize(); }
    bool loadParams(std::span<const uint8_t> blob) override { return staticRecord().load(blob); }
    // Writes nothing unless the blob is exactly paramSize bytes.
    void saveParams(std::span<uint8_t> blob) const override { staticRecord().save(blob); }

    // Null for a record of another kind.
    static std::unique_ptr<FilterStereoviewWithData> apply(const StereoviewRecord& record);
    // What the dialog calls: the record's engine runs; null or another kind stops the run.
    void apply(const StereoviewRecord* record) { startPreview(record ? apply(*record) : nullptr); }
    void applyLast() override { apply(&staticRecord()); }

    // The run interface's view of the block: the same rules.
    bool loadParams(const uint8_t* blob, int32_t size) override {
        return blob && size >= 0 && loadParams(std::span(blob, static_cast<size_t>(size)));
    }
    bool saveParams(uint8_t* blob, int32_t size) override {
        return blob && size >= 0 && staticRecord().save(std::span(blob, static_cast<size_t>(size)));
    }
    int32_t paramSize() override { return staticRecord().blockSize(); }
};

void registerStereoviewFilterMaker();
