#pragma once
// The scrap book page (template 851): the menu button over the scrap list and its scroll bar.
// It records the bound document's selected pixels as a named scrap and pastes a scrap back into
// whichever document is bound; each command from the menu that was done is recorded with its code.

#include <cstdint>
#include <memory>
#include <span>

#include "ui/books/rowlist/book_list_page.h"
#include "ui/books/scrap/scrap_book_rules.h"

class CcBookScrapList;
class ZudDocImageState;

class CpBookScrapBox : public BookListPage {
  public:
    static constexpr int kTemplateId = 851;
    static constexpr int kMenuButtonId = 2804;
    static constexpr int kScrollBarId = 2808;
    static constexpr int kScrapMenuId = 639;

    explicit CpBookScrapBox(QWidget* parent = nullptr);
    ~CpBookScrapBox() override;

    void setDocument(ZudDocImageState* document) override;
    ZudDocImageState* document() const { return document_; }
    bool refreshIdle(int32_t budget) override;

    int recordScrap();
    int recallScrap();
    int recallScrapInSelection();
    int deleteScrap();
    int toggleKeep();
    // Runs the command by its code (1 done, 2 not applicable) and records it when done.
    int runCommand(scrapbook::ScrapCommand command);
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<const uint8_t> block);

    scrapbook::ScrapBookState state() const;
    std::unique_ptr<QMenu> buildMenu() override;
    CcBookScrapList& list() const { return *list_; }

  private:
    int run(scrapbook::ScrapCommand command);
    int recall(bool intoSelection);

    CcBookScrapList* list_ = nullptr;
    ZudDocImageState* document_ = nullptr;
};
