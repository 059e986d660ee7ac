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

#include "filters/run/cfilter_dialog.h"
#include "ui/filter_dialogs/base/dialog_record_command.h"

template <class Command, class Dialog>
class DialogFilterCommand : public DialogRecordCommand<Command, Dialog>, public CFilterDialog {
    using Record = DialogRecordCommand<Command, Dialog>;

  public:
    DialogFilterCommand() : CFilterDialog(Dialog::kTemplate) {}

    // The dialog part's block and last operation are the command's own.
    using Record::loadParams;
    using Record::paramSize;
    using Record::saveParams;
    int32_t paramSize() override { return Record::paramSize(); }
    bool loadParams(const uint8_t* blob, int32_t size) override {
        return Record::loadParams(blob, size);
    }
    bool saveParams(uint8_t* blob, int32_t size) override { return Record::saveParams(blob, size); }
    void applyLast() override { Record::applyLast(); }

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
        Dialog dialog(*this, this->currentRecord(), filterDialogOwner());
        return dialog.runDialog();
    }
    void apply(const void* record) override { this->previewRecord(record); }

  private:
    JQ::FColor16 colours_[3];
};

template <class Command, class Dialog>
void registerDialogFilterCommand() {
    registerDialogRecordCommand<DialogFilterCommand<Command, Dialog>>();
}
