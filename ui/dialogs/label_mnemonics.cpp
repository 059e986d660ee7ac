#include "ui/dialogs/label_mnemonics.h"

#include <QLabel>
#include <QWidget>

#include "platform/controls/control_id.h"

namespace {

// "(&X)" with X any character but '&': the form every mnemonic of the program takes. Texts
// that merely contain an ampersand (a file name, "&&") are left as they are.
bool mnemonicLabelText(const QString& text) {
    for (qsizetype i = 1; i + 2 < text.size(); ++i)
        if (text[i] == u'&' && text[i - 1] == u'(' && text[i + 1] != u'&' && text[i + 2] == u')')
            return true;
    return false;
}

QWidget* mnemonicNextControl(const QLabel& label) {
    const QWidget* parent = label.parentWidget();
    if (!parent) return nullptr;
    bool after = false;
    for (QObject* sibling : parent->children()) {
        if (sibling == &label) {
            after = true;
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(sibling);
        if (!after || !widget || widget->isWindow()) continue;
        if (qobject_cast<QLabel*>(widget)) continue;
        if (widget->focusPolicy() & Qt::TabFocus) return widget;
    }
    return nullptr;
}

}  // namespace

void bindLabelMnemonics(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() || label->textFormat() == Qt::RichText) continue;
        const QString text = label->text();
        if (!mnemonicLabelText(text)) continue;
        if (QWidget* next = mnemonicNextControl(*label))
            label->setBuddy(next);
        else
            label->setText(platform::shownTextOf(text));
    }
}
