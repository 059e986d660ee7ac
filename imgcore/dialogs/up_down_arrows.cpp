/*
 * Steps a number kept as text in a separate line edit. The value is first brought in line with
 * that text, then stepped and written back through showInBuddy.
 */
#include "imgcore/dialogs/up_down_arrows.h"

#include <QLineEdit>

UpDownArrows::UpDownArrows(QWidget* parent) : QSpinBox(parent) {
    // Only the arrows show: the number is the buddy's text.
    lineEdit()->hide();
    setFrame(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setRange(0, 100);
    connect(this, &QSpinBox::valueChanged, this, [this](int v) { showInBuddy(v); });
}

void UpDownArrows::attachBuddy(QLineEdit* buddy) {
    buddy_ = buddy;
    if (!buddy) return;
    const QRect b = buddy->geometry();
    setGeometry(b.right() + 1, b.top(), width(), b.height());
}

void UpDownArrows::stepBy(int steps) {
    if (QLineEdit* b = buddy_.data()) {
        bool ok = false;
        const int typed = b->text().trimmed().toInt(&ok);
        if (ok) {
            // Blocked signals keep setValue from rewriting the typed text early. In the range 0 to
            // 100, a typed 150 becomes 100 here, and a step down then gives 99.
            const QSignalBlocker quiet(this);
            setValue(typed);
        }
    }
    QSpinBox::stepBy(steps);
    showInBuddy(value());
}

void UpDownArrows::showInBuddy(int value) {
    QLineEdit* b = buddy_.data();
    if (!b) return;
    const QString text = QString::number(value);
    if (b->text() != text) b->setText(text);
}
