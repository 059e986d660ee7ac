#pragma once
// A Filter-menu command with its parameter dialog: the landed command class (its static record
// is the dialog's current record, its engine the preview) plus the dialog part that keeps the
// dialog's position and record under the template id. runModal shows the dialog instead of
// confirming at once; blocks from the store and the recorder pass the dialog's range checks.
//
// Dialog classes give: kTemplate, `static const FilterDialogTable& dialogTable()`,
// `static std::span<int32_t> lastPreviewed()` and a constructor
// (CFilterDialog&, std::span<int32_t> record, QWidget* parent); `kTakesDrawingColours` (true)
// when the record takes the drawing colours again at each opening.

#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "filters/filter_factory.h"
#include "filters/run/cfilter_dialog.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"

template <class Command, class Dialog>
class DialogFilterCommand : public Command, public CFilterDialog {
  public:
    DialogFilterCommand() : CFilterDialog(Dialog::kTemplate) {}

    static std::span<int32_t> currentRecord() { return Command::staticRecord().fields; }
    // Both copies take the dialog's defaults, as at program start.
    static void installDefaults() {
        const FilterRecordTable& sheet = Dialog::dialogTable().record;
        std::copy(sheet.defaults.begin(), sheet.defaults.end(), currentRecord().begin());
        std::copy(sheet.defaults.begin(), sheet.defaults.end(), Dialog::lastPreviewed().begin());
    }

    bool runsFromMenu() const override { return true; }
    // The runner's drawing colours, kept for dialogs whose record takes them again after the
    // store's record was restored.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override {
        colours_[0] = first;
        colours_[1] = second;
        colours_[2] = third;
        Command::setColors(first, second, third);
    }
    int runModal() override {
        if constexpr (requires { Dialog::kTakesDrawingColours; })
            if (Dialog::kTakesDrawingColours)
                Command::setColors(colours_[0], colours_[1], colours_[2]);
        Dialog dialog(*this, currentRecord(), filterDialogOwner());
        return dialog.runDialog();
    }
    // Null takes the preview back; a record starts its engine.
    void apply(const void* record) override {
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
    JQ::FColor16 colours_[3];
};

template <class Command, class Dialog>
std::unique_ptr<CFilterBase> makeDialogFilterCommand() {
    return std::make_unique<DialogFilterCommand<Command, Dialog>>();
}

// Registers the command with its dialog under the command's Filter-menu id, replacing the
// maker the filter registered, and gives both records the dialog's defaults.
template <class Command, class Dialog>
void registerDialogFilterCommand() {
    DialogFilterCommand<Command, Dialog>::installDefaults();
    registerFilterMaker(Command::kCommandId, &makeDialogFilterCommand<Command, Dialog>);
}
