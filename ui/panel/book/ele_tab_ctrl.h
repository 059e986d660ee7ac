#pragma once
// The book box's tab strip (control 2017): image-only tabs whose tool tips name their books.

#include <QTabBar>

class CEleTabCtrl : public QTabBar {
  public:
    static constexpr int kControlId = 2017;

    explicit CEleTabCtrl(QWidget* parent = nullptr);

    // The tool tip of a tab by its index; an index outside the eight books gets the layer book's.
    static const char* onNeedText(int tab);

    // Every tab gets this size whatever its picture (none: the style's own sizes).
    void setFixedTabSize(QSize size);

  protected:
    bool event(QEvent* event) override;
    void tabInserted(int index) override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

  private:
    QSize fixedTabSize_;
};
