#pragma once
// A two-state picture button: its bitmap resource holds two button-sized pictures side by side,
// the left one for the normal state and the right one for the pressed or checked state. Done
// with the mouse, it gives the focus back to the document window.

#include <QAbstractButton>
#include <cstdint>

class CcBitmapCheckBox : public QAbstractButton {
  public:
    explicit CcBitmapCheckBox(QWidget* parent = nullptr);

    // The state is kept here rather than in Qt's checkable state: a release toggles it before
    // the click reaches the owner, and only when the release happens over the button.
    bool isChecked() const { return checked_; }
    // Repaints only on a change.
    void setChecked(bool checked);
    int32_t bitmapId() const { return bitmapId_; }
    void setBitmapId(int32_t id);
    bool toggles() const { return toggles_; }
    void setToggles(bool toggles) { toggles_ = toggles; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int32_t bitmapId_ = -1;
    bool checked_ = false;
    bool toggles_ = true;
};
