#pragma once
// The fractal tool's dialog (template 282, "ﾌﾗｸﾀﾙ"): the parameters on the right and a square
// preview rendered progressively on the control clock (timer 1000, every 250 ms, slices of at
// most 175 ms) in blocks of 8, 4, 2 and 1 pixels. A click zooms in about the pointer (Shift:
// further), a right click zooms out, a drag pans and reuses the counts a complete preview
// already has. "完了" leaves the record for renderFinal, which the opener calls.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "platform/controls/control_clock.h"
#include "platform/controls/control_notify.h"
#include "tools/params/files/param_file.h"
#include "tools/params/fractal/fractal_render.h"
#include "ui/filter_dialogs/base/filter_slider_gesture.h"
#include "ui/filter_dialogs/fractal/fractal_record.h"

namespace JQ::Pinsel {
class Engine;
}

class FilterFractalDlg : public QDialog, public platform::NotifyReceiver {
  public:
    static constexpr int32_t kTemplate = 282;
    static constexpr int kSquareId = 3354;
    static constexpr int kKindId = 3355;
    static constexpr int kIterationsId = 3356;
    static constexpr int kColoringId = 3357;
    static constexpr int kConstReId = 3359;
    static constexpr int kConstImId = 3360;
    static constexpr int kShowDocumentId = 3365;
    static constexpr int kStepSliderId = 3366;
    static constexpr int kStepEditId = 3367;
    static constexpr int kFileId = 3364;
    static constexpr int kResetId = 3010;
    static constexpr int kRenderTimerMs = 250;
    static constexpr int kSliceMs = 175;
    // Where the preview's corner lies in the control 3354.
    static constexpr int kSquareInset = 2;

    explicit FilterFractalDlg(QWidget* parent = nullptr);

    // Before showing: the document's size (1 x 1 without one).
    void setDocumentSize(int32_t width, int32_t height);
    // The engine that shows the final render's progress (none: no progress shown).
    void setEngine(JQ::Pinsel::Engine* engine) { engine_ = engine; }
    // The two drawing colours; hueOffset becomes color1's hue.
    void setColorPair(const JQ::FractalColor16& color1, const JQ::FractalColor16& color2);
    // 1 after "完了", 2 after Cancel.
    int runDialog();

    // The colour of a point of the preview square (16 bits).
    std::array<uint16_t, 3> colorOfPoint(int32_t x, int32_t y, int32_t count) const;
    // The final picture for the document: a max(w, h) square of the record's fractal, centred.
    // It holds the user-interface thread: the engine's progress advances a step per row and the
    // wait cursor shows until it is done.
    JQ::FractalPicture renderFinal() const;

    int side() const { return side_; }
    int blockSize() const { return params_.blockSize; }
    bool complete() const { return complete_; }
    bool renderRunning() const { return timer_.isActive(); }
    bool reuse() const { return reuse_; }
    // The preview as shown (side x side).
    const QImage& preview() const { return preview_; }
    // The width of the progress bar as last drawn (0 when cleared).
    int progressWidth() const { return progress_; }

    // A preset file's contents as a load hands them over: false, nothing changed, for another
    // description (ignored) or sets the dialog cannot hold (`refused` set).
    bool applyPresetFile(const ParamFileData& file, bool& refused);

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onInitDialog();
    void wireControls();
    void refreshControls();
    void enableConstant();
    void renderIfChanged();
    void recolorIfChanged();
    void restartPass(int block);
    bool renderRows();
    void onTimer();
    void recolorFromCounts();
    void copyRows(int from, int to);
    void showSquare();
    void zoomAt(double factor, QPoint centre);
    void clearProgress();
    void parameterChanged();
    void onEdit(int id);
    void onPresetButton();
    bool squareMouse(QEvent* event);

    int32_t docW_ = 1, docH_ = 1;
    JQ::Pinsel::Engine* engine_ = nullptr;  // not owned
    JQ::FractalColors colours_;
    int side_ = 100;
    JQ::FractalParams params_;
    int renderRow_ = 0;
    bool complete_ = false;
    platform::ControlTimer timer_;
    QImage image_;    // what the passes render
    QImage preview_;  // what the square shows
    std::vector<int32_t> counts_;
    std::vector<int32_t> reused_;
    int dragState_ = 0;  // 0 none, 1 pressed in the square, 2 dragging
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint press_, current_;
    QPoint pan_;
    bool reuse_ = false;
    int progress_ = 0;
    int syncing_ = 0;
    FilterSliderGesture sliderGesture_;
    bool refreshing_ = false;
    bool placed_ = false;
};
