#pragma once
// The tone sample page (dialog 840): tone gradients and tone textures kept by the user. A
// chosen sample becomes the panel's tone and the tool is rebuilt.

#include <memory>

#include "tools/params/panel/command_panel.h"
#include "ui/panel/colour/pages/sample_box_base.h"
#include "ui/panel/colour/pages/sample_list_para.h"

class CpToneSampleBox : public SampleBoxBase {
  public:
    static constexpr int kDialogId = 840;
    static constexpr const char* kUserFileName = "ToneSample.dat";
    static constexpr const char* kDefaultFileName = "DefToneSample.dat";

    CpToneSampleBox(JQ::CCommandPanel& model, QWidget* parent);
    CpToneSampleBox(JQ::CCommandPanel& model, SampleFiles files, QWidget* parent);

    CcToneSampleListPara& toneList(int index);
    void clearSelection(JQ::DataToneParaBase& record);
    // The visible grid's selected sample's whole block into the record when its kind is the
    // grid's (2 gradient, 3 texture).
    void applySelected(JQ::DataToneParaBase& record);
    // Appended to the list of the record's kind (2, 3); false for any other kind.
    bool addRecord(std::unique_ptr<JQ::DataToneParaBase> record);

  protected:
    void sampleChosen() override;

  private:
    JQ::CCommandPanel& model_;
};

QWidget* makeToneSamplePage(JQ::CCommandPanel& model, QWidget* parent);
