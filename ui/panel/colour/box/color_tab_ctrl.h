#pragma once
// The colour box's tab control: image-only tabs of 31 x 16 at (2 + 31 i, 2), the pages as its
// children below them. Notifications of the pages pass on to the box.

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/controls/control_notify.h"

class ColorTabCtrl : public QWidget, public platform::NotifyReceiver {
  public:
    static constexpr int kControlId = 2007;
    static constexpr int kTabWidth = 31, kTabHeight = 16;

    ColorTabCtrl(QWidget* parent, platform::NotifyReceiver& box);

    // Deletes every tab and inserts one per image index.
    void fillTabs(const std::vector<int>& images);
    int count() const { return int(images_.size()); }
    int currentIndex() const { return current_; }
    // Selects without reporting, as the program's own selection does.
    void setCurrentIndex(int index);
    QRect itemRect(int index) const;
    // A user's choice reaches this (the box reads currentIndex()).
    void setSelectionHandler(std::function<void()> handler) { selChanged_ = std::move(handler); }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        box_.onNotify(id, hdr);
    }

    // Image i (21 x 13) of the tab image list, drawn here.
    static QImage tabImage(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    platform::NotifyReceiver& box_;
    std::vector<int> images_;
    int current_ = -1;
    std::function<void()> selChanged_;
};
