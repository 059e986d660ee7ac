#pragma once
// A Filter-menu command whose dialog is a plain platform dialog (mosaic, tile): unlike
// DialogFilterCommand it is no CFilterDialog, so the runner restores no stored block for it,
// nothing is kept at close and the dialog starts from the static record, which keeps the last
// values while the program runs. The dialog reaches the command's preview through a small
// dialog part of its own.

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "filters/filter_factory.h"
#include "filters/run/cfilter_dialog.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"

template <class Command, class Dialog>
class PlatformDialogFilterCommand : public Command {
  public:
    static std::span<int32_t> currentRecord() { return Command::staticRecord().fields; }
    static void installDefaults() {
        const FilterRecordTable& sheet = Dialog::dialogTable().record;
        std::copy(sheet.defaults.begin(), sheet.defaults.end(), currentRecord().begin());
        std::copy(sheet.defaults.begin(), sheet.defaults.end(), Dialog::lastPreviewed().begin());
    }

    bool runsFromMenu() const override { return true; }
    int runModal() override {
        Dialog dialog(previewPart_, currentRecord(), filterDialogOwner());
        return dialog.runDialog();
    }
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

  private:
    // What the dialog previews through: a record starts the command's engine, null takes the
    // preview back.
    class PreviewPart : public CFilterDialog {
      public:
        explicit PreviewPart(PlatformDialogFilterCommand& owner)
            : CFilterDialog(Dialog::kTemplate), owner_(owner) {}
        void apply(const void* record) override { owner_.preview(record); }

      private:
        PlatformDialogFilterCommand& owner_;
    };

    void preview(const void* record) {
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

    PreviewPart previewPart_{*this};
};

template <class Command, class Dialog>
std::unique_ptr<CFilterBase> makePlatformDialogFilterCommand() {
    return std::make_unique<PlatformDialogFilterCommand<Command, Dialog>>();
}

template <class Command, class Dialog>
void registerPlatformDialogFilterCommand() {
    PlatformDialogFilterCommand<Command, Dialog>::installDefaults();
    registerFilterMaker(Command::kCommandId, &makePlatformDialogFilterCommand<Command, Dialog>);
}
