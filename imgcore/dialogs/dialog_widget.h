#pragma once
// The Qt side of a library dialog: the widget that carries a W32Dialog's controls and turns
// widget signals and custom events into the dialog's messages.
#include <QComboBox>
#include <QEvent>
#include <QWidget>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/dialogs/win_messages.h"

class W32Dialog;

// A posted or sent user message (WM_USER..WM_USER+1000).
class IMGCORE_API DialogMessageEvent : public QEvent {
  public:
    static QEvent::Type eventType();
    DialogMessageEvent(uint32_t m, WPARAM w, LPARAM l)
        : QEvent(eventType()), message(m), wParam(w), lParam(l) {}
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
};

class DialogWidget : public QWidget {
  public:
    DialogWidget(W32Dialog* owner, QWidget* parent);
    ~DialogWidget() override;

    // Runs the owner's dialog procedure (0 once the owner is gone).
    LRESULT send(uint32_t message, WPARAM wParam, LPARAM lParam);
    void unlink() { owner_ = nullptr; }
    // Connects the id-carrying controls' signals to WM_COMMAND.
    void wireControls();

    static DialogWidget* of(QWidget* w);  // the dialog widget w is or belongs to

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    W32Dialog* owner_;
};

// A drop-down list whose items the dialog paints (WM_DRAWITEM), the closed field included.
class OwnerDrawCombo : public QComboBox {
  public:
    explicit OwnerDrawCombo(QWidget* parent);
    // The item height the dialog procedure gives owner-drawn combos: 10 vertical dialog units,
    // rounded down to an even number.
    int itemHeight() const;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

// A static control the dialog paints (WM_DRAWITEM with ODT_STATIC).
class OwnerDrawStatic : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* e) override;
};
