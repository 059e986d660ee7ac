#pragma once
// The main frame's status bar: pane 0 for command prompts (width 0 except while a menu is open)
// and the four readout panes 380 to 383; pane 1 doubles as the progress bar.

#include <array>
#include <cstdint>

#include <QLabel>
#include <QStatusBar>

#include "ui/frame/status_readouts.h"

inline constexpr uint32_t kReadoutPaneFirst = 380;

// A readout pane; while a progress is shown it paints the bar instead of its text.
class StatusPane : public QLabel {
  public:
    explicit StatusPane(QWidget* parent) : QLabel(parent) {}
    // total > 0: shows done of total; total 0: back to the text; total < 0: unchanged.
    void setProgress(int32_t total, int32_t done);
    bool showsProgress() const { return total_ > 0; }
    // The bar's parts as last painted, for the pane's inner width.
    ProgressBarParts progressParts() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int32_t total_ = 0;
    int32_t done_ = 0;
};

class FrameStatusBar : public QStatusBar {
  public:
    explicit FrameStatusBar(QWidget* parent);

    StatusPane& pane(int index) { return *panes_[index - 1]; }  // 1 to 4
    // The texts the readouts wrote (CP932, at most 127 bytes each).
    PaneText& paneText(int index) { return texts_[index - 1]; }
    int32_t defaultPaneWidth() const { return defaultWidth_; }
    // Shows pane i's text buffer with width w.
    void showPane(int index, int32_t width);
    // Pane 0 takes the whole bar while a menu is open (the readout panes step aside).
    void stretchPaneZero(bool stretched);
    bool paneZeroStretched() const { return stretched_; }

  private:
    std::array<StatusPane*, 4> panes_{};
    std::array<PaneText, 4> texts_{};
    int32_t defaultWidth_ = 0;
    bool stretched_ = false;
};
