/*
 * Moves or stretches anchored child controls as the dialog changes size. addAnchor registers a
 * control, OnCreate records the starting size as both minimum and baseline, and resizeEvent
 * applies the difference from the previous size to each control's current geometry. The shifts add
 * up from event to event, so the last size has to be updated with each layout.
 */
#include "ui/dialogs/resize_dialog.h"

#include <QRegion>
#include <QResizeEvent>
#include <algorithm>

#include "ui/dialogs/dialog_item.h"

FResizeDialog::FResizeDialog(int32_t templateId, QWidget* parent) : CZudDialog(templateId, parent) {
    resetSizes();
}

bool FResizeDialog::addAnchor(int controlId, int flags) {
    QWidget* control = dialogItem(*this, controlId);
    if (!control) return false;
    // A control listed twice would be shifted twice by each resize.
    const bool anchored =
        std::any_of(anchors_.begin(), anchors_.end(),
                    [&](const FResizeDialogData& a) { return a.control == control; });
    if (anchored) return false;
    anchors_.push_back({flags, control});
    return true;
}

void FResizeDialog::resetSizes() {
    minWidth_ = minHeight_ = lastWidth_ = lastHeight_ = 0;
}

void FResizeDialog::OnCreate() {
    // The baseline must be the size the controls were placed for; from 0, the next resize would
    // count the whole width as growth.
    minWidth_ = lastWidth_ = width();
    minHeight_ = lastHeight_ = height();
    setMinimumSize(minWidth_, minHeight_);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void FResizeDialog::resizeEvent(QResizeEvent* event) {
    // A minimised window's size says nothing about the layout; the restore brings back the
    // size the controls were laid out for.
    if (!created() || isMinimized()) {
        CZudDialog::resizeEvent(event);
        return;
    }
    const int dx = width() - lastWidth_;
    const int dy = height() - lastHeight_;
    lastWidth_ = width();
    lastHeight_ = height();
    QRegion invalid;
    for (const FResizeDialogData& anchor : anchors_) {
        QWidget* control = anchor.control.data();
        if (anchor.flags == 0 || !control) continue;
        const QRect old = control->geometry();
        int left = old.left(), top = old.top();
        int right = left + old.width(), bottom = top + old.height();
        const bool l = anchor.flags & anchorLeft, r = anchor.flags & anchorRight;
        const bool t = anchor.flags & anchorTop, b = anchor.flags & anchorBottom;
        if (l && r) {
            right += dx;
        } else if (r) {
            left += dx;
            right += dx;
        }
        if (t && b) {
            bottom += dy;
        } else if (b) {
            top += dy;
            bottom += dy;
        }
        // When the width goes from 400 to 450, a control spanning 300 to 380 ends at 350 to 430 if
        // anchored right, and at 300 to 430 if anchored left and right.
        const QRect moved(left, top, right - left, bottom - top);
        if (moved == old) continue;
        control->setGeometry(moved);
        // Geometry is relative to the control's parent, which may be nested in the dialog, while
        // update takes dialog coordinates.
        const QPoint toDialog = mapFromGlobal(control->parentWidget()->mapToGlobal(QPoint()));
        invalid += old.translated(toDialog);
        invalid += moved.translated(toDialog);
    }
    if (!invalid.isEmpty()) update(invalid.boundingRect());
    CZudDialog::resizeEvent(event);
}
