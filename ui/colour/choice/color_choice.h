#pragma once
// "ｶﾗｰ選択" (template 618): the modal dialog in which the text, 3D and filter dialogs let the
// user choose one colour, on two image tabs (2007): the colour samples (835) and the colour
// picker (836), both at (2, 22). Callers set the colour, run the dialog and read it after OK.

#include <memory>
#include <optional>

#include "app/native/doc_file_info.h"
#include "imgcore/core/pixel_types.h"
#include "platform/controls/control_notify.h"
#include "ui/dialogs/zud_dialog.h"

class CpColorPickerBox;
class CpColorSampleBox;
class QTabBar;
namespace JQ {
class CCommandPanel;
class DataColorParaBase;
}  // namespace JQ

class CColorChoice : public CZudDialog, public platform::NotifyReceiver {
  public:
    static constexpr int kTemplate = 618;
    static constexpr int kTabs = 2007;

    // The samples come from the panel's sample files (default: the program's panel).
    explicit CColorChoice(QWidget* parent, JQ::CCommandPanel* panel = nullptr);
    ~CColorChoice() override;

    // red = low 16 bits of rg, green = its high 16 bits, blue = low 16 bits of b; an RGB colour.
    void setColor(uint32_t rg, uint32_t b);
    // The current colour's red, green and blue, fourth word 65535.
    RGB64_t getColor() const;

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

    QTabBar* tabs() const { return tabs_; }
    CpColorPickerBox* pickerPage() const { return picker_; }
    CpColorSampleBox* samplePage() const { return samples_; }
    // Shows the sample page (0) or, after copying the current colour into it, the picker (1).
    void showTab(int index);

  protected:
    bool OnInitDialog() override;

  private:
    std::unique_ptr<JQ::DataColorParaBase> current_;
    QTabBar* tabs_ = nullptr;
    CpColorPickerBox* picker_ = nullptr;
    CpColorSampleBox* samples_ = nullptr;
    bool busy_ = false;  // the dialog itself is changing the pages
};

// The dialogs' colour seam filled with this dialog: the chosen colour, none after Cancel.
std::optional<ColorSpec> chooseColourWithDialog(QWidget* owner, const ColorSpec& current);
