/*
 * Declares four dialogs that differ only in settings type, control ids and the constructor that
 * fills their field table. Exchange and range checks come from the shared template.
 */
#pragma once
// The selection dialogs of one or two whole numbers: feather radius (153), border widths (154),
// expand (155) and contract (620) amounts.

#include "app/dialog_params/select_edge_dlg_params.h"
#include "app/dialog_params/select_extend_dlg_params.h"
#include "app/dialog_params/select_shade_off_params.h"
#include "ui/dialogs/select/int_fields_dlg.h"

class CSelectShadeOff : public IntFieldsDlg<SelectShadeOffParams> {
  public:
    enum ControlId : int { kRadius = 1430 };
    explicit CSelectShadeOff(QWidget* parent = nullptr);
};

class CSelectEdgeDlg : public IntFieldsDlg<SelectEdgeDlgParams> {
  public:
    enum ControlId : int { kOuter = 1440, kInner = 1441 };
    explicit CSelectEdgeDlg(QWidget* parent = nullptr);
};

class CSelectExtendDlg : public IntFieldsDlg<SelectExtendDlgParams> {
  public:
    enum ControlId : int { kAmount = 1450 };
    explicit CSelectExtendDlg(QWidget* parent = nullptr);
};

// Has no control ids of its own: its single edit carries CSelectExtendDlg::kAmount, so a change of
// that number affects both dialogs.
class CSelectExtendDlg2 : public IntFieldsDlg<SelectExtendDlgParams> {
  public:
    explicit CSelectExtendDlg2(QWidget* parent = nullptr);
};
