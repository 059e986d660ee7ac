#pragma once
// The recorder book page (template 182): the title button with menu 532, the recorder list and
// its scroll bar. The page forwards its commands to the list and replays the book's own steps.

#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ui/books/book_page.h"

class CEleMacroView;
class CMenuButton;
class QScrollBar;

class UZudEleMacro : public BookPage {
  public:
    static constexpr int kTemplateId = 182;
    static constexpr int kMenuButtonId = 1848;
    static constexpr int kScrollBarId = 1850;
    static constexpr int kMenuId = 532;
    static constexpr int32_t kFirstBookCode = 1500;
    static constexpr int32_t kLastCommandCode = 1509;
    static constexpr int32_t kColorToolCode = 1510;
    static constexpr int32_t kToolDetailsCode = 1512;

    explicit UZudEleMacro(QWidget* parent = nullptr);
    ~UZudEleMacro() override;

    void setDocument(ZudDocImageState*) override {}

    CEleMacroView& rows() const { return *rows_; }
    QScrollBar& scrollBar() const { return *scrollBar_; }
    void refreshScrollBar();

    // Menu 532 as the title button (titleMenu) or the right button drops it.
    std::unique_ptr<QMenu> buildMenu(bool titleMenu);
    void popupMenu(QPoint global, bool titleMenu);
    QMenu* openMenu() const { return openMenu_.data(); }
    int runCommand(uint32_t command);

    // 1500-1509 the book's commands, 1510-1512 the recorded tool state; 2 for other codes.
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<uint8_t> block);

    // The command panel's side of 35127-35129: the block to record for the command (none: the
    // items are greyed) and the replay of such a block (answers 1, or 2 when it is refused).
    std::function<std::optional<std::vector<uint8_t>>(uint32_t command)> toolStateBlock;
    std::function<int(int32_t code, std::span<const uint8_t> block)> restoreToolState;

  protected:
    void layoutPage(QSize size) override;

  private:
    CMenuButton* menuButton_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    CEleMacroView* rows_ = nullptr;
    QPointer<QMenu> openMenu_;
    bool filling_ = false;
};
