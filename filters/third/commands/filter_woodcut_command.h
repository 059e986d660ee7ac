#pragma once
// Woodcut record: tag, simplicity, roughness, inkChoice (0 black, 1 first colour, 2 second,
// 3 background), inkColour (two fields).

#include <algorithm>

#include "filters/third/base/effect_command.h"
#include "filters/third/base/record_colour.h"
#include "filters/third/engines/filter_woodcut.h"

class CFilterWoodcut : public EffectFilterCommand<CFilterWoodcut, 6, FilterWoodcutWithData> {
  public:
    static constexpr int32_t kCommandId = 33469;
    static constexpr int32_t kMacroId = 542;
    static constexpr int32_t kTag = 3510;
    static Record defaultRecord() {
        return Record{{kTag, 15, 15, 0, kRecordBlackLow, kRecordBlackHigh}};
    }
    // Both distances stay in 1..50: a band needs rows, and the margins stay bounded.
    static std::unique_ptr<FilterWoodcutWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterWoodcutWithData>();
        engine->simplicity = std::clamp(record.fields[1], 1, 50);
        engine->roughness = std::clamp(record.fields[2], 1, 50) * 3072;
        const RecordColour ink = recordColourAt(record.fields, 4);
        engine->inkColour = {ink[0], ink[1], ink[2]};
        engine->smoothing = true;
        return engine;
    }

    // The drawing colours the ink choices 1..3 name, as the dialog keeps them.
    static std::array<RecordColour, 3>& drawingColours() {
        static std::array<RecordColour, 3> colours{kRecordBlack, kRecordBlack, kRecordBlack};
        return colours;
    }
    // The ink colour of a choice: black for 0 (and for a choice outside 0..3).
    static RecordColour inkFor(int32_t choice) {
        return choice >= 1 && choice <= 3 ? drawingColours()[size_t(choice - 1)] : kRecordBlack;
    }
    // Keeps the colours and derives the record's ink from its choice, as the dialog does on
    // opening.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override {
        drawingColours() = {recordColourOf(first), recordColourOf(second), recordColourOf(third)};
        Record& record = staticRecord();
        setRecordColourAt(record.fields, 4, inkFor(record.fields[3]));
    }
};
