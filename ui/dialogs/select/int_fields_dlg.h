#pragma once
// A dialog of whole-number edits over a settings class: each field exchanged and range-checked
// as the framework does, signed ("整数を...") or unsigned ("正の整数を..."). A refused field
// keeps the dialog open on it.

#include <initializer_list>
#include <vector>

#include "ui/dialogs/ddx/data_exchange.h"
#include "ui/dialogs/form/dialog_form.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

template <class Settings>
class IntFieldsDlg : public ParamsDialog<Settings> {
  public:
    struct Field {
        int id;
        const char* label;
        const char* unit;
        int32_t Settings::*value;
        int32_t low, high;
        bool isSigned;
    };

    IntFieldsDlg(int32_t templateId, const char* caption, std::initializer_list<Field> fields,
                 QWidget* parent)
        : ParamsDialog<Settings>(templateId, parent), fields_(fields) {
        this->setWindowTitle(QString::fromUtf8(caption));
        DialogForm form(*this);
        for (const Field& f : fields_) form.edit(f.id, f.label, f.unit);
    }

  protected:
    bool OnInitDialog() override {
        CZudDialog::OnInitDialog();
        exchange(false);
        return true;
    }
    void OnOK() override {
        if (exchange(true)) CZudDialog::OnOK();
    }

  private:
    // The settings change only when every field was taken.
    bool exchange(bool save) {
        Settings taken = this->params;
        const bool done = updateData(*this, save, [&](CDataExchange& dx) {
            for (const Field& f : fields_) {
                int32_t& v = taken.*(f.value);
                if (f.isSigned) {
                    DDX_Text(dx, f.id, v);
                    if (save) DDV_MinMaxInt(dx, v, f.low, f.high);
                } else {
                    uint32_t u = uint32_t(v);
                    DDX_Text(dx, f.id, u);
                    if (save) DDV_MinMaxUInt(dx, u, uint32_t(f.low), uint32_t(f.high));
                    v = int32_t(u);
                }
            }
        });
        if (done && save) this->params = taken;
        return done;
    }

    std::vector<Field> fields_;
};
