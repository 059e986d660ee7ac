#pragma once
// The pointer over a menu's greyed items: the style highlights only enabled items, whose prompts
// come with the menu's hovered signal, so without this a greyed item under the pointer would
// leave the prompt of the item before it in pane 0. A greyed item shows its own prompt, as every
// item does; a separator or the menu's margin shows none.

#include <functional>

#include <QObject>

class QAction;
class QMenu;

class MenuPromptTracker : public QObject {
  public:
    // show is given the item under the pointer, or null for none.
    MenuPromptTracker(QObject* parent, std::function<void(const QAction*)> show);
    void watch(QMenu& menu);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const QAction*)> show_;
};
