#pragma once
// The channel and display-mask book page (template 144): the menu button, the row list and its
// scroll bar, the workers of menu 535 and the page's clip, a copy of the last cut or copied
// channel that outlives documents and layers.

#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/bitmap/node/fbitmap.h"
#include "ui/books/book_page.h"

class CEleChannelView;
class CMenuButton;
class QScrollBar;

class UZudEleChannel : public BookPage {
  public:
    static constexpr int kTemplateId = 144;
    static constexpr int kMenuButtonId = 1370;
    static constexpr int kScrollBarId = 1374;
    static constexpr int kChannelMenuId = 535;

    // Menu commands and the macro codes they record.
    static constexpr uint32_t kNewMaskCommand = 34201;
    static constexpr uint32_t kCutCommand = 34202;
    static constexpr uint32_t kCopyCommand = 34203;
    static constexpr uint32_t kPasteCommand = 34204;
    static constexpr uint32_t kDeleteCommand = 34205;
    static constexpr uint32_t kUpCommand = 35107;
    static constexpr uint32_t kDownCommand = 35108;
    static constexpr uint32_t kShowCommand = 35110;
    static constexpr int32_t kFirstCode = 1200;
    static constexpr int32_t kLastCode = 1207;

    // The deletion question's answers.
    enum class ApplyAnswer { yes, no, cancel };

    explicit UZudEleChannel(QWidget* parent = nullptr);
    ~UZudEleChannel() override;

    void setDocument(ZudDocImageState* document) override;
    bool refreshIdle(int32_t budget) override;
    void refreshPage();

    // Workers answer 1 done, 0 cancelled, 2 not applicable.
    int newDisplayMask();
    int cutMask();
    int copyChannel();
    int pasteMask();
    int deleteMask();
    int jump(int32_t delta);
    int toggleShown();

    // Runs the command's worker and records its code when it answers 1.
    int runCommand(uint32_t command);
    void recordStep(int32_t code);
    int replay(int32_t code, bool showDialog, bool writeBack, std::span<const uint8_t> block);

    // Menu 535 with its items enabled for what the book shows; the caller owns it.
    std::unique_ptr<QMenu> buildMenu();
    void popupMenu(QPoint global);
    QMenu* openMenu() const { return openMenu_.data(); }

    CEleChannelView& rows() const { return *rows_; }
    QScrollBar& scrollBar() const { return *scrollBar_; }
    CMenuButton& menuButton() const { return *menuButton_; }
    const JQ::FBitmap* clip() const { return clip_.get(); }

    // The question before a deletion; unset asks with a message box.
    std::function<ApplyAnswer()> askApplyMask;

  protected:
    void layoutPage(QSize size) override;

  private:
    void onScrolled(int position);
    // A copy of the bitmap with its colour value, pixels, opacity plane and offset.
    static std::unique_ptr<JQ::FBitmap> copyOfChannel(JQ::FBitmap& source);
    ApplyAnswer ask();
    void applyMaskToTransparency(JQ::FBitmap& layer, JQ::FBitmap* mask);

    CMenuButton* menuButton_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    CEleChannelView* rows_ = nullptr;
    std::unique_ptr<JQ::FBitmap> clip_;
    bool filling_ = false;  // the page moves the scroll bar itself
    QPointer<QMenu> openMenu_;
};
