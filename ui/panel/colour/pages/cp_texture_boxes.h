#pragma once
// The colour texture page (dialog 839) and the tone texture page (dialog 842): the chosen image
// becomes the texture of the drawing colour or of the tone.

#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/colour/pages/texture_box_base.h"

class CpColorSampleBox;
class CpToneSampleBox;

class CpColorTextureBox : public TextureBoxBase {
  public:
    static constexpr int kDialogId = 839;

    CpColorTextureBox(JQ::CCommandPanel& model, QWidget* parent);
    CpColorTextureBox(JQ::CCommandPanel& model, DialogDataList* store, QWidget* parent);

    // The record becomes a texture: a full copy of the page's image at the magnification's
    // scale, or no texture source without one. Its source is not rebuilt.
    bool applyTexture(JQ::DataColorParaBase* record);
    // The record's texture image (a copy) into the page; the magnification stays.
    void showRecord(JQ::DataColorParaBase* record);
    void setSampleBox(CpColorSampleBox* samples);

  protected:
    void applyToPanel() override;
    void addSample() override;

  private:
    JQ::CCommandPanel& model_;
    CpColorSampleBox* samples_ = nullptr;
};

class CpToneTextureBox : public TextureBoxBase {
  public:
    static constexpr int kDialogId = 842;

    CpToneTextureBox(JQ::CCommandPanel& model, QWidget* parent);
    CpToneTextureBox(JQ::CCommandPanel& model, DialogDataList* store, QWidget* parent);

    // The tone keeps its own stored scale: the magnification does not reach it.
    bool applyTexture(JQ::DataToneParaBase* record);
    void showRecord(JQ::DataToneParaBase* record);
    void setSampleBox(CpToneSampleBox* samples);

  protected:
    void applyToPanel() override;
    void addSample() override;

  private:
    JQ::CCommandPanel& model_;
    CpToneSampleBox* samples_ = nullptr;
};

QWidget* makeColorTexturePage(JQ::CCommandPanel& model, QWidget* parent);
QWidget* makeToneTexturePage(JQ::CCommandPanel& model, QWidget* parent);
