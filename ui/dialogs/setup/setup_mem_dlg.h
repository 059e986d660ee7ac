#pragma once
// The "ﾒﾓﾘ" page (template 174): undo memory and the two view caches on sliders in 256 KB
// steps up to the installed memory, idle compression with its wait, and the usage bar. Sizes
// are kept in 64 bits: an undo limit past 2 GiB must not wrap.

#include <QImage>
#include <array>

#include "platform/controls/control_notify.h"
#include "ui/dialogs/setup/setup_page.h"

class FCustomSimpleSlider;
class QLabel;
class QLineEdit;

class CSetupMemDlg : public CSetupPage, public platform::NotifyReceiver {
  public:
    static constexpr int32_t kTemplateId = 174;
    enum ControlId : int {
        kUndoSlider = 1900,
        kDisplaySlider = 1901,
        kDrawingSlider = 1902,
        kWaitSlider = 1903,
        kInstalledSwatch = 1905,
        kDisplaySwatch = 1906,
        kUndoSwatch = 1907,
        kUsageBar = 1908,
        kUndoEdit = 1909,
        kDisplayEdit = 1910,
        kDrawingEdit = 1911,
        kClearUndo = 1912,
        kCompress = 1913,
        kWaitLabel = 1914,
        kSecondsLabel = 1915,
        kInstalledLabel = 1916,
        kWaitEdit = 1917,
        kDrawingSwatch = 1918,
    };

    explicit CSetupMemDlg(const CZudRegist& regist, QWidget* parent = nullptr);
    void resetDefaults() override;
    void writeBack(CZudRegist& regist) const override;
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

    int64_t undoKb() const { return undoKb_; }
    int64_t totalKb() const { return totalKb_; }
    // The bar as drawn into a w x h area.
    QImage usageBarImage(int w, int h) const;

  private:
    void showValues();
    void enableWait();
    void redrawBar();
    void paintSwatches();

    int64_t totalKb_ = 0;
    int64_t undoKb_ = 0, displayKb_ = 0, drawingKb_ = 0;
    bool compress_ = true;
    int32_t wait_ = 0;
    std::array<FCustomSimpleSlider*, 4> sliders_{};
    std::array<QLineEdit*, 4> edits_{};
    QLabel* bar_ = nullptr;
};
