#pragma once
// A box that shows the name of a blend mode as a picture: a white 79 x 14 box with a sunken edge
// and the mode's row of the name strip at (3, 2). A row outside the strip leaves the box empty.

#include <QAbstractButton>
#include <cstdint>

class CRopButton : public QAbstractButton {
  public:
    explicit CRopButton(QWidget* parent = nullptr);

    // The blend mode's index in menu order (0 to 15); the owner writes it and repaints.
    int32_t rowIndex = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
