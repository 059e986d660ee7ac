#pragma once
// The colour box's tab control: the palettes' tab control with image-only tabs of 31 x 16, the
// eight pages as its children below them. Notifications of the pages pass on to the box.
//
// Qt's tab bar lays its first tab at its own left and top edge, where the native control keeps a
// 2-pixel margin; the box therefore places this control 2 pixels right of and below the native
// control's rectangle, so that tabs and pages land on the same screen pixels.

#include <QImage>
#include <functional>
#include <vector>

#include "platform/controls/control_notify.h"
#include "ui/controls/bars/color_tab_ctrl.h"

class ColorBoxTabs : public CcColorTabCtrl, public platform::NotifyReceiver {
  public:
    static constexpr int kControlId = 2007;
    static constexpr int kTabWidth = 31, kTabHeight = 16;
    static constexpr int kImageWidth = 21, kImageHeight = 13;
    // The native control's margin before the first tab and above the tabs.
    static constexpr int kTabMargin = 2;
    // Where the pages lie, in this control's coordinates.
    static constexpr int kPageLeft = 0, kPageTop = 21 - kTabMargin;

    ColorBoxTabs(QWidget* parent, platform::NotifyReceiver& box);

    // Deletes every tab and inserts one per image index, without reporting a selection.
    void fillTabs(const std::vector<int>& images);
    // Selects without reporting, as the program's own selection does.
    void selectTab(int index);
    // A user's choice reaches this (the box reads currentIndex()).
    void setSelectionHandler(std::function<void()> handler) { selChanged_ = std::move(handler); }
    bool hasSelectionHandler() const { return bool(selChanged_); }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        box_.onNotify(id, hdr);
    }

    // Image i (21 x 13) of the tab image list, drawn here.
    static QImage tabImage(int index);

  protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

  private:
    platform::NotifyReceiver& box_;
    bool filling_ = false;
    std::function<void()> selChanged_;
};
