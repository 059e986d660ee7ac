/*
 * Keeps a registry of dialog templates by name and turns a template into child widgets of a
 * dialog. A lookup hands back the pointer that was registered, and buildDialog walks the control
 * list in order, converting dialog units to pixels with the dialog's own base units. The order of
 * the list matters: it decides radio groups and which edit a pair of arrows belongs to.
 */
#include "imgcore/dialogs/dialog_template.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "imgcore/dialogs/dialog_widget.h"
#include "imgcore/dialogs/up_down_arrows.h"
#include "imgcore/dialogs/w32_window.h"

namespace {

// A function-local static is built on first use, so static objects in other source files can
// register templates whatever order they are initialized in.
std::map<std::string, const DialogTemplate*>& templateRegistry() {
    static std::map<std::string, const DialogTemplate*> r;
    return r;
}

QWidget* templateMakeControl(const DialogControl& c, QWidget* parent, int radioGroup) {
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    switch (c.kind) {
        case CtlKind::Label: {
            auto* l = new QLabel(text, parent);
            if (c.style & CTL_RIGHT) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return l;
        }
        case CtlKind::Group:
            return new QGroupBox(text, parent);
        case CtlKind::Edit:
            return new QLineEdit(text, parent);
        case CtlKind::Combo:
            return new QComboBox(parent);
        case CtlKind::OwnerCombo:
            return new OwnerDrawCombo(parent);
        case CtlKind::Check:
            return new QCheckBox(text, parent);
        case CtlKind::Radio: {
            auto* r = new QRadioButton(text, parent);
            // Groups behave as the system's automatic radio buttons: checking one from code
            // leaves the others; only a click clears them (see DialogWidget::wireControls).
            r->setAutoExclusive(false);
            // The group number travels as a property, since the radios share one parent, which
            // does not tell the groups apart.
            r->setProperty("imgcoreRadioGroup", radioGroup);
            return r;
        }
        case CtlKind::Button:
            return new QPushButton(text, parent);
        case CtlKind::Picture:
            return new OwnerDrawStatic(parent);
        case CtlKind::Frame: {
            auto* f = new QTabWidget(parent);
            f->setEnabled(false);
            return f;
        }
        case CtlKind::UpDown:
            return new UpDownArrows(parent);
    }
    return nullptr;
}

}  // namespace

void registerDialogTemplate(const DialogTemplate* t) {
    if (t && t->name) templateRegistry()[t->name] = t;
}

const DialogTemplate* findDialogTemplate(const char* name) {
    if (!name) return nullptr;
    const auto it = templateRegistry().find(name);
    return it == templateRegistry().end() ? nullptr : it->second;
}

void applyDialogFont(QWidget* dialog) {
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSize(9);
    dialog->setFont(f);
}

void buildDialog(QWidget* dialog, const DialogTemplate& t) {
    const W32Window win(handleOf(dialog));
    const POINT base = win.dialogBaseUnits();
    const POINT size = dialogToPixels(base, {t.cx, t.cy});
    dialog->resize(size.x, size.y);
    int radioGroup = 0;
    QWidget* previous = nullptr;
    for (const DialogControl& c : t.controls) {
        // Counts up at a radio that carries CTL_GROUP: with the bit on the first and third of four
        // radios, they get groups 1, 1, 2, 2.
        if (c.kind == CtlKind::Radio && (c.style & CTL_GROUP)) ++radioGroup;
        QWidget* w = templateMakeControl(c, dialog, radioGroup);
        if (!w) continue;
        const POINT tl = dialogToPixels(base, {c.x, c.y});
        // Both corners are converted and then subtracted, so controls that share an edge in dialog
        // units share it in pixels too.
        const POINT br = dialogToPixels(base, {c.x + c.cx, c.y + c.cy});
        int height = br.y - tl.y;
        // A template gives a drop-down list the height of its open list; the closed box
        // takes its own.
        if (c.kind == CtlKind::Combo || c.kind == CtlKind::OwnerCombo)
            height = std::min(height, w->sizeHint().height());
        w->setGeometry(tl.x, tl.y, br.x - tl.x, height);
        setControlId(w, c.id);
        // An explicit hide keeps the control hidden when the dialog itself is shown.
        if (c.style & CTL_HIDDEN) w->hide();
        if (c.style & CTL_DISABLED) w->setEnabled(false);
        // The buddy is the control made just before, so an UpDown entry has to follow its edit
        // directly in the template.
        if (auto* arrows = dynamic_cast<UpDownArrows*>(w))
            arrows->attachBuddy(qobject_cast<QLineEdit*>(previous));
        previous = w;
    }
}
