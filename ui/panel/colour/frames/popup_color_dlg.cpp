/*
 * Implements the preview window beside the cursor. Each popupAt picks what to show, sets either
 * source_ or bitmap_ and clears the other, then lets showAt place and show the window. The
 * clearing matters because painting draws whichever of the two is set, the bitmap over the source.
 */
#include "ui/panel/colour/frames/popup_color_dlg.h"

#include <QImage>
#include <QPainter>

#include "platform/controls/control_id.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/panel/colour/frames/record_sources.h"
#include "ui/panel/colour/kinds/color_grad.h"
#include "ui/panel/colour/kinds/color_simple.h"
#include "ui/panel/colour/kinds/paint_node.h"

CPopupColorDlg::CPopupColorDlg(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    platform::setControlId(*this, kDialogId);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CPopupColorDlg::~CPopupColorDlg() = default;

void CPopupColorDlg::popupAt(int x, int y, const JQ::DataColorParaBase& colour) {
    const JQ::ColorToneBlock& block = colour.block();
    if (block.kind == JQ::colorKindSolid || block.kind == JQ::colorKindGradient) {
        source_ = sourceFromColorRecord(colour, false);
        bitmap_ = nullptr;
        showAt(x, y, QSize(kSwatchSide, kSwatchSide));
    } else if (block.kind == JQ::colorKindTexture && block.textureImage) {
        source_.reset();
        // Only a pointer into the record's block is kept, so the texture image must live for as
        // long as this window may paint it.
        bitmap_ = block.textureImage.get();
        showAt(x, y, QSize(bitmap_->width, bitmap_->height));
    }
}

void CPopupColorDlg::popupAt(int x, int y, const JQ::DataToneParaBase& tone) {
    // A tone record has no solid case here; such a kind falls through and changes nothing.
    const JQ::ColorToneBlock& block = tone.block();
    if (block.kind == JQ::colorKindGradient) {
        source_ = sourceFromToneRecord(tone);
        bitmap_ = nullptr;
        showAt(x, y, QSize(kSwatchSide, kSwatchSide));
    } else if (block.kind == JQ::colorKindTexture && block.textureImage) {
        source_.reset();
        bitmap_ = block.textureImage.get();
        showAt(x, y, QSize(bitmap_->width, bitmap_->height));
    }
}

void CPopupColorDlg::popupAt(int x, int y, const JQ::FBitmap& bitmap) {
    source_.reset();
    // The caller keeps ownership, and the bitmap must outlast its display here.
    bitmap_ = &bitmap;
    showAt(x, y, QSize(bitmap.width, bitmap.height));
}

void CPopupColorDlg::showAt(int x, int y, QSize size) {
    // A swatch opened for (100, 50) covers columns 101 to 164 and rows 51 to 114.
    setGeometry(x + 1, y + 1, size.width(), size.height());
    show();
}

void CPopupColorDlg::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (source_) source_->paint(image, image.rect());
    if (bitmap_) {
        paintNodeInto(image, QRect(0, 0, bitmap_->width, bitmap_->height),
                      const_cast<JQ::FBitmap&>(*bitmap_));
    }
    QPainter(this).drawImage(QPoint(0, 0), image);
}
