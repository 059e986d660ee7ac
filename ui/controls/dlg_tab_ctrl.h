#pragma once
// A tab control whose tabs are plain child widgets (pages, never dialogs of their own, so that
// Return and Esc reach the hosting dialog): selecting a tab shows its page, hides the others and
// puts the focus on the page's first control. The pages are siblings of the tab control, placed
// over its display area; they belong to the hosting dialog, which creates and deletes them.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QTabBar;

class FDlgTabCtrl : public QWidget {
  public:
    explicit FDlgTabCtrl(QWidget* parent = nullptr);
    ~FDlgTabCtrl() override;

    // Appends a tab for the page and returns its index; -1 without a hosting parent, without a
    // page, or when the tab cannot be inserted. Only the first tab's page is shown. templateId
    // names the page's dialog; pages are built by their own constructors here.
    int addPage(const QString& title, uint32_t templateId, QWidget* page);
    // Inserts a tab titled with the page's own title at index; false without a hosting parent,
    // without a page, for a page already held, or when the tab cannot be inserted.
    bool insertPage(int index, uint32_t templateId, QWidget* page);
    // Makes the tab current and shows its page; false for an index the control refuses or while
    // no tab is current.
    bool selectPage(int index);
    int indexOfPage(const QWidget* page) const;

    // The user chose another tab: shows its page and hides every other page.
    virtual void onSelChange();
    // The control goes away: drops the tabs and forgets the pages without deleting them.
    virtual void onDestroyTabs();

    QTabBar& tabBar() const { return *tabs_; }
    int currentIndex() const;
    // The page of a tab (the tab's item data); null for an index without a tab.
    QWidget* pageOfTab(int index) const;
    // A tab's item rectangle in this control's coordinates (right and bottom exclusive).
    QRect itemRect(int index) const;
    std::vector<QWidget*> pages() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Makes the page a child of the hosting parent when it is not one yet.
    void adoptPage(QWidget* page);
    // Puts the page over the display area below the tab's item and directly after this control
    // among its siblings.
    void placePage(QWidget* page, int tabIndex);
    // The display area below a tab's item, in the parent's coordinates.
    QRect pageRect(int tabIndex) const;
    // Every page over the display area again, after the control moved or changed size.
    void placePages();
    void layoutTabBar();
    // The focus to the page's first control that takes it, when the hosting window is shown.
    void focusPage(QWidget* page);

    QTabBar* tabs_;
    std::vector<QPointer<QWidget>> pages_;
    bool changingTabs_ = false;  // set while the program itself changes tabs: no selection report
};
