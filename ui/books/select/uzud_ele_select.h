#pragma once
// The selection book page (template 146): the selection masks the document keeps in its "Select"
// group, one row each with a flag, a thumbnail and a name; stored from and recalled into the
// active selection through the painting engine. The current row is remembered per document.

#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <span>

#include "ui/books/book_page.h"
#include "ui/books/rowlist/flag_row_list.h"

class CMenuButton;
class QScrollBar;
class ZudDocImageState;

// The selection book's row list: the rows are the document's "Select" children.
class CEleSelectView : public FlagRowList {
  public:
    explicit CEleSelectView(QWidget* parent) : FlagRowList(parent, 1393, {1816, 12, 66, 16}) {}
    // Shows the document's selection group with its remembered current row.
    void setDocument(ZudDocImageState* document);
    ZudDocImageState* document() const { return document_; }

  private:
    ZudDocImageState* document_ = nullptr;
};

class UZudEleSelect : public BookPage {
  public:
    static constexpr int kTemplateId = 146;
    static constexpr int kMenuButtonId = 1390;
    static constexpr int kScrollBarId = 1394;
    static constexpr int kSelectMenuId = 534;

    static constexpr uint32_t kStoreCommand = 34301;
    static constexpr uint32_t kRecallCommand = 34302;
    static constexpr uint32_t kDeleteCommand = 34303;
    static constexpr uint32_t kFirstCommand = 35112;
    static constexpr uint32_t kUpCommand = 35113;
    static constexpr uint32_t kDownCommand = 35114;
    static constexpr uint32_t kLastCommand = 35115;
    static constexpr uint32_t kFlagCommand = 35175;

    explicit UZudEleSelect(QWidget* parent = nullptr);

    void setDocument(ZudDocImageState* document) override;
    bool refreshIdle(int32_t budget) override;
    void refreshScrollBar();

    int store();
    int recall();
    int remove();
    int runCommand(uint32_t command);
    void recordStep(int32_t code);
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<const uint8_t> block);

    std::unique_ptr<QMenu> buildMenu(bool withTick);
    void popupMenu(QPoint global, bool withTick);

    CEleSelectView& rows() const { return *rows_; }
    QScrollBar& scrollBar() const { return *scrollBar_; }

  protected:
    void layoutPage(QSize size) override;

  private:
    CMenuButton* menuButton_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    CEleSelectView* rows_ = nullptr;
    bool filling_ = false;
    QPointer<QMenu> openMenu_;
};
