/*
 * Carries the degree and base point of a three-field record into a newly made metallic engine.
 */
#pragma once
// The metallic command's record part: tag, degree (1..20), base point (0..100).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_metallic.h"

class CFilterMetallic : public EffectFilterCommand<CFilterMetallic, 3, FilterMetallicWithData> {
  public:
    static constexpr int32_t kCommandId = 35161;
    static constexpr int32_t kMacroId = 584;
    static constexpr int32_t kTag = 3850;
    static Record defaultRecord() { return Record{{kTag, 10, 50}}; }
    static std::unique_ptr<FilterMetallicWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterMetallicWithData>("金属風");
        // Both fields are passed on exactly as stored, degree first; fields[0] holds the tag and
        // is not handed over.
        engine->setParams(record.fields[1], record.fields[2]);
        return engine;
    }
};
