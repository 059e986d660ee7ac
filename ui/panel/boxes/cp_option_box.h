#pragma once
// The option box: the current tool's options, one group of controls per kind of option. A tool
// record writes its values through the set operations (every one sets the updating flag, so no
// change handler runs meanwhile); a user change goes to the current record's setter at once and
// the panel rebuilds the tool's command.

#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/controls/control_notify.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/seams/option_box.h"
#include "ui/panel/options/option_files.h"
#include "ui/panel/options/option_groups.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class CcBitmapCheckBox;
class FCustomSimpleSlider2;
class FCustomSpin;

namespace options {
class OptionPictureButton;
}

// What the box needs of the program beyond the panel model. Unset hooks grey their buttons or
// are skipped.
struct OptionBoxHooks {
    // The tool box's sub-tool notifications.
    std::function<void(int32_t)> pathSubToolChanged;
    std::function<void(int32_t)> textPathSubToolChanged;
    std::function<void(int32_t)> filterSubToolChanged;
    // Whether the path command of the mode (0 fill, 1 trace, 2 selection) can run now, and the
    // engine it runs in.
    std::function<bool(int32_t mode)> pathCommandReady;
    std::function<JQ::Pinsel::Engine*()> pinsel;
    // Joins two paths through the connect dialog when the selection can be joined.
    std::function<void()> connectPaths;
    // Hands the selected text-along-path chains to the path drafter for editing.
    std::function<void()> reEditText;
};

