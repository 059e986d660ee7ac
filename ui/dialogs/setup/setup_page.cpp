/*
 * Gives the preferences pages a common way to create child controls tagged with numeric ids and to
 * find them again by id.
 */
#include "ui/dialogs/setup/setup_page.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/controls/control_id.h"

CSetupPage::CSetupPage(int32_t templateId, const QString& title, QWidget* parent)
    : QWidget(parent), templateId_(templateId) {
    // A plain widget, not a dialog of its own: Return and Esc reach the preferences dialog.
    setWindowTitle(title);
    platform::setControlId(*this, templateId, QString());
}

QAbstractButton* CSetupPage::addCheck(int id, const char* text) {
    auto* b = new QCheckBox(QString::fromUtf8(text), this);
    platform::setControlId(*b, id);
    return b;
}

QAbstractButton* CSetupPage::addRadio(int id, const char* text) {
    auto* b = new QRadioButton(QString::fromUtf8(text), this);
    platform::setControlId(*b, id);
    return b;
}

QAbstractButton* CSetupPage::addButton(int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    // Push buttons inside a QDialog are auto-default, so without this Return could press the
    // page's button instead of the dialog's default one.
    b->setAutoDefault(false);
    platform::setControlId(*b, id);
    return b;
}

// Searches all descendants for an object name equal to the decimal id; the result is null when
// none matches.
QWidget* CSetupPage::item(int id) const {
    return findChild<QWidget*>(QString::number(id));
}
