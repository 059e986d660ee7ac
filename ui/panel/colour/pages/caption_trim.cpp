/*
 * Compares each label with its sibling controls and pulls its right edge back to the nearest one
 * it runs under.
 */
#include "ui/panel/colour/pages/caption_trim.h"

#include <QLabel>
#include <QWidget>

void trimCaptionsBeforeControls(QWidget& page) {
    const QList<QWidget*> children = page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QLabel* label : page.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // A working copy that can shrink several times: a box spanning 3 to 51 with controls at 40
        // and 30 ends at 29.
        QRect caption = label->geometry();
        for (const QWidget* other : children) {
            if (other == label || qobject_cast<const QLabel*>(other)) continue;
            const QRect control = other->geometry();
            if (control.left() > caption.left() && caption.intersects(control) &&
                !control.contains(caption))
                caption.setRight(control.left() - 1);
        }
        if (caption != label->geometry()) label->setGeometry(caption);
    }
}
