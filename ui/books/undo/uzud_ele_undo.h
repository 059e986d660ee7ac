#pragma once
// The undo book page (template 145): snapshots of whole images kept as files in UndoBook/, one
// row each with a keep flag, a thumbnail and a name. The rows are thumbnails in a group of the
// page's own; closing the page keeps the flagged snapshots under their new names and deletes the
// files of the others.

#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

#include "ui/books/book_page.h"
#include "ui/books/rowlist/flag_row_list.h"
#include "ui/books/undo/undo_book_shelf.h"

namespace JQ {
class FBitmap;
class FBitmapRoot;
}  // namespace JQ
class CMenuButton;
class QScrollBar;

// The undo book's row list: the selection book's twin with its own edit place.
class CEleUndoView : public FlagRowList {
  public:
    explicit CEleUndoView(QWidget* parent) : FlagRowList(parent, 1383, {1817, 13, 69, 15}) {}
};

class UZudEleUndo : public BookPage {
  public:
    static constexpr int kTemplateId = 145;
    static constexpr int kMenuButtonId = 1380;
    static constexpr int kListId = 1383;
    static constexpr int kScrollBarId = 1384;
    static constexpr int kRenameEditId = 1817;
    static constexpr int kUndoMenuId = 533;

    static constexpr uint32_t kRecordCommand = 34401;
    static constexpr uint32_t kRecallCommand = 34402;
    static constexpr uint32_t kDeleteCommand = 34403;
    static constexpr uint32_t kFirstCommand = 35120;
    static constexpr uint32_t kUpCommand = 35121;
    static constexpr uint32_t kDownCommand = 35122;
    static constexpr uint32_t kLastCommand = 35123;
    static constexpr uint32_t kKeepCommand = 35176;

    explicit UZudEleUndo(QWidget* parent = nullptr);
    // Keeps or deletes the snapshot files as their flags say.
    ~UZudEleUndo() override;

    void setDocument(ZudDocImageState* document) override;
    bool refreshIdle(int32_t budget) override;
    // The first showing lists the folder's snapshots; later ones only update the scroll bar.
    void fillOnce();
    void refreshScrollBar();

    int record();
    int recall();
    int remove();
    int jumpTo(int32_t row);
    int toggleKeep();
    int runCommand(uint32_t command);
    void recordStep(int32_t code);
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<const uint8_t> block);

    std::unique_ptr<QMenu> buildMenu(bool withTick);
    void popupMenu(QPoint global, bool withTick);
    QMenu* openMenu() const { return openMenu_.data(); }

    CEleUndoView& rows() const { return *rows_; }
    QScrollBar& scrollBar() const { return *scrollBar_; }
    const UndoBookShelf& shelf() const { return shelf_; }

    // Where the snapshots live; tests point it elsewhere.
    std::filesystem::path folder;
    // Opens an image as a new untitled document: the program's own (openSnapshotAsNewDocument)
    // from the start, so every page the program makes can recall; unset: recall is greyed.
    std::function<bool(std::unique_ptr<JQ::FBitmap>)> openAsNewDocument;

  protected:
    void layoutPage(QSize size) override;
    void showEvent(QShowEvent* event) override;

  private:
    // A 128 x 128 thumbnail of the image, named for its row.
    std::unique_ptr<JQ::FBitmap> thumbnailOf(JQ::FBitmap& image, const std::string& name);
    void closeShelf();

    CMenuButton* menuButton_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    CEleUndoView* rows_ = nullptr;
    std::unique_ptr<JQ::FBitmapRoot> thumbnails_;  // null until first shown
    UndoBookShelf shelf_;
    ZudDocImageState* document_ = nullptr;
    bool filling_ = false;
    QPointer<QMenu> openMenu_;
};
