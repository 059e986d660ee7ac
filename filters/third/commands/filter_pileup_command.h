#pragma once
// Torn paper record: tag, pieceType (0 round, 1 square, 2 triangle), pieceSize, scatter,
// paperColour (two fields).

#include "filters/third/base/effect_command.h"
#include "filters/third/base/record_colour.h"
#include "filters/third/engines/filter_pileup.h"

class CFilterPileup : public EffectFilterCommand<CFilterPileup, 6, FilterPileupWithData> {
  public:
    static constexpr int32_t kCommandId = 33464;
    static constexpr int32_t kMacroId = 545;
    static constexpr int32_t kTag = 3500;
    static Record defaultRecord() {
        return Record{{kTag, 0, 24, 0, kRecordBlackLow, kRecordBlackHigh}};
    }
    static std::unique_ptr<FilterPileupWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterPileupWithData>();
        const int32_t type = record.fields[1];
        engine->pieceType = type >= 0 && type <= 2 ? type : 0;
        engine->setSize(record.fields[2], (record.fields[3] & 0xFF) != 0);
        const RecordColour paper = recordColourAt(record.fields, 4);
        engine->paperColour = {paper[0], paper[1], paper[2]};
        return engine;
    }

    // The first and second drawing colours, as the dialog keeps them.
    static std::array<RecordColour, 2>& drawingColours() {
        static std::array<RecordColour, 2> colours{kRecordBlack, kRecordBlack};
        return colours;
    }
    // Keeps the first two colours; the paper is the second, as the dialog sets it on opening.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16&) override {
        drawingColours() = {recordColourOf(first), recordColourOf(second)};
        setRecordColourAt(staticRecord().fields, 4, recordColourOf(second));
    }
};
