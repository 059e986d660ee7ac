#pragma once
// The path book page (template 849): the menu button over the path list and its scroll bar. Its
// commands create, cut, copy, paste, delete, duplicate and step through the document's paths;
// each that changes the list pushes an undo record and each from the menu is recorded with its
// code. The page owns one copied path (the clipboard), kept across documents.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "ui/books/path/path_book_rules.h"
#include "ui/books/rowlist/book_list_page.h"

namespace JQ::FStroke {
class Basis;
}
class CcBookPathList;
class UZudUndoBase;

class CpBookPathBox : public BookListPage {
  public:
    static constexpr int kTemplateId = 849;
    static constexpr int kMenuButtonId = 2843;
    static constexpr int kScrollBarId = 2845;
    static constexpr int kPathMenuId = 638;
    // The menu's commands in the order of pathbook::PathCommand.
    static constexpr uint32_t kFirstCommandId = 35060;

    explicit CpBookPathBox(QWidget* parent = nullptr);
    ~CpBookPathBox() override;

    void setDocument(ZudDocImageState* document) override;
    bool refreshIdle(int32_t budget) override;
    void onToolChanged(int32_t toolId) override;

    int newPathLayer();
    int cutPath();
    int copyPath();
    int pastePath();
    int deletePath();
    int duplicatePath();
    // Runs the command (1 done, 2 not applicable) and records it when done.
    int runCommand(pathbook::PathCommand command);
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<const uint8_t> block);

    // The command's id in menu 638 (the jump items skip 35066, their popup).
    static uint32_t commandId(pathbook::PathCommand command);
    pathbook::PathBookState state() const;
    std::unique_ptr<QMenu> buildMenu() override;

    CcBookPathList& list() const { return *list_; }
    const JQ::FStroke::Basis* clipboard() const { return clipboard_.get(); }

  private:
    int run(pathbook::PathCommand command);
    // With editPath the engine edits the book's current path; the views' path overlays follow
    // the tool.
    void showPathTools(bool editPath, int32_t toolId);
    void pushUndo(std::unique_ptr<UZudUndoBase> record);

    CcBookPathList* list_ = nullptr;
    std::unique_ptr<JQ::FStroke::Basis> clipboard_;
    // Each document's current and top rows, kept while the page lives.
    std::unordered_map<const ZudDocImageState*, std::pair<int32_t, int32_t>> rowsOf_;
};
