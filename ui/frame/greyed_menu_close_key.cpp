/*
 * Gives the frame a second action for the close command and keeps its enabled state opposite to
 * the menu bar's through an event filter on the bar.
 */
#include "ui/frame/greyed_menu_close_key.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>

#include "platform/docview/mdi_frame_wnd.h"

namespace {

// Follows the menu bar's greying: the frame's own close key is live exactly while it is grey.
class GreyedMenuCloseKey : public QObject {
  public:
    GreyedMenuCloseKey(QMenuBar& bar, QAction& key) : QObject(&bar), bar_(bar), key_(key) {
        bar.installEventFilter(this);
        // A bar that is already grey sends no further EnabledChange, so the first state is set by
        // hand.
        follow();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &bar_ && event->type() == QEvent::EnabledChange) follow();
        return false;
    }

  private:
    void follow() { key_.setEnabled(!bar_.isEnabled()); }
    QMenuBar& bar_;
    QAction& key_;
};

}  // namespace

void keepCloseKeyWhileMenusGrey(CMDIFrameWnd& frame, uint32_t closeCommand, const char* key) {
    QAction* action = frame.makeCommandAction(&frame, closeCommand, QString(), key);
    frame.addAction(action);
    // The bar is the filter's QObject parent and deletes it.
    new GreyedMenuCloseKey(*frame.menuBar(), *action);
}
