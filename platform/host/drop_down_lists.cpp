#include "platform/host/drop_down_lists.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>

namespace {

class DropDownListStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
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
