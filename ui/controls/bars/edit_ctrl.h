#pragma once
// The edit field of the palettes and books: Return ends the editing by giving the focus back to
// the document window (whose loss of focus lets the owner take the text); held Return does not
// repeat that.

#include <QLineEdit>

class CcEditCtrl : public QLineEdit {
  public:
    explicit CcEditCtrl(QWidget* parent = nullptr) : QLineEdit(parent) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Return and the keypad's Enter, which the host reports as the same key.
bool isReturnKey(const QKeyEvent& event);
