#pragma once
// A Filter-menu command whose dialog is a plain platform dialog (mosaic, tile): unlike
// DialogFilterCommand it is no CFilterDialog, so the runner restores no stored block for it,
// nothing is kept at close and the dialog starts from the static record, which keeps the last
// values while the program runs. The dialog reaches the command's preview through a small
// dialog part of its own.

#include "filters/run/cfilter_dialog.h"
#include "ui/filter_dialogs/base/dialog_record_command.h"

template <class Command, class Dialog>
class PlatformDialogFilterCommand : public DialogRecordCommand<Command, Dialog> {
  public:
    int runModal() override {
        Dialog dialog(previewPart_, this->currentRecord(), filterDialogOwner());
        return dialog.runDialog();
    }

  private:
    // What the dialog previews through: a record starts the command's engine, null takes the
    // preview back.
    class PreviewPart : public CFilterDialog {
      public:
        explicit PreviewPart(PlatformDialogFilterCommand& owner)
            : CFilterDialog(Dialog::kTemplate), owner_(owner) {}
        void apply(const void* record) override { owner_.previewRecord(record); }

      private:
        PlatformDialogFilterCommand& owner_;
    };

    PreviewPart previewPart_{*this};
};

template <class Command, class Dialog>
void registerPlatformDialogFilterCommand() {
    registerDialogRecordCommand<PlatformDialogFilterCommand<Command, Dialog>>();
}
