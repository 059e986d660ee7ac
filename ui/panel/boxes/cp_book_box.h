#pragma once
// The book box (dialog 834): a tab strip over the eight books. It hands the active document and
// the current tool to its pages, shows the page of the selected tab and drives the idle
// thumbnail refresh of that page only. It lives inside the command panel or in the books bar.

#include <QWidget>
#include <array>
#include <cstdint>

#include "tools/params/panel/command_panel.h"
#include "ui/panel/book/book_box_pages.h"

class CEleTabCtrl;

class CpBookBox : public QWidget, public JQ::CommandPanelBoxes {
  public:
    static constexpr int kBoxId = 834;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 0;
    // Pages lie below the tab strip.
    static constexpr int kPageTop = 21;
    static constexpr int kTabWidth = 30;
    static constexpr int kTabHeight = 16;

    CpBookBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);
    ~CpBookBox() override;

    // The document the pages show (null: none); the channel and recorder books are not told.
    void setDocument(ZudDocImageState* document);
    // While a command still works on the active document (a filter's run after its dialog, a
    // print), every book that would change it is greyed, the recorder book's play included; the
    // open-file book stays, since its commands concern windows and its close asks the document.
    void setActiveDocumentBusy(bool busy);
    bool activeDocumentBusy() const { return activeBusy_; }
    void forgetDocument(ZudDocImageState& document);
    // A document took a new name (a save under another file): the open-file book, whose rows
    // read the names as they are drawn, is drawn again.
    void documentRenamed();
    // The current tab's page refreshes its thumbnails within the budget; its answer, or 0.
    int32_t forwardToCurrentPage(int32_t budget);
    // The layer book follows its document again, the row at the index current (-1: unchanged).
    void refreshLayerBook(int32_t row);
    // The layer book draws every thumbnail to the end (after a file opened).
    void completeLayerThumbnails();
    void bookToolChanged(int32_t toolId) override;

    int currentTab() const;
    void selectTab(int tab);
    CEleTabCtrl& tabs() const { return *tabs_; }
    QWidget* page(int tab) const;
    // How the box drives the page of the tab (for checks of the program's wiring).
    const BookBoxPageHooks& pageHooks(int tab) const { return pages_[size_t(tab)].hooks; }

    // The box of the running program, or null (there is one at a time).
    static CpBookBox* instance();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showTab(int tab);

    [[maybe_unused]] JQ::CCommandPanel& model_;  // the box's panel; no page asks it yet
    CEleTabCtrl* tabs_ = nullptr;
    std::array<BookBoxPage, kBookBoxPageCount> pages_{};
    bool activeBusy_ = false;
};
