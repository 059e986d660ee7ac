#pragma once
// The up-down control of the dialog templates: two arrows beside the control laid out just
// before it (its buddy), as the system's auto-buddy up-down sits at the right of its edit.
// Its position is a number in its range; stepping it first takes the buddy's number (what
// the user typed), then writes the new position back as the buddy's text.
#include <QPointer>
#include <QSpinBox>

class QLineEdit;

class UpDownArrows : public QSpinBox {
  public:
    explicit UpDownArrows(QWidget* parent);
    // Puts the arrows at the buddy's right edge, as high as it, and follows its number.
    void attachBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return buddy_.data(); }
    void stepBy(int steps) override;

  private:
    void showInBuddy(int value);
    QPointer<QLineEdit> buddy_;
};
