#pragma once
// A filter command reduced to its record part: one static record per command class (the one
// its dialog edits), the recorder code, and an engine built from a record with the class's tag.

#include <memory>
#include <type_traits>

#include "filters/filter_base.h"
#include "filters/records/filter_record.h"

template <class Derived, size_t N, class Engine>
class FilterRecordCommand : public CFilterBase, public FilterRecordPart {
  public:
    using Record = Int32Record<N>;

    static Record& staticRecord() {
        static Record record = Derived::defaultRecord();
        return record;
    }

    int32_t macroId() const override { return Derived::kMacroId; }
    int32_t paramSize() const override { return Record::size(); }
    bool loadParams(std::span<const uint8_t> blob) override { return staticRecord().load(blob); }
    void saveParams(std::span<uint8_t> blob) const override { staticRecord().save(blob); }

    // The same record operations as the runner and the recorder reach them.
    int32_t paramSize() override { return Record::size(); }
    bool loadParams(const uint8_t* blob, int32_t size) override {
        if (!blob || size < 0) return false;
        return staticRecord().load({blob, static_cast<size_t>(size)});
    }
    bool saveParams(uint8_t* blob, int32_t size) override {
        if (!blob || size < Record::size()) return false;
        staticRecord().save({blob, static_cast<size_t>(size)});
        return true;
    }
    // Runs the engine of the current record (none for another tag).
    void applyLast() override {
        if constexpr (std::is_convertible_v<Engine*, JQ::Pinsel::Filter*>) {
            std::unique_ptr<Engine> engine = lastEngine();
            // The run reports its progress: the view redraws the preview and Esc can stop it.
            if (engine) engine->progressShown = 1;
            startPreview(std::move(engine));
        } else
            startPreview(nullptr);  // a kernel not yet on a filter base runs nothing
    }
    // Until the dialog's controls come, the command confirms its current record at once.
    bool runsFromMenu() const override {
        if constexpr (requires { Derived::kWaitsForDialog; })
            if (Derived::kWaitsForDialog) return false;
        return std::is_convertible_v<Engine*, JQ::Pinsel::Filter*>;
    }
    int runModal() override {
        applyLast();
        return 1;
    }

    // Null for a record of another kind.
    static std::unique_ptr<Engine> apply(const Record& record) {
        if (record.tag() != Derived::kTag) return nullptr;
        return Derived::buildEngine(record);
    }
    std::unique_ptr<Engine> lastEngine() const { return apply(staticRecord()); }
};
