/*
 * Offers seven fixed zoom factors beside a free percent field and keeps the two in step. Clicking
 * a factor writes its number into the field, while a change to the field's text unchecks the
 * factors. guard_ marks the dialog's own writes so that they don't count as typing. OK reads only
 * the field, never the radio buttons.
 */
#include "ui/dialogs/view/zoom_custom_dlg.h"

#include <QLineEdit>
#include <QRadioButton>

#include "ui/dialogs/ddx/data_exchange.h"
#include "ui/dialogs/form/dialog_form.h"

namespace {
// Both arrays and factors_ share one index: entry 3 is 200, "200%" and the button with id
// kFirstFactor + 3.
constexpr uint32_t kZoomFactors[] = {1600, 800, 400, 200, 100, 50, 33};
const char* const kZoomFactorTexts[] = {"1600%", "800%", "400%", "200%", "100%", "50%", "33%"};
}  // namespace

CZoomCustomDlg::CZoomCustomDlg(QWidget* parent) : ParamsDialog(kZoomCustomDialogId, parent) {
    setWindowTitle(QStringLiteral("ｶｽﾀﾑ"));
    DialogForm form(*this);
    form.heading("固定倍率");
    for (int i = 0; i < 7; ++i) {
        factors_[i] = form.radio(kFirstFactor + i, kZoomFactorTexts[i]);
        connect(factors_[i], &QRadioButton::clicked, this, [this, i] {
            // Setting the text fires textChanged, whose handler would otherwise uncheck the button
            // just clicked.
            guard_ = true;
            setDialogItemText(*this, kPercent, QString::number(kZoomFactors[i]));
            guard_ = false;
        });
    }
    form.heading("任意倍率");
    QLineEdit* percent = form.edit(kPercent, "ﾊﾟｰｾﾝﾄ(&E)", "%");
    connect(percent, &QLineEdit::textChanged, this, [this] {
        if (guard_) return;
        // Auto-exclusive buttons would keep one checked: lift it while clearing them all.
        for (QRadioButton* r : factors_) r->setAutoExclusive(false);
        for (QRadioButton* r : factors_) r->setChecked(false);
        for (QRadioButton* r : factors_) r->setAutoExclusive(true);
    });
}

bool CZoomCustomDlg::OnInitDialog() {
    guard_ = true;
    CZudDialog::OnInitDialog();
    updateData(*this, false, [this](CDataExchange& dx) { DDX_Text(dx, kPercent, params.percent); });
    // A percent of 50 checks the sixth button; 150 matches none, so all stay unchecked.
    for (int i = 0; i < 7; ++i)
        if (kZoomFactors[i] == params.percent) factors_[i]->setChecked(true);
    guard_ = false;
    return true;
}

void CZoomCustomDlg::OnOK() {
    uint32_t percent = params.percent;
    const bool taken = updateData(*this, true, [&](CDataExchange& dx) {
        DDX_Text(dx, kPercent, percent);
        DDV_MinMaxUInt(dx, percent, CZoomCustomDlgParams::kMinPercent,
                       CZoomCustomDlgParams::kMaxPercent);
    });
    if (!taken) return;
    params.percent = percent;
    CZudDialog::OnOK();
}
