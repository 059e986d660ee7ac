#pragma once
// The gradient page (dialog 838): the drawing colour's two colours as a gradient with its
// direction, colour space, middle, shape, distortion and repeat count.

#include "tools/params/data_color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/colour/pages/gradient_page_base.h"

class CpColorSampleBox;

class CpColorGradationBox : public GradientPageBase {
  public:
    static constexpr int kDialogId = 838;

    CpColorGradationBox(JQ::CCommandPanel& model, QWidget* parent);

    // The record's colours and gradient into the page, then the preview.
    void loadFromRecord(JQ::DataColorParaBase* record);
    // The record becomes a gradient of the page's settings, colour A first; its source rebuilt.
    bool applyTo(JQ::DataColorParaBase* record);
    // Where the add button puts new samples; the button is greyed without one.
    void setSampleBox(CpColorSampleBox* samples);

    QComboBox& colorSpaceCombo() { return *colorSpace_; }

  protected:
    void applyToPanel() override;
    void addSample() override;
    int32_t colorSpace() const override;

  private:
    JQ::CCommandPanel& model_;
    QComboBox* colorSpace_;
    CpColorSampleBox* samples_ = nullptr;
};

QWidget* makeColorGradationPage(JQ::CCommandPanel& model, QWidget* parent);
