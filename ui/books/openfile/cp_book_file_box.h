#pragma once
// The open-file book page (template 854): the menu button over the list of open documents and
// its scroll bar. Rows come and go as documents are shown in and forgotten by the books; the
// menu restores, maximises, opens another window of or closes the active document's window.

#include <cstdint>
#include <memory>
#include <span>

#include "ui/books/openfile/file_book_rules.h"
#include "ui/books/rowlist/book_list_page.h"

class CcBookFileList;
class ZudDocImageState;

class CpBookFileBox : public BookListPage {
  public:
    static constexpr int kTemplateId = 854;
    static constexpr int kMenuButtonId = 2810;
    static constexpr int kScrollBarId = 2814;
    static constexpr int kFileMenuId = 640;

    explicit CpBookFileBox(QWidget* parent = nullptr);
    ~CpBookFileBox() override;

    // The document shown in the books: listed when new, and its row made current.
    void setDocument(ZudDocImageState* document) override;
    void addDocument(ZudDocImageState& document);
    void removeDocument(ZudDocImageState& document);
    bool refreshIdle(int32_t budget) override;

    int restoreWindow();
    int maximizeWindow();
    int newWindow();
    int closeWindow();
    int runCommand(filebook::FileCommand command);
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<const uint8_t> block);

    std::unique_ptr<QMenu> buildMenu() override;
    CcBookFileList& list() const { return *list_; }

  private:
    int run(filebook::FileCommand command);

    CcBookFileList* list_ = nullptr;
};
