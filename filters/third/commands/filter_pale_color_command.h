/*
 * Builds the pastel engine from a three-field record, with both settings starting at 5 in the
 * default record.
 */
#pragma once
// The pastel command: record tag, brightness, edge (taken as they come).

#include "filters/third/base/effect_command.h"
#include "filters/third/engines/filter_pale_color.h"

class CFilterPaleColor : public EffectFilterCommand<CFilterPaleColor, 3, FilterPaleColorWithData> {
  public:
    static constexpr int32_t kCommandId = 35145;
    static constexpr int32_t kMacroId = 568;
    static constexpr int32_t kTag = 3740;
    static Record defaultRecord() { return Record{{kTag, 5, 5}}; }
    static std::unique_ptr<FilterPaleColorWithData> buildEngine(const Record& record) {
        auto engine = std::make_unique<FilterPaleColorWithData>();
        // The arguments follow the record's order, brightness and then edge; the tag in fields[0]
        // is left out.
        engine->setParams(record.fields[1], record.fields[2]);
        return engine;
    }
};
