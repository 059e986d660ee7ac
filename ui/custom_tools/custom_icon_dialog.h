#pragma once
// What the add and organise dialogs share: the icon strip over the icon sheet with its scroll
// bar and label box, and the buttons that add an icon from the selection or an icon file and
// delete a user icon. The user icons are written back whenever the dialog goes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/controls/control_notify.h"
#include "tools/params/color_value.h"
#include "ui/custom_tools/custom_icon_sheet.h"
#include "ui/dialogs/zud_dialog.h"

class CcIconList;
class QComboBox;
class QPushButton;
class QScrollBar;

namespace JQ {
class FBitmap;
}

// Where the dialogs take their icons and colour from; the program fills it from Env and the
// command panel, tests from their own folder.
struct CustomIconSources {
    std::filesystem::path stockFile;  // CustomIcon.dat
    std::filesystem::path userFile;   // UserIcon.dat
    JQ::ColorSpec drawingColour;
    // The active document's selection image; null when there is none.
    std::function<std::unique_ptr<JQ::FBitmap>()> selectionImage;
    // An image from a file the user picks; null when cancelled or unreadable (the loader has
    // told the user why).
    std::function<std::unique_ptr<JQ::FBitmap>()> iconFromFile;
};

// The ids of one dialog's strip controls.
struct CustomIconControlIds {
    int strip, scrollBar, labelBox, fromSelection, fromFile, deleteIcon;
};

class CustomIconDialog : public CZudDialog, public platform::NotifyReceiver {
  public:
    ~CustomIconDialog() override;

    CustomIconSheet& iconSheet() { return sheet_; }
    CcIconList& strip() const { return *strip_; }
    // The strip's label colour: the grey 0xD900 until a label item is chosen, then that item's
    // colour of the face table.
    JQ::ColorSpec labelColour() const { return stripColour_; }
    // Label item n (0 to 7) of the face table; any other black, which draws column 0's faces.
    static JQ::ColorSpec labelItemColour(int n);

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    CustomIconDialog(int32_t templateId, CustomIconSources sources, const CustomIconControlIds& ids,
                     QWidget* parent);

    // Makes the strip controls: the strip 35 pixels above the scroll bar, which lies at
    // (x, y) with the given width; the label box at labelAt; the three buttons in a row at
    // buttonsAt.
    void makeStripControls(QPoint scrollBarAt, int width, QPoint labelAt, QPoint buttonsAt);
    // Shows the sheet with the selection (negative: kept), or empties the strip.
    void fillStrip(bool shown, int32_t selected);
    void enableStripControls(bool enabled);
    // After the user icons changed: the strip gets the new count.
    virtual void userIconsChanged() = 0;
    virtual void stripClicked() {}
    virtual void otherNotify(uint32_t /*id*/) {}
    void paintEvent(QPaintEvent* event) override;

    CustomIconSources sources_;
    CustomIconSheet sheet_;
    CustomIconControlIds ids_;
    CcIconList* strip_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QComboBox* labelBox_ = nullptr;
    QPushButton* fromSelection_ = nullptr;
    QPushButton* fromFile_ = nullptr;
    QPushButton* deleteIcon_ = nullptr;
    JQ::ColorSpec stripColour_;

  private:
    void addIcon(std::unique_ptr<JQ::FBitmap> image);
    void deleteSelectedUserIcon();
};
