/*
 * Stores a control's numeric id in its object name and its visible text in its accessible name,
 * and reads the id back. Widgets are named once per call, while an action is renamed on each
 * change signal. Both take their text through shownTextOf, so mnemonic marks and accelerator
 * columns stay out of the names.
 */
#include "platform/controls/control_id.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr char kAccessibleNameProperty[] = "accessibleName";
// Wider decimal names are not ids (and would not fit an int).
constexpr qsizetype kControlIdMaxDigits = 9;

QString controlOwnText(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) return group->title();
    return {};
}

}  // namespace

void setControlId(QWidget& control, int id, const QString& text) {
    if (id > 0) control.setObjectName(QString::number(id));
    const QString shown = shownTextOf(text);
    if (!shown.isEmpty()) control.setAccessibleName(shown);
}

void setControlId(QWidget& control, int id) {
    setControlId(control, id, controlOwnText(control));
}

void setControlId(QAction& action, uint32_t id) {
    if (id == 0) return;
    action.setObjectName(QString::number(id));
    QAction* const named = &action;
    auto name = [named] {
        named->setProperty(kAccessibleNameProperty, shownTextOf(named->text()));
    };
    // The signal reports later changes only, so the present text is set here.
    name();
    // Recent files and update handlers rename items after they were made.
    QObject::connect(named, &QAction::changed, named, name);
}

int controlIdOf(const QObject& object) {
    const QString name = object.objectName();
    // Ids are written without leading zeros, so "0" and "007" are not ids, while "1809" gives
    // 1809.
    if (name.isEmpty() || name.size() > kControlIdMaxDigits || name.front() == u'0') return 0;
    for (QChar c : name)
        if (c < u'0' || c > u'9') return 0;
    return name.toInt();
}

QString shownTextOf(const QString& text) {
    // Without a tab indexOf gives -1, and left(-1) returns the whole text.
    const QString visible = text.left(text.indexOf(u'\t'));
    QString shown;
    shown.reserve(visible.size());
    for (qsizetype i = 0; i < visible.size(); ++i) {
        // "&Save && Close\tCtrl+S" becomes "Save & Close"; a single '&' at the very end is
        // dropped.
        if (visible[i] != u'&') {
            shown += visible[i];
        } else if (i + 1 < visible.size() && visible[i + 1] == u'&') {
            shown += u'&';
            ++i;
        }
    }
    return shown;
}

}  // namespace platform
