#pragma once
// The frame the path, scrap and open-file pages share: a menu button at the top left, the row
// list below it and a vertical scroll bar at the right. The frame drives the scroll bar from the
// list, drops the book's menu below the button, records a menu command that was done with its
// recorder code, and answers a replayed step that does not apply with the book's message.

#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/books/book_page.h"

class BookRowList;
class CMenuButton;
class QScrollBar;

class BookListPage : public BookPage {
  public:
    struct Frame {
        int templateId = 0;
        int menuButtonId = 0;
        int scrollBarId = 0;
        const char* buttonText = "";
        int buttonWidth = 0;
    };

    BookListPage(QWidget* parent, const Frame& frame);
    ~BookListPage() override;

    // The book's menu as the button drops it, its items greyed by the book's rules.
    virtual std::unique_ptr<QMenu> buildMenu() = 0;
    QMenu* openMenu() const { return openMenu_.data(); }
    QScrollBar& scrollBar() const { return *scrollBar_; }

    // Appends a command item named by its id; a trigger that answers 1 is recorded with the
    // code and gives the focus back.
    QAction* addCommandItem(QMenu& into, uint32_t id, const char* text, bool enabled, int32_t code,
                            std::function<int()> run);
    // Records the step when the recorder is recording.
    static void recordStep(int32_t code);
    // A replayed step that answered 2 shows the book's message; the answer passes through.
    static int answerReplay(int answer);

  protected:
    // Takes the list (a child of this page) and drives the scroll bar from it.
    void attachList(BookRowList* list);
    void layoutPage(QSize size) override;
    void refreshScrollBar();

  private:
    CMenuButton* menuButton_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    BookRowList* rows_ = nullptr;
    bool settingScroll_ = false;
    QPointer<QMenu> openMenu_;
};
