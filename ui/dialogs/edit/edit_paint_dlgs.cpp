/*
 * Two dialogs that edit a params object: OnInitDialog loads params into the controls, onNotify
 * passes notifications to the shared paint parts for the slider, and OnOK copies the controls back
 * into params before it calls the base class. The edge dialog adds a line width and a position,
 * and checks the width before it writes any of params.
 */
#include "ui/dialogs/edit/edit_paint_dlgs.h"

#include "ui/dialogs/ddx/data_exchange.h"

namespace {
// The index in this table is the value of params.position, from 0 to 2.
const char* const kEdgePositions[] = {"中心", "内側", "外側"};
}

CEditPaintDlg::CEditPaintDlg(QWidget* parent)
    : ParamsDialog(EditPaintDlgParams::kTemplateId, parent) {
    setWindowTitle(QStringLiteral("塗りつぶし設定"));
    DialogForm form(*this);
    parts_.buildColour(form, kColour);
    parts_.buildOpacity(form, kSlider, kOpacity);
    parts_.buildBlend(form, kBlend, kProtect);
}

void CEditPaintDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    parts_.onSliderNotify(id, hdr);
}

bool CEditPaintDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    parts_.load(params.colour, params.opacity, params.blend, params.protect);
    return true;
}

void CEditPaintDlg::OnOK() {
    params.opacity = parts_.opacity();
    params.colour = parts_.colour();
    params.blend = parts_.blend();
    params.protect = parts_.protect();
    CZudDialog::OnOK();
}

CEditDrawEdgeDlg::CEditDrawEdgeDlg(QWidget* parent)
    : ParamsDialog(EditDrawEdgeDlgParams::kTemplateId, parent) {
    setWindowTitle(QStringLiteral("境界線を描く"));
    DialogForm form(*this);
    form.edit(kWidth, "線の幅：", "Pixels");
    position_ = form.list(kPosition, "位置：", kEdgePositions);
    parts_.buildOpacity(form, kSlider, kOpacity);
    parts_.buildBlend(form, kBlend, kProtect);
    form.heading("色");
    parts_.buildColour(form, kColour);
}

void CEditDrawEdgeDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    parts_.onSliderNotify(id, hdr);
}

bool CEditDrawEdgeDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    uint32_t width = uint32_t(params.width);
    updateData(*this, false, [&](CDataExchange& dx) { DDX_Text(dx, kWidth, width); });
    parts_.load(params.colour, params.opacity, params.blend, params.protect);
    // Cleared first, so that the names cannot be listed twice.
    position_->clear();
    for (const char* p : kEdgePositions) position_->addItem(QString::fromUtf8(p));
    // A position outside 0 to 2 selects nothing.
    position_->setCurrentIndex(params.position >= 0 && params.position < 3 ? params.position : -1);
    return true;
}

void CEditDrawEdgeDlg::OnOK() {
    // The width is read into a local, so a refused entry leaves params.width alone.
    uint32_t width = uint32_t(params.width);
    // The text is read before its range is checked: 16 passes, while 17 fails the exchange and
    // OnOK returns with params unchanged and the base class not called.
    const bool taken = updateData(*this, true, [&](CDataExchange& dx) {
        DDX_Text(dx, kWidth, width);
        DDV_MinMaxUInt(dx, width, 1, 16);
    });
    if (!taken) return;
    params.width = int32_t(width);
    params.opacity = parts_.opacity();
    // With nothing selected the index is -1, which is stored as 0, the first position.
    params.position = std::max(0, position_->currentIndex());
    params.colour = parts_.colour();
    params.blend = parts_.blend();
    params.protect = parts_.protect();
    CZudDialog::OnOK();
}
