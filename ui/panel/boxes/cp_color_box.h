#pragma once
// The colour box: the drawing colour and tone of the current tool. Two swatches (the one on top
// paints), the record as it paints, the tone, and the pages of the colour or tone mode; the
// page shown decides whether the colour is solid, a gradient or a texture. Every change the user
// makes ends with the panel rebuilding the tool. The mode, active swatch and pages are kept in
// the dialog-data store under the box's id.

#include <QWidget>
#include <array>

#include "platform/controls/control_notify.h"
#include "tools/params/color_value.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/colour/box/color_box_pages.h"
#include "ui/panel/colour/box/color_box_state.h"

class CcColorFrame;
class CcToneFrame;
class CcCmdButton;
class ColorBoxTabs;
class CpColorPickerBox;
class DialogDataList;
class QLabel;

class CpColorBox : public QWidget, public JQ::CommandPanelBoxes, public platform::NotifyReceiver {
  public:
    static constexpr int kBoxId = 831;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 214;
    // Control ids.
    static constexpr int kRecordSwatch = 2676, kGamutA = 2681, kGamutB = 2683;
    static constexpr int kDefaultColours = 2008, kColourModeButton = 2009, kToneModeButton = 2010;
    // The test of a colour against the printable gamut (installed tables; replaceable for tests).
    using GamutTest = bool (*)(uint16_t r, uint16_t g, uint16_t b);

    // Reads its state from the application's dialog data.
    CpColorBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);
    // The same from the given store (none: defaults, nothing written back).
    CpColorBox(JQ::CCommandPanel& model, DialogDataList* store, QWidget* parent = nullptr);
    ~CpColorBox() override;

    // The panel's calls.
    void setColorRecords(JQ::DataColorParaBase* colour, JQ::DataToneParaBase* tone) override {
        setRecords(colour, tone);
    }
    void refreshColorBox() override;
    void setBitDepth(int32_t bits) override;
    void setCmykDisplay(bool cmyk) override;

    void setRecords(JQ::DataColorParaBase* colour, JQ::DataToneParaBase* tone);
    // The eyedropper's colour becomes the drawing colour.
    bool setColor(const JQ::ColorSpec& colour);
    void showPage(int32_t mode, int32_t page);
    void applyPage();
    void selectSwatch(int32_t id);
    void refreshSwatches();
    void refreshRecordFrame();
    void refreshToneFrame();
    // The default-colours button: black on the active swatch, white on the other.
    void resetColours();
    // The mode buttons.
    void chooseMode(int32_t mode);
    // A tab chosen by the user (the tab control's selection change).
    void tabChosen(int tab);

    uint32_t helpHitTest(const QPoint& point) const;
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    static void setGamutTest(GamutTest test);

    ColorBoxState state() const { return state_; }
    int32_t mode() const { return state_.mode; }
    int32_t activeSwatch() const { return state_.activeSwatch; }
    const JQ::ColorSpec& colourA() const { return colourA_; }
    const JQ::ColorSpec& colourB() const { return colourB_; }
    // The page of the index (0..7) and the picker's own interface.
    QWidget* page(int index) const { return pages_[size_t(index)].widget; }
    const ColorBoxPageHooks& pageHooks(int index) const { return pages_[size_t(index)].hooks; }
    CpColorPickerBox* picker() const;
    ColorBoxTabs* tabs() const { return tabs_; }
    QWidget* control(int id) const;
    // How many times the tabs were rebuilt and the swatches reloaded (for checks of no-ops).
    int tabRebuilds() const { return tabRebuilds_; }
    int swatchReloads() const { return swatchReloads_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void buildControls();
    void layoutControls();
    void openStoredPage();
    ColorBoxPageContext context() const;
    ColorBoxPage& pageAt(int32_t mode, int32_t page);
    void prepare(int index);
    void apply(int index);
    void loadSwatchColours();
    void showSwatches();
    void rebuildTool();
    void writeToneOnFlag();
    void fillTabs(int32_t mode);
    void updateModeButtons();

    JQ::CCommandPanel& model_;
    DialogDataList* store_;
    ColorBoxState state_;
    // The mode and pages as shown; 0 until the first showPage.
    int32_t shownMode_ = 0;
    int32_t shownColourPage_ = -1;
    int32_t shownTonePage_ = -1;

    CcColorFrame* recordSwatch_ = nullptr;
    CcColorFrame* swatchA_ = nullptr;
    CcColorFrame* swatchB_ = nullptr;
    QLabel* gamutA_ = nullptr;
    QLabel* gamutB_ = nullptr;
    CcCmdButton* defaultButton_ = nullptr;
    CcCmdButton* colourButton_ = nullptr;
    CcCmdButton* toneButton_ = nullptr;
    CcToneFrame* toneFrame_ = nullptr;
    ColorBoxTabs* tabs_ = nullptr;
    std::array<ColorBoxPage, kColorBoxPageCount> pages_{};

    JQ::ColorSpec colourA_;
    JQ::ColorSpec colourB_;
    JQ::DataColorParaBase* colour_ = nullptr;  // the current tool's records, not owned
    JQ::DataToneParaBase* tone_ = nullptr;
    bool cmykDisplay_ = false;
    bool busy_ = false;
    int tabRebuilds_ = 0;
    int swatchReloads_ = 0;
};
