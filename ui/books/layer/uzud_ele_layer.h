#pragma once
// The layer book page (template 143): the menu button, the folder list of the whole tree, the
// row list and its scroll bar. The page keeps the scroll bar and the folder list in step with the
// row list (refreshPage); the rows themselves are CEleLayerView's.

#include <QMenu>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/controls/control_notify.h"
#include "ui/books/book_page.h"

namespace JQ {
class FBitmap;
}
class CCustomComboBox;
class CEleLayerView;
class CMenuButton;
class QScrollBar;

class UZudEleLayer : public BookPage, public platform::NotifyReceiver {
  public:
    static constexpr int kTemplateId = 143;
    static constexpr int kMenuButtonId = 1006;
    static constexpr int kScrollBarId = 1010;
    static constexpr int kFolderListId = 1895;
    static constexpr int kLayerMenuId = 536;

    explicit UZudEleLayer(QWidget* parent = nullptr);
    ~UZudEleLayer() override;

    void setDocument(ZudDocImageState* document) override;
    bool refreshIdle(int32_t budget) override;
    // The text-path tools edit the current layer's path and show paths in every view; any other
    // tool hides them.
    void onToolChanged(int32_t toolId) override;
    // Scroll bar range and position, and the folder list refilled from the document's tree.
    void refreshPage();
    // Adds the group's children (last first, each folder followed by its own) to the folder
    // list; answers the list position of the wanted layer, or -1.
    int fillLayerList(JQ::FBitmap* group, const JQ::FBitmap* wanted, int depth);
    // The folder list's text of one layer: depth in three places, the kind digit, the name.
    static QString folderListText(const JQ::FBitmap& layer, int depth);

    // The layer properties command: 1 done, 0 cancelled, 2 not applicable (no current layer, or
    // a replayed block with a value out of range). With a 32-byte block the dialog starts from
    // it, else from the current layer; writeBack stores the confirmed record into the block.
    int32_t editProperties(bool showDialog, bool writeBack, uint8_t* block, int32_t size);

    CEleLayerView& rows() const { return *rows_; }
    QScrollBar& scrollBar() const { return *scrollBar_; }
    CCustomComboBox& folderList() const { return *folderList_; }
    CMenuButton& menuButton() const { return *menuButton_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

    // --- menu 536 and its workers; a worker answers 1 done, 0 cancelled, 2 not applicable ---
    int newBackgroundLayer();
    int newTransparentLayer();
    int newTextLayer();
    int newFolder();
    // kind 0..7 in the menu's order
    int newAdjustmentLayer(int32_t kind);
    int copyLayer();
    int cutLayer();
    int pasteLayer();
    int deleteLayer();
    int deleteHiddenLayers();
    int duplicateLayer();
    int jump(uint32_t command);
    int moveWithinFolder(uint32_t command);
    int moveOutOfFolder();
    int groupVisibleLayers();
    int ungroup();
    int mergeVisibleLayers();
    int mergeDown();
    int mergeFolder();
    int flatten();
    int toggleReferenceLayer();
    int runDocumentCommand(uint32_t command);

    // Runs the command's worker and records its code when it answers 1.
    int runCommand(uint32_t command);
    void recordStep(int32_t code);
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<const uint8_t> block);
    // Menu 536 with its items enabled for what the book shows; the caller owns it. The context
    // menu keeps the reference item's text fixed.
    std::unique_ptr<QMenu> buildMenu(bool contextMenu);
    void popupMenu(QPoint global, bool contextMenu);
    QMenu* openMenu() const { return openMenu_.data(); }
    const JQ::FBitmap* clip() const { return clip_.get(); }

  protected:
    void layoutPage(QSize size) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onScrolled(int position);
    void onFolderChosen(int position);
    // The new layer goes directly above the current row, becomes current, and the page and the
    // caption follow; 2 when it could not be inserted.
    int insertAboveCurrentRow(std::unique_ptr<JQ::FBitmap> layer);
    // After a removal or a structural change: the row becomes current, the page refreshes.
    void settleOn(int32_t row);

    CMenuButton* menuButton_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    CEleLayerView* rows_ = nullptr;
    CCustomComboBox* folderList_ = nullptr;
    bool filling_ = false;               // the page moves the scroll bar itself
    std::unique_ptr<JQ::FBitmap> clip_;  // the last cut or copied layer
    QPointer<QMenu> openMenu_;
};
