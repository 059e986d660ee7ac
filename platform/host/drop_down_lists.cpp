#include "platform/host/drop_down_lists.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>

namespace {

class DropDownListStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // A check box or radio button takes a click anywhere in its rectangle, as the desktop's
    // buttons do, not only on its box and text.
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (option && (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect))
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

}  // namespace

void installDropDownLists(QApplication& application) {
    // A second start-up in the same process keeps the style its widgets already use.
    if (dropDownListsInstalled()) return;
    // The proxy wraps a fresh copy of the platform's default style; the application owns it.
    application.setStyle(new DropDownListStyle);
}

bool dropDownListsInstalled() {
    return dynamic_cast<DropDownListStyle*>(QApplication::style()) != nullptr;
}
