#pragma once
// Record parts of the colour balance, brightness-contrast, two-tone and posterisation commands.

#include "engine/filter/point/point_filters.h"
#include "filters/engines/filter_common_buff.h"
#include "filters/engines/filter_nichi.h"
#include "filters/engines/filter_posterize.h"
#include "filters/engines/filter_scroll_engine.h"
#include "filters/records/filter_record_command.h"

// Tag, tone range, cyan-red, magenta-green, yellow-blue (-100..100 in the dialog).
class CFilterColorBalance
    : public FilterRecordCommand<CFilterColorBalance, 5, JQ::Pinsel::FilterColorBrance3> {
  public:
    static constexpr int32_t kCommandId = 33407;
    static constexpr int32_t kMacroId = 506;
    static constexpr int32_t kTag = 3264;
    static Record defaultRecord() { return Record{{kTag, 1, 0, 0, 0}}; }
    static std::unique_ptr<JQ::Pinsel::FilterColorBrance3> buildEngine(const Record& record);
    // The dialog's percentage as an amount in 1/256: value x 256 / 100 to the nearest (halves
    // away from zero), so every percentage comes back from its amount; 64-bit and clamped to
    // what the kernel's products hold.
    static int32_t amountOf(int32_t percent);
};

// Tag, contrast, brightness (-256..256 in the dialog).
class CFilterContrast
    : public FilterRecordCommand<CFilterContrast, 3, JQ::Pinsel::FilterBrightContrast> {
  public:
    static constexpr int32_t kCommandId = 33408;
    static constexpr int32_t kMacroId = 507;
    static constexpr int32_t kTag = 3273;
    static Record defaultRecord() { return Record{{kTag, 0, 0}}; }
    static std::unique_ptr<JQ::Pinsel::FilterBrightContrast> buildEngine(const Record& record);
};

// Tag, threshold (8-bit scale), method 0..7.
using FilterNichiWithData = FilterBlockEngine<FilterNichi>;
using FilterPostalizationWithData = FilterBlockEngine<FilterPosterize>;

class CFilterNichi : public FilterRecordCommand<CFilterNichi, 3, FilterNichiWithData> {
  public:
    static constexpr int32_t kCommandId = 33403;
    static constexpr int32_t kMacroId = 502;
    static constexpr int32_t kTag = 3570;
    static Record defaultRecord() { return Record{{kTag, 128, 0}}; }
    static std::unique_ptr<FilterNichiWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterNichiWithData>("２値化", record.fields[1], record.fields[2]);
    }
};

// Tag, number of levels.
class CFilterPostalization
    : public FilterRecordCommand<CFilterPostalization, 2, FilterPostalizationWithData> {
  public:
    static constexpr int32_t kCommandId = 33404;
    static constexpr int32_t kMacroId = 503;
    static constexpr int32_t kTag = 3159;
    static Record defaultRecord() { return Record{{kTag, 4}}; }
    static std::unique_ptr<FilterPostalizationWithData> buildEngine(const Record& record) {
        return std::make_unique<FilterPostalizationWithData>("ポスタリゼーション",
                                                             record.fields[1]);
    }
};

// Registers the makers of these commands with the filter factory.
void registerPointFilterMakers();

// Tag, dx, dy, background 0..4, then three colours of four 16-bit words (red, green, blue,
// opacity), two words to a field: first colour, second colour, background colour.
class CFilterScroll : public FilterRecordCommand<CFilterScroll, 10, FilterScrollWithData> {
  public:
    static constexpr int32_t kCommandId = 33455;
    // Its first record changes nothing on its own: the menu item waits for the dialog.
    static constexpr bool kWaitsForDialog = true;
    static constexpr int32_t kMacroId = 564;
    static constexpr int32_t kTag = 3148;
    static Record defaultRecord() {
        // Black, fully opaque: the opacity word is the high half of the second field.
        constexpr int32_t kOpaque = static_cast<int32_t>(0xFFFF0000u);
        return Record{{kTag, 0, 0, 0, 0, kOpaque, 0, kOpaque, 0, kOpaque}};
    }
    // Colour slot 0..2 of the record as red, green, blue, opacity.
    static std::array<uint16_t, 4> colourOf(const Record& record, int32_t slot);
    // The drawing colours copied into the three slots.
    static void setColors(const std::array<std::array<uint16_t, 4>, 3>& colours);
    // The runner's drawing colours: first, second and background colour.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override {
        const auto words = [](const JQ::FColor16& c) {
            return std::array<uint16_t, 4>{c.red, c.green, c.blue, c.alpha};
        };
        setColors({words(first), words(second), words(third)});
    }
    static std::unique_ptr<FilterScrollWithData> buildEngine(const Record& record);
};
