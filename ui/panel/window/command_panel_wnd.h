#pragma once
// The command panel's window: a frameless tool window beside the main frame, 240 pixels wide,
// holding the model of every tool and the five boxes stacked under a caption band with four
// caption buttons. It keeps its place, height, docking and current tool in dialog-data block
// 858, can dock at a screen edge and then slides away until the pointer comes back, and tells
// every box what the model tells it.

#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

#include "platform/controls/control_clock.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/window/panel_layout.h"
#include "ui/panel/window/panel_state.h"

class DialogDataList;
class PenSampleDialogs;
class QPushButton;

class CCommandPanelWnd : public QWidget, public JQ::CommandPanelBoxes {
  public:
    static constexpr int kDockTimerId = 5;
    static constexpr int kDockTimerMs = 1000;
    static constexpr int kSlideStepMs = 10;

    // The model's engine and preferences are not owned and must outlive the window. The state
    // comes from store's block 858 (null: the defaults, and nothing is stored at the end).
    CCommandPanelWnd(JQ::CommandPanelEngine& engine, const JQ::CommandPanelPreferences& preferences,
                     DialogDataList* store);
    // Stores the state in block 858 and saves the pen presets to the Env folder.
    ~CCommandPanelWnd() override;

    JQ::CCommandPanel& model() { return *model_; }

    // Where the book box goes when it leaves the panel, and how the application learns whether
    // the books bar is in use. Set before createBoxes.
    void setBooksBar(QWidget* booksBar, std::function<void(bool)> booksBarUsed);
    bool hasBooksBar() const { return booksBar_ != nullptr && bool(booksBarUsed_); }
    // Whether the book box starts in the books bar (the preference "toolBox5"); before createBoxes.
    void setBooksInBar(bool inBar) { order_[4] = inBar ? kBooksInBar : 4; }
    // The folder PenBrush.dat is saved to at the end (empty: not saved).
    void setPresetFolder(std::filesystem::path folder) { presetFolder_ = std::move(folder); }

    // Makes the window (owned by parent), the five boxes and the caption buttons, and places
    // the window where it was. False when a part cannot be made.
    bool createBoxes(QWidget* parent);
    // Makes the stored tool current.
    void selectSavedTool();
    // Stacks the boxes in the order of the box ids; false (nothing changed) for a list the
    // order cannot come from.
    bool applyBoxOrder(std::span<const int32_t> boxIds);
    // Docks at the left or right screen edge, or undocks (ignored while the panel slides away).
    void setDocked(bool dock, bool left);
    // The activate-application message: the caption band follows at once.
    void setApplicationActive(bool active);
    // The two caption strips, active and inactive, made once; false when they cannot be.
    bool buildCaptionStrips();
    // Whether the caption band draws the strips: a Windows family's setting, never here.
    static bool gradientCaptionsEnabled() { return false; }

    const CommandPanelState& state() const { return state_; }
    const PanelBoxOrder& boxOrder() const { return order_; }
    // Box by index (0 tool, 1 option, 2 pen, 3 colour, 4 book).
    QWidget* box(int index) const;
    QPushButton* captionButton(int32_t id) const;
    bool isDocked() const { return state_.docked; }
    bool isSliding() const { return sliding_; }
    bool dockTimerRunning() const { return dockTimer_.isActive(); }
    const QImage& captionStrip(bool active) const { return strips_[active ? 0 : 1]; }
    // Where the pointer is, in screen pixels (tests put it where they like).
    void setCursorSource(std::function<QPoint()> source) { cursor_ = std::move(source); }
    // The screen area docking and sliding work in (tests give a fixed one).
    void setDesktopSource(std::function<QRect()> source) { desktop_ = std::move(source); }

    // What the model tells its boxes goes to all five.
    void reflectTool(int32_t toolId) override;
    void showTool(JQ::DataCmdParaBase* record) override;
    void penToolChanged(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) override;
    void setColorRecords(JQ::DataColorParaBase* colour, JQ::DataToneParaBase* tone) override;
    void bookToolChanged(int32_t toolId) override;
    void resetToolBox() override;
    void refreshColorBox() override;
    void setBitDepth(int32_t bits) override;
    void setCmykDisplay(bool cmyk) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    template <typename Call>
    void forEachBox(Call call);
    void onCaptionCommand(int32_t id);
    void dockTick();
    void slideTick();
    // The end of a slide: only the strip of 3 pixels at the edge stays; expand undoes it.
    void collapseToStrip(int32_t panelX);
    void expand();
    // A docked panel comes fully back into view while the application is active.
    void reappear();
    void storeState();
    QRect desktop() const;
    bool booksInside() const { return order_[4] == 4; }

    JQ::CommandPanelEngine& engine_;
    // The pen sample file dialogs the model asks through.
    std::unique_ptr<PenSampleDialogs> sampleDialogs_;
    std::unique_ptr<JQ::CCommandPanel> model_;
    DialogDataList* store_;
    CommandPanelState state_;
    // No stored state was found: the panel takes its first place, clear of the status bar.
    bool firstPlace_ = true;
    PanelBoxOrder order_ = kDefaultPanelBoxOrder;
    std::array<QWidget*, 5> boxes_{};
    std::array<JQ::CommandPanelBoxes*, 5> boxSeams_{};
    std::array<QPushButton*, 4> captionButtons_{};
    std::array<QImage, 2> strips_;
    QWidget* booksBar_ = nullptr;
    std::function<void(bool)> booksBarUsed_;
    std::filesystem::path presetFolder_;
    std::function<QPoint()> cursor_;
    std::function<QRect()> desktop_;
    bool applicationActive_ = true;
    bool sliding_ = false;
    // Slid away: the window is the 3-pixel strip itself, since window managers keep a tenth of
    // a window on the screen; its place as the panel's is collapsedX_.
    bool collapsed_ = false;
    int32_t collapsedX_ = 0;
    int64_t slideTick_ = 0;
    platform::ControlTimer dockTimer_;
    platform::ControlTimer slideTimer_;
    // Own tracking of a drag or a bottom-edge resize where the platform cannot do it; pending
    // from the press until the pointer has moved far enough to make it a drag.
    enum class Track { none, move, resize } track_ = Track::none;
    Track pending_ = Track::none;
    QPoint trackFrom_;
    QRect trackStart_;
};
