#pragma once
// A push button that gives the focus back to the document window after a click.

#include <QPushButton>

class CCmdButton : public QPushButton {
  public:
    explicit CCmdButton(QWidget* parent = nullptr) : QPushButton(parent) {}

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
