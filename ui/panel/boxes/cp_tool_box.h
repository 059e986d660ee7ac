#pragma once
// The tool box: a grid of nine tool buttons the user arranges, and three tool lists each with a
// button holding the tool last chosen there. Clicking a button makes its tool current through
// the panel; when the panel makes a tool current, the box shows it. The arrangement is kept in
// the dialog-data store under the box's id.

#include <QWidget>
#include <array>
#include <functional>

#include "platform/controls/control_notify.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/toolbox/tool_box_state.h"

class DialogDataList;
class CcCmdButton;
class ToolBoxCombo;

class CpToolBox : public QWidget, public JQ::CommandPanelBoxes, public platform::NotifyReceiver {
  public:
    static constexpr int kBoxId = 830;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 74;

    // Reads its arrangement from the application's dialog data (defaults without one).
    CpToolBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);
    // The same from the given store (none: the defaults, and nothing is written back).
    CpToolBox(JQ::CCommandPanel& model, DialogDataList* store, QWidget* parent = nullptr);
    // Writes the arrangement back to the store.
    ~CpToolBox() override;

    // Shows the tool made current elsewhere; makes nothing current itself.
    void reflectTool(int32_t toolId) override;
    void resetToolBox() override { reset(); }
    // The first-start arrangement; no tool is made current.
    void reset();
    // Presses the button (2018-2029), releases the others and, when asked, makes its tool current.
    void pressButton(int32_t buttonId, bool makeCurrent);
    // The option box's sub-tool choice: every pressed button holding a sub-tool of the group, and
    // the group's list item, take the new one.
    void pathSubToolChanged(int32_t subTool);
    void textPathSubToolChanged(int32_t subTool);
    void filterSubToolChanged(int32_t subTool);

    // The help context of the control under the point (box coordinates).
    uint32_t helpHitTest(const QPoint& point) const;
    // Zooms the active view to 100 % (a double click on the loupe); nothing when unset.
    void setActualSizeZoom(std::function<void()> zoom) { actualSizeZoom_ = std::move(zoom); }
    bool hasActualSizeZoom() const { return bool(actualSizeZoom_); }

    // The arrangement as it stands, in the stored form.
    ToolBoxState state() const;
    CcCmdButton* button(int32_t buttonId) const;
    ToolBoxCombo* combo(int32_t comboId) const;
    // The id of the first pressed button, or 0.
    int32_t pressedButtonId() const;

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    JQ::CCommandPanel& model_;

  private:
    void buildControls();
    void apply(const ToolBoxState& state);
    void setButtonTool(CcCmdButton& button, int32_t toolId);
    void releaseAll();
    void comboChosen(int combo);
    // Puts a sub-tool on its group's item of the third list; false for any other id.
    bool takeSubToolItem(int32_t toolId, bool select);
    void subToolChanged(int32_t subTool, bool (*inGroup)(int32_t), int item);

    DialogDataList* store_;
    std::array<CcCmdButton*, kToolBoxButtonCount> buttons_{};
    std::array<ToolBoxCombo*, kToolBoxComboCount> combos_{};
    std::function<void()> actualSizeZoom_;
};
