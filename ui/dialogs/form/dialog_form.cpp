/*
 * Places each control on the grid row that row_ points at and moves row_ on: labels in column 0,
 * fields in column 1, units in column 2, the buttons in column 3. The controls are children of the
 * dialog and so outlive the form. When the form ends matters, since its destructor sorts the Tab
 * order: that has to be after the last control is made and while the dialog still exists.
 */
#include "ui/dialogs/form/dialog_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/controls/control_id.h"
#include "ui/dialogs/zud_dialog.h"

DialogForm::DialogForm(CZudDialog& dialog, bool withButtons)
    : dialog_(dialog), grid_(new QGridLayout(&dialog)) {
    // Without buttons ok_ stays null, which is also how the destructor knows that there is nothing
    // to reorder.
    if (!withButtons) return;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok_ = ok;
    platform::setControlId(*ok, CZudDialog::kIdOk);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &dialog);
    cancel_ = cancel;
    platform::setControlId(*cancel, CZudDialog::kIdCancel);
    auto* column = new QVBoxLayout;
    column->addWidget(ok);
    column->addWidget(cancel);
    column->addStretch();
    // Spans 12 rows, so that the buttons stack at the top without stretching the first rows.
    grid_->addLayout(column, 0, 3, 12, 1);
    // The dialog is captured, not the form, which need not exist any more when a button is
    // clicked.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.accept(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.reject(); });
}

DialogForm::~DialogForm() {
    if (!ok_) return;
    // OK and Cancel were made first: they go after the last control, so the first row has the
    // focus when the dialog opens and Tab ends on the buttons. Qt leaves the order alone when
    // the widget to follow is the last of the chain, so a stand-in closes it meanwhile.
    QWidget standIn(&dialog_);
    standIn.setFocusPolicy(Qt::TabFocus);
    QWidget* last = nullptr;
    for (QWidget* w = cancel_->nextInFocusChain(); w != &standIn; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus) last = w;
    // No other control takes the focus, so there is nothing to move the buttons behind.
    if (!last) return;
    QWidget::setTabOrder(last, ok_);
    QWidget::setTabOrder(ok_, cancel_);
}

QWidget& DialogForm::owner() {
    return dialog_;
}

QLabel* DialogForm::label(const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), &dialog_);
    if (buddy) l->setBuddy(buddy);
    // The mnemonic mark stays in the text for the buddy but is left out of the accessible name.
    l->setAccessibleName(platform::shownTextOf(l->text()));
    return l;
}

QLineEdit* DialogForm::edit(int id, const char* labelText, const char* unit, int labelId) {
    auto* e = new QLineEdit(&dialog_);
    platform::setControlId(*e, id, QString());
    QLabel* l = label(labelText, e);
    if (labelId > 0) platform::setControlId(*l, labelId);
    grid_->addWidget(l, row_, 0);
    grid_->addWidget(e, row_, 1);
    if (unit) grid_->addWidget(label(unit, nullptr), row_, 2);
    ++row_;
    return e;
}

QComboBox* DialogForm::list(int id, const char* labelText, std::span<const char* const> items) {
    auto* c = new QComboBox(&dialog_);
    for (const char* item : items) c->addItem(QString::fromUtf8(item));
    platform::setControlId(*c, id, c->itemText(0));
    grid_->addWidget(label(labelText, c), row_, 0);
    // A list has no unit, so it takes columns 1 and 2.
    grid_->addWidget(c, row_++, 1, 1, 2);
    return c;
}

QCheckBox* DialogForm::check(int id, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), &dialog_);
    platform::setControlId(*c, id);
    grid_->addWidget(c, row_++, 0, 1, 3);
    return c;
}

QRadioButton* DialogForm::radio(int id, const char* text) {
    auto* r = new QRadioButton(QString::fromUtf8(text), &dialog_);
    platform::setControlId(*r, id);
    grid_->addWidget(r, row_++, 0, 1, 3);
    return r;
}

QLabel* DialogForm::text(int id, const char* text) {
    QLabel* l = label(text, nullptr);
    if (id > 0) platform::setControlId(*l, id);
    grid_->addWidget(l, row_++, 0, 1, 3);
    return l;
}

void DialogForm::heading(const char* text) {
    QLabel* l = label(text, nullptr);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    grid_->addWidget(l, row_++, 0, 1, 3);
}

QPushButton* DialogForm::button(int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), &dialog_);
    platform::setControlId(*b, id);
    grid_->addWidget(b, row_++, 0, 1, 3);
    return b;
}