class CpOptionBox : public QWidget,
                    public JQ::CommandPanelBoxes,
                    public JQ::OptionBoxSeam,
                    public platform::NotifyReceiver {
  public:
    static constexpr int kBoxId = 833;
    static constexpr int kBoxWidth = 240;
    static constexpr int kBoxHeight = 112;

    // Builds every control at its home, lists the texture and touch files found beside the
    // program (or in programFolder when given) and shows the brush page.
    CpOptionBox(JQ::CCommandPanel& model, QWidget* parent = nullptr);
    CpOptionBox(JQ::CCommandPanel& model, const std::filesystem::path& programFolder,
                QWidget* parent);
    ~CpOptionBox() override;

    void setHooks(OptionBoxHooks hooks);

    // The panel tells the selected id first (sub-tool ids included), then the record.
    void reflectTool(int32_t toolId) override;
    void showTool(JQ::DataCmdParaBase* record) override;
    void showTool(int32_t toolId, JQ::DataCmdParaBase* record);

    int32_t currentToolId() const { return currentToolId_; }
    JQ::DataCmdParaBase* currentRecord() const { return record_; }
    bool isUpdating() const { return updating_; }
    // The page shown (the key of its row); -1 before the first.
    int32_t currentPageKey() const { return pageKey_; }
    // The help context of the point (client pixels).
    int32_t helpHitTest(QPoint point) const;
    // The tooltip of a sub-tool button; empty for every other control.
    QString toolTipFor(int32_t controlId) const;
    const std::vector<options::OptionFile>& textureFiles() const { return textures_; }
    const std::vector<options::OptionFile>& touchFiles() const { return touches_; }
    // The control of an id, or null.
    QWidget* control(int32_t id) const;

    // --- set operations ---
    void setOperation(int32_t toolId, int32_t index) override;
    void setCondition(int32_t toolId, int32_t index) override;
    void setOpacity(int32_t toolId, int32_t value) override;
    void setBlendMode(int32_t toolId, int32_t index) override;
    void setBlur(int32_t toolId, int32_t value) override;
    void setFunction(int32_t toolId, int32_t index) override;
    void setCornerRadius(int32_t toolId, int32_t value) override;
    void setCornerCount(int32_t toolId, int32_t value) override;
    void setFixedSize(int32_t toolId, int32_t width, int32_t height) override;
    void setDivisions(int32_t toolId, int32_t value) override;
    void setSizeJitter(int32_t toolId, int32_t index) override;
    void setPositionJitter(int32_t toolId, int32_t index) override;
    void setStartScale(int32_t toolId, int32_t value) override;
    void setEndScale(int32_t toolId, int32_t value) override;
    void setStartOpacity(int32_t toolId, int32_t value) override;
    void setEndOpacity(int32_t toolId, int32_t value) override;
    void setSize(int32_t toolId, int32_t value) override;
    void setTolerance(int32_t toolId, int32_t value) override;
    void setAntialias(int32_t toolId, int32_t value) override;
    void setStrength(int32_t toolId, int32_t value) override;
    void setBrightness(int32_t toolId, int32_t value) override;
    void setDuplicate(int32_t toolId, int32_t value) override;
    void setNoise(int32_t toolId, int32_t value) override;
    void setTexture(int32_t toolId, const char* path) override;
    void setTouch(int32_t toolId, const char* path) override;
    void setFade(int32_t toolId, int32_t value) override;
    void setTransparent(int32_t toolId, int32_t value) override;
    void setShrink(int32_t toolId, int32_t value) override;
    void setPathSubTool(int32_t toolId, int32_t subTool) override;
    void setMoveToClick(int32_t toolId, int32_t value) override;
    void setStep(int32_t toolId, int32_t index) override;
    void setRange(int32_t toolId, int32_t index) override;
    void setRangeStart(int32_t toolId, int32_t value) override;
    void setRangeEnd(int32_t toolId, int32_t value) override;
    void setColorTolerance(int32_t toolId, int32_t value) override;
    void setToneTolerance(int32_t toolId, int32_t value) override;
    void setFeather(int32_t toolId, int32_t value) override;
    void setTextPathSubTool(int32_t toolId, int32_t subTool) override;
    void setFilterSubTool(int32_t toolId, int32_t subTool) override;
    void setLength(int32_t toolId, int32_t value) override;
    void setRangeExtension(int32_t toolId, int32_t value) override;

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    JQ::CCommandPanel& model_;

    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Sets the updating flag for a scope and restores the one it found.
    class Updating;

    void buildControls();
    void connectControls();
    void layOutGroup(options::Group group, QPoint offset);
    void setGroupVisible(options::Group group, bool visible);

    // --- the change protocol ---
    // Calls the setter on the current record (when there is one) and reinstalls the tool.
    void apply(const std::function<void(JQ::DataCmdParaBase&)>& setter);
    void onSliderMoved(uint32_t id, int32_t value, bool ended);
    void onSpin(uint32_t id, const platform::SpinNotify& spin);
    void onEditChanged(int32_t id);
    void onComboChosen(int32_t id, int index);
    void onCheckClicked(int32_t id);
    void onSubToolClicked(int32_t buttonId);
    void onCommandClicked(int32_t buttonId);
    void applyEditValue(int32_t editId, int32_t value);
    void applySpinValue(int32_t spinId, int32_t value);
    // A typed or stepped sample side turns the range list to "任意"; the record takes the free
    // range and the other side as shown, so the eyedropper samples what the box shows.
    void switchRangeToFree(int32_t changedEditId);

    // --- control writers (callers hold the updating flag) ---
    void writeSlider(int32_t sliderId, int32_t valueLabelId, int32_t value, int32_t shown);
    void writeLabel(int32_t id, int32_t value);
    void writeEdit(int32_t id, int32_t value);
    void writeSpin(int32_t id, int32_t value);
    void writeCombo(int32_t id, int index);
    void fillCombo(int32_t id, std::span<const char* const> items);
    void latchSubTool(int32_t firstButton, int count, int32_t pressedButton);
    void setFadeEnabled(bool on);
    void selectFile(int32_t comboId, const std::vector<options::OptionFile>& files,
                    const char* path);
    void updateCommandButtons();

    // The control of an id as the kind the place table gives it.
    template <class T>
    T* as(int32_t id) const {
        return static_cast<T*>(control(id));
    }

    JQ::DataCmdParaBase* record_ = nullptr;
    bool updating_ = false;
    int32_t currentToolId_ = -1;
    int32_t pageKey_ = -1;
    int32_t reflectedToolId_ = -1;
    std::vector<options::OptionFile> textures_;
    std::vector<options::OptionFile> touches_;
    std::map<int32_t, QWidget*> controls_;  // parent-owned
    std::array<QWidget*, options::kSeparatorCount> separators_{};
    OptionBoxHooks hooks_;
};
