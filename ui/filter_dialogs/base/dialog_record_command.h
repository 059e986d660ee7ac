#pragma once
// The part every dialog-driven Filter-menu command shares: the filter's command class whose static
// record is the dialog's current record, its size and blocks checked against the dialog's
// field table, and a preview of a record through the command's own engine.

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "filters/filter_factory.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"

template <class Command, class Dialog>
class DialogRecordCommand : public Command {
  public:
    static std::span<int32_t> currentRecord() { return Command::staticRecord().fields; }
    // Both copies take the dialog's defaults, as at program start.
    static void installDefaults() {
        const FilterRecordTable& sheet = Dialog::dialogTable().record;
        std::copy(sheet.defaults.begin(), sheet.defaults.end(), currentRecord().begin());
        std::copy(sheet.defaults.begin(), sheet.defaults.end(), Dialog::lastPreviewed().begin());
    }

    bool runsFromMenu() const override { return true; }
    void applyLast() override { Command::applyLast(); }

    int32_t paramSize() override { return Dialog::dialogTable().record.recordBytes(); }
    int32_t paramSize() const override { return Dialog::dialogTable().record.recordBytes(); }
    bool loadParams(const uint8_t* blob, int32_t size) override {
        if (!blob || size < 0) return false;
        return loadParams(std::span<const uint8_t>(blob, static_cast<size_t>(size)));
    }
    bool loadParams(std::span<const uint8_t> blob) override {
        return loadFilterRecord(Dialog::dialogTable().record, currentRecord(), blob);
    }
    bool saveParams(uint8_t* blob, int32_t size) override {
        if (!blob || size < 0) return false;
        return saveFilterRecord(Dialog::dialogTable().record, currentRecord(),
                                std::span<uint8_t>(blob, static_cast<size_t>(size)));
    }
    void saveParams(std::span<uint8_t> blob) const override {
        std::fill(blob.begin(), blob.end(), uint8_t{0});
        saveFilterRecord(Dialog::dialogTable().record, currentRecord(), blob);
    }

  protected:
    // Null takes the preview back; a record starts its engine.
    void previewRecord(const void* record) {
        if (!record) {
            this->startPreview(nullptr);
            return;
        }
        typename Command::Record copy;
        std::memcpy(copy.fields.data(), record, sizeof copy.fields);
        auto engine = Command::apply(copy);
        if (engine) engine->progressShown = 1;
        this->startPreview(std::move(engine));
    }
};

// Registers `Wrapped` (a command with its dialog) under the command's Filter-menu id, replacing
// the maker the filter registered, and gives both records the dialog's defaults.
template <class Wrapped>
void registerDialogRecordCommand() {
    Wrapped::installDefaults();
    registerFilterMaker(Wrapped::kCommandId, &makeFilterCommand<Wrapped>);
}
