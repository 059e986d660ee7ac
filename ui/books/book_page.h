#pragma once
// A page of the book box: a window laid out in pixels that follows the active document, brings
// its thumbnails up to date while the program is idle, hears of tool changes, shows its controls'
// tool tips by control id, answers context help and gives the keyboard focus back.

#include <QWidget>
#include <cstdint>

class ZudDocImageState;

class BookPage : public QWidget {
  public:
    // Idle refresh budget from the book box, in milliseconds of thumbnail rendering.
    static constexpr int32_t kIdleBudgetMs = 5;
    // The budget after a file opened: a thumbnail is finished in one call.
    static constexpr int32_t kOpenBudgetMs = 99;

    BookPage(QWidget* parent, int templateId);

    int templateId() const { return templateId_; }

    virtual void setDocument(ZudDocImageState* document) = 0;
    // Brings thumbnails up to date within the budget; true when something was drawn.
    virtual bool refreshIdle(int32_t /*budget*/) { return false; }
    // The command panel made another tool current.
    virtual void onToolChanged(int32_t /*toolId*/) {}

    // 0x10000 + the id of the control at the point (page coordinates), else 0x20000 + template.
    uint32_t helpIdAt(QPoint point) const;
    // Gives every control with a known id its tool tip (id 0 gets none).
    void applyToolTips();
    // The keyboard focus goes back to the main frame.
    static void giveFocusBack();

  protected:
    // Lays the controls out for the page's new size.
    virtual void layoutPage(QSize size) = 0;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int templateId_;
};
