#pragma once
// The zoom box of the main tool bar: an editable combo box whose Return hands the focus to the
// active view; losing the focus is what applies the typed zoom (the tool bar listens for it).

#include <QComboBox>
#include <functional>

class CcZoomComboBox : public QComboBox {
  public:
    explicit CcZoomComboBox(QWidget* parent = nullptr);

    // Called after the box lost the keyboard focus.
    std::function<void()> onKillFocus;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
