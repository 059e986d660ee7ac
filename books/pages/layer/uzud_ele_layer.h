#pragma once
// The layer book page (template 143): the menu button, the folder list of the whole tree, the
// row list and its scroll bar. The page keeps the scroll bar and the folder list in step with the
// row list (refreshPage); the rows themselves are CEleLayerView's.

#include <QString>
#include <cstdint>

#include "books/pages/book_page.h"
#include "platform/controls/control_notify.h"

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

    void setDocument(ZudDocImageState* document) override;
    bool refreshIdle(int32_t budget) override;
    // Scroll bar range and position, and the folder list refilled from the document's tree.
    void refreshPage();
    // Adds the group's children (last first, each folder followed by its own) to the folder
    // list; answers the list position of the wanted layer, or -1.
    int fillLayerList(JQ::FBitmap* group, const JQ::FBitmap* wanted, int depth);
    // The folder list's text of one layer: depth in three places, the kind digit, the name.
    static QString folderListText(const JQ::FBitmap& layer, int depth);

    CEleLayerView& rows() const { return *rows_; }
    QScrollBar& scrollBar() const { return *scrollBar_; }
    CCustomComboBox& folderList() const { return *folderList_; }
    CMenuButton& menuButton() const { return *menuButton_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void layoutPage(QSize size) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onScrolled(int position);
    void onFolderChosen(int position);

    CMenuButton* menuButton_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    CEleLayerView* rows_ = nullptr;
    CCustomComboBox* folderList_ = nullptr;
    bool filling_ = false;  // the page moves the scroll bar itself
};
