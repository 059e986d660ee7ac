#pragma once
// A dialog on the dialog base whose block is a settings class of app/dialog_params (never a
// second copy of its layout), and the run over a copy of the caller's settings: they change only
// after OK. The caller keeps the block between uses, so the dialog keeps only its position.

#include <QWidget>
#include <cstdint>
#include <span>

#include "ui/dialogs/zud_dialog.h"

template <class Settings>
class ParamsDialog : public CZudDialog {
  public:
    using Params = Settings;
    Settings params;

    using CZudDialog::CZudDialog;
    bool loadParams(const uint8_t* block, int32_t size) override {
        return block && size == params.paramSize() &&
               params.loadParams(std::span<const uint8_t>(block, size_t(size)));
    }
    int32_t paramSize() override { return params.paramSize(); }
    bool saveParams(uint8_t* block, int32_t size) override {
        return block && size == params.paramSize() &&
               params.saveParams(std::span<uint8_t>(block, size_t(size)));
    }
};

template <class Dialog>
bool runZudDialogOn(QWidget* owner, typename Dialog::Params& settings) {
    Dialog dialog(owner);
    dialog.params = settings;
    dialog.setUp(false, false);
    if (dialog.DoModal() != CZudDialog::kIdOk) return false;
    settings = dialog.params;
    return true;
}
