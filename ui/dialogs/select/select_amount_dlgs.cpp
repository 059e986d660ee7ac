/*
 * Supplies the caption, template and field table of each selection amount dialog; the shared base
 * builds the edits, checks their ranges and copies the values. Each table row gives control id,
 * label, unit, settings member, lowest and highest value, and whether the edit is signed.
 */
#include "ui/dialogs/select/select_amount_dlgs.h"

CSelectShadeOff::CSelectShadeOff(QWidget* parent)
    : IntFieldsDlg(SelectShadeOffParams::kTemplateId, "境界をぼかす",
                   {{kRadius, "半径：", "Pixels", &SelectShadeOffParams::radius, 1, 100, true}},
                   parent) {}

// Both widths accept 0 to 100, and one refused width leaves both settings as they were.
CSelectEdgeDlg::CSelectEdgeDlg(QWidget* parent)
    : IntFieldsDlg(SelectEdgeDlgParams::kTemplateId, "境界線",
                   {{kOuter, "外側(&O)：", "Pixels", &SelectEdgeDlgParams::outer, 0, 100, false},
                    {kInner, "内側(&I)：", "Pixels", &SelectEdgeDlgParams::inner, 0, 100, false}},
                   parent) {}

CSelectExtendDlg::CSelectExtendDlg(QWidget* parent)
    : IntFieldsDlg(SelectExtendDlgParams::kTemplateId, "拡張",
                   {{kAmount, "拡張量：", "Pixels", &SelectExtendDlgParams::amount, 1, 16, false}},
                   parent) {}

// Uses the settings type, member and control id of the expand dialog; only the template and texts
// differ.
CSelectExtendDlg2::CSelectExtendDlg2(QWidget* parent)
    : IntFieldsDlg(SelectExtendDlgParams::kShrinkTemplateId, "縮小",
                   {{CSelectExtendDlg::kAmount, "縮小量：", "Pixels",
                     &SelectExtendDlgParams::amount, 1, 16, false}},
                   parent) {}
