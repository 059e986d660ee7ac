/*
 * Carries the options shared by the panels between the record and their controls: the resolution
 * when opening, the background when saving. In both bases onInitDialog() readies the shared
 * control before the panel's onInit(), loadInfo() shows the record and storeInfo() writes it back.
 * The record and description are kept as bare pointers, and onDestroy() still writes through the
 * record, so it must live until the window is gone.
 */
#include "imgcore/dialogs/jq_opt_dlg.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "imgcore/core/platform_seams.h"

const BackgroundEntry backgroundEntries[3] = {{"白色", 1}, {"黒色", 0}, {"背景色", -1}};

void showRecordResolution(JQDLGCtl::NumEdit& field, const iIMGIO::DLGINFO* info) {
    const int imposed = info ? info->imposedResolution() : 0;
    field.setValue(imposed ? imposed : screenDPI());
    // Locking comes last because a disabled NumEdit ignores setValue().
    if (imposed) field.disable();
}

void showFileResolution(JQDLGCtl::NumEdit& field, const PixInfo_t& file) {
    // A file of 72 by 300 shows 300; only when both are 0 does the screen's value step in.
    const int dpi = std::max(file.xResolution, file.yResolution);
    field.setValue(dpi ? dpi : screenDPI());
}

// ---- JQOpenOptDlg

int JQOpenOptDlg::onInitDialog(HWND focus, LPARAM lParam) {
    resolution.attach(*this, IDC_RESOLUTION);
    return onInit(focus, lParam);
}

void JQOpenOptDlg::onDestroy() {
    // This is the base's own non-virtual storeInfo(), which does not call onStoreInfo(), so the
    // panel's hook is called separately, after the shared field is written.
    storeInfo();
    onStoreInfo();
    onClosed();
}

void JQOpenOptDlg::loadInfo(iIMGIO::DLGINFO* info, const void* desc) {
    JQDialog::loadInfo(info, desc);
    showRecordResolution(resolution, info);
    shown = true;
}

void JQOpenOptDlg::storeInfo() {
    // The field's default range of 0..9999 fits the record's 16 bits; a range beyond 65535 would
    // be cut here.
    if (info_) info_->resolution = static_cast<uint16_t>(resolution.getValue());
    shown = false;
}

void JQOpenOptDlg::onFileInfo(uint32_t kindFlags, const FileNotify* rec) {
    const uint32_t both = NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS;
    // Both fact flags are needed; with just one set, the field keeps what it shows.
    if (!rec || notifyKind(kindFlags) != NOTIFY_FILE || (kindFlags & both) != both) return;
    showFileResolution(resolution, rec->file.pixInfo);
}

// ---- JQSaveOptDlg

int JQSaveOptDlg::onInitDialog(HWND focus, LPARAM lParam) {
    background.bind(*this, IDC_BACKGROUND);
    background.resetContent();
    // Each item's data points into the static table, so it stays valid for as long as the list can
    // be painted.
    for (const BackgroundEntry& e : backgroundEntries)
        background.addString(e.text, reinterpret_cast<uintptr_t>(&e));
    return onInit(focus, lParam);
}

void JQSaveOptDlg::onDestroy() {
    storeInfo();
    onStoreInfo();
    onClosed();
}

void JQSaveOptDlg::loadInfo(iIMGIO::DLGINFO* info, const void* desc) {
    JQDialog::loadInfo(info, desc);
    if (info) background.setCurSel(info->background);
    shown = true;
}

void JQSaveOptDlg::storeInfo() {
    if (info_) info_->background = static_cast<uint8_t>(background.getCurSel());
    background.resetContent();
    shown = false;
}

void JQSaveOptDlg::onDrawItem(DRAWITEMSTRUCT* di) {
    drawBackgroundItem(di);
    drawItem(di);
}

void JQSaveOptDlg::drawBackgroundItem(const DRAWITEMSTRUCT* di) {
    // The limit on itemID also guards the table lookup below, used when an item carries no data.
    if (!di || !di->hDC || di->CtlType != ODT_COMBOBOX || di->CtlID != IDC_BACKGROUND ||
        di->itemID > 2)
        return;
    const auto* entry = reinterpret_cast<const BackgroundEntry*>(di->itemData);
    if (!entry) entry = &backgroundEntries[di->itemID];
    QPainter& p = *di->hDC;
    p.save();
    const RECT& r = di->rcItem;
    const QRect focusRect(r.left + 1, r.top, r.width() - 2, r.height());
    if (di->itemAction & ODA_DRAWENTIRE) {
        const QString text = QString::fromUtf8(entry->text);
        const QFontMetrics fm(p.font());
        const int th = fm.height();
        int y = r.top, swatchBottom = r.bottom;
        // Centres the text line in a taller row: a 20 pixel row with a 12 pixel font gives y = top
        // + 4 and a swatch bottom of top + 16. A lower row starts at its top.
        if (r.height() > th) {
            y = r.top + (r.height() - th) / 2;
            swatchBottom = y + th;
        }
        const int textX = r.left + dialogToPixels({24, 24}).x;
        p.setPen(Qt::black);
        // Drawing at a point places the baseline there, hence the added ascent.
        p.drawText(QPoint(textX, y + fm.ascent()), text);
        COLOR_t image;
        if (const auto* d = static_cast<const SaveImageDesc*>(desc_)) image = d->pix.background;
        const COLORREF c = image.symbolCol(entry->symbol).rgb();
        // A COLORREF holds red in its lowest byte, then green, then blue.
        p.setBrush(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        p.setPen(QPen(Qt::black, 1));
        // With a 1 pixel pen the outline falls one pixel beyond the rectangle at the right and
        // bottom, so the corner is pulled in by 1 and the right edge lands on textX - 4.
        p.drawRect(QRect(QPoint(r.left + 4, y + 1), QPoint(textX - 4 - 1, swatchBottom - 1)));
        // The closed combo's own field is painted through here as well, but gets no dotted frame.
        if ((di->itemState & ODS_SELECTED) && !(di->itemState & ODS_COMBOBOXEDIT)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::DotLine));
            p.drawRect(focusRect.adjusted(0, 0, -1, -1));
        }
    } else if (di->itemAction & ODA_FOCUS) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::DotLine));
        p.drawRect(focusRect.adjusted(0, 0, -1, -1));
    }
    p.restore();
}
