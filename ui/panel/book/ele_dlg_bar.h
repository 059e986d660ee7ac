#pragma once
// The books bar: the main frame's resizable docking bar that holds the book box when the box is
// not inside the command panel. Its child, once set, fills the client area less 4 pixels on every
// side whenever the bar is resized or the child is shown in it.

#include <QDockWidget>

class CEleDlgBar : public QDockWidget {
  public:
    static constexpr int kBarId = 33217;
    static constexpr int kChildInset = 4;

    explicit CEleDlgBar(QWidget* parent = nullptr);

    // Set once at start-up; not owned (the book box outlives every use of it).
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }
    // The client rectangle in the bar's coordinates (below the caption).
    QRect clientRect() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeChild();

    QWidget* child_ = nullptr;
    QWidget* client_ = nullptr;
};
