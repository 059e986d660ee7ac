/*
 * Turns a template held as data into live Qt widgets. buildFilterDialog sets the font and the
 * fixed size, then walks the controls in order: makeFilterControl creates each by its kind, and
 * the loop gives it a pixel rectangle, an id and a place in the tab chain. The widgets are
 * children of the dialog, which therefore deletes them.
 */
#include "ui/filter_dialogs/base/filter_dialog_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "imgcore/dialogs/dialog_template.h"
#include "imgcore/dialogs/w32_window.h"
#include "platform/controls/control_id.h"
#include "ui/controls/slider_custom_simple.h"

namespace {

QWidget* makeFilterControl(const FilterControl& c, QWidget& parent) {
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    switch (c.kind) {
        case FilterControlKind::DefaultButton: {
            auto* button = new QPushButton(text, &parent);
            button->setDefault(true);
            return button;
        }
        case FilterControlKind::Button: {
            auto* button = new QPushButton(text, &parent);
            // In a QDialog push buttons are auto-default, so a focused one would take Enter from
            // the default button.
            button->setAutoDefault(false);
            return button;
        }
        case FilterControlKind::Check:
            return new QCheckBox(text, &parent);
        case FilterControlKind::Radio: {
            auto* radio = new QRadioButton(text, &parent);
            // Siblings of other fields must not clear it; each field's buttons form a group.
            radio->setAutoExclusive(false);
            return radio;
        }
        case FilterControlKind::Group:
            return new QGroupBox(text, &parent);
        case FilterControlKind::List: {
            auto* list = new QComboBox(&parent);
            // "A\nB" gives two entries. Empty text is skipped, since splitting it would still add
            // one blank entry.
            if (!text.isEmpty()) list->addItems(text.split(QLatin1Char('\n')));
            return list;
        }
        case FilterControlKind::Label:
            return new QLabel(text, &parent);
        case FilterControlKind::Edit:
            return new QLineEdit(&parent);
        case FilterControlKind::Slider: {
            auto* slider = new FCustomSimpleSlider(&parent, static_cast<uint32_t>(c.id));
            // Strong focus accepts both Tab and click, and lets buildFilterDialog link the slider
            // into the tab order.
            slider->setFocusPolicy(Qt::StrongFocus);
            return slider;
        }
        case FilterControlKind::Separator: {
            auto* line = new QFrame(&parent);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
    }
    // Reached only by a value outside the enumeration; the caller skips the null.
    return nullptr;
}

}  // namespace

void buildFilterDialog(QWidget& dialog, const FilterDialogLayout& layout) {
    // The font comes before any conversion, because dialog units are measured by it.
    applyDialogFont(&dialog);
    const W32Window window(handleOf(&dialog));
    const POINT size = window.dialogToPixels({layout.cx, layout.cy});
    dialog.setFixedSize(size.x, size.y);
    QWidget* previous = nullptr;
    for (const FilterControl& c : layout.controls) {
        QWidget* control = makeFilterControl(c, dialog);
        if (!control) continue;
        const POINT topLeft = window.dialogToPixels({c.x, c.y});
        // The far corner is converted as a whole and the size taken as a difference. Controls that
        // share an edge in dialog units then share it in pixels, where converting cx alone could
        // round differently and leave a gap or an overlap.
        const POINT bottomRight = window.dialogToPixels({c.x + c.cx, c.y + c.cy});
        // A separator one unit wide still shows its two-pixel etched line.
        const int width = std::max<int>(bottomRight.x - topLeft.x,
                                        c.kind == FilterControlKind::Separator ? 2 : 1);
        int height = bottomRight.y - topLeft.y;
        // A template gives a drop-down list the height of its open list; the closed box takes
        // its own.
        if (c.kind == FilterControlKind::List)
            height = std::min(height, control->sizeHint().height());
        control->setGeometry(topLeft.x, topLeft.y, width, height);
        // A list's accessible name is its entries' text otherwise.
        if (c.kind == FilterControlKind::List)
            platform::setControlId(*control, c.id, QString());
        else
            platform::setControlId(*control, c.id);
        // Tab order is template order.
        if (previous && control->focusPolicy() != Qt::NoFocus)
            QWidget::setTabOrder(previous, control);
        // Controls that take no focus leave previous alone: in the order edit, label, edit, the
        // second edit is chained straight to the first.
        if (control->focusPolicy() != Qt::NoFocus) previous = control;
    }
}
