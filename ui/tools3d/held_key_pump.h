#pragma once
// The event pump of a preview render: while it lives, key events are held back (a key typed
// during a render must not change the settings under it) and mouse and other events pass;
// when it ends, the held keys are posted again in their order. A modal window opened from the
// pump (a file dialog clicked open during the render) gets its keys.

#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

class HeldKeyPump : public QObject {
  public:
    // owner: the window whose render this is.
    explicit HeldKeyPump(QWidget* owner);
    ~HeldKeyPump() override;
    HeldKeyPump(const HeldKeyPump&) = delete;
    HeldKeyPump& operator=(const HeldKeyPump&) = delete;

    // Lets the waiting events through, keys excepted.
    void pump();
    size_t heldCount() const { return held_.size(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> owner_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};
