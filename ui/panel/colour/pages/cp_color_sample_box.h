#pragma once
// The colour sample page (dialog 835): solid colours, gradients and textures kept by the user.
// A chosen sample becomes the panel's drawing colour and the tool is rebuilt.

#include <memory>

#include "tools/params/panel/command_panel.h"
#include "ui/panel/colour/pages/sample_box_base.h"
#include "ui/panel/colour/pages/sample_list_para.h"

class CpColorSampleBox : public SampleBoxBase {
  public:
    static constexpr int kDialogId = 835;
    static constexpr const char* kUserFileName = "ColorSample.dat";
    static constexpr const char* kDefaultFileName = "DefColorSample.dat";

    CpColorSampleBox(JQ::CCommandPanel& model, QWidget* parent);
    // Files and asker chosen by the caller (tests, the colour-choice dialog).
    CpColorSampleBox(JQ::CCommandPanel& model, SampleFiles files, QWidget* parent);

    // The colour-choice dialog's copy shows no tab buttons.
    void setHideTabs(bool hide);
    bool hideTabs() const { return hideTabs_; }

    CcColorSampleListPara& colorList(int index);
    // No selection in any grid; the record's sources rebuilt.
    void clearSelection(JQ::DataColorParaBase& record);
    // The visible grid's selected sample into the record when its kind is the grid's: a solid
    // colour changes only the kind and colour 1, a gradient or texture the whole block.
    void applySelected(JQ::DataColorParaBase& record);
    // Appended to the list of the record's kind (1, 2, 3); false for any other kind.
    bool addRecord(std::unique_ptr<JQ::DataColorParaBase> record);

  protected:
    void sampleChosen() override;
    int edgeHeight() const override { return currentTab() == 0 ? 106 : 107; }

  private:
    JQ::CCommandPanel& model_;
    bool hideTabs_ = false;
};

// The colour box's page maker for its registry.
QWidget* makeColorSamplePage(JQ::CCommandPanel& model, QWidget* parent);
