#pragma once
// The tone gradation page (dialog 841): the tone as a gradient between two grey levels chosen
// with a two-handle slider over a grey ramp, with direction, middle, shape, distortion and
// repeat count.

#include "tools/params/data_tone_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/controls/slider_custom_color.h"
#include "ui/panel/colour/pages/gradient_page_base.h"

class CpToneSampleBox;

class CpToneGradationBox : public GradientPageBase {
  public:
    static constexpr int kDialogId = 841;
    static constexpr int kLevelSliderId = 2422;

    CpToneGradationBox(JQ::CCommandPanel& model, QWidget* parent);

    // The record's levels and gradient into the page; the slider's handles follow the levels.
    void showRecord(JQ::DataToneParaBase* record);
    // The record becomes a tone gradient of the page's settings, level A first.
    bool applyGradation(JQ::DataToneParaBase* record);
    void setSampleBox(CpToneSampleBox* samples);

    FCustomColorSlider& levelSlider() { return *slider_; }
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void applyToPanel() override;
    void addSample() override;

  private:
    // The slider's track: 255 grey bands from grey 254 at the right to black at the left.
    void paintRamp(QPainter& painter, const QRect& track);

    JQ::CCommandPanel& model_;
    FCustomColorSlider* slider_;
    CpToneSampleBox* samples_ = nullptr;
};

QWidget* makeToneGradationPage(JQ::CCommandPanel& model, QWidget* parent);
