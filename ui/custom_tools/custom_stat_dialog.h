#pragma once
// The add dialog "ｶｽﾀﾑﾂｰﾙに追加" (647), also the update form of a panel's popup: what the tool
// records, its name, and whether it gets a button with which icon. OK makes the chosen icon.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/custom_tools/custom_icon_dialog.h"

class QCheckBox;
class QLineEdit;

class CCustomStat : public CustomIconDialog {
  public:
    static constexpr int32_t kTemplateId = 647;

    explicit CCustomStat(CustomIconSources sources, QWidget* parent = nullptr);
    ~CCustomStat() override;

    // Set before the dialog runs, read after OK.
    bool drawingTool = true;
    bool colourTool = true;
    bool detailSettings = true;
    bool brushOptions = true;
    std::string name;          // UTF-8; "ｶｽﾀﾑﾂｰﾙ" by default
    int32_t selectedIcon = 0;  // strip index
    // The tool's own icon offered at index 45 (update form): a copy is kept.
    void setToolIcon(JQ::FBitmap* icon);

    // Made by OK when the button box is checked and an icon is selected.
    std::unique_ptr<JQ::FBitmap> resultIcon;

    // Name given, and the colour tool or the drawing tool with one of its two settings.
    bool okAllowed() const;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void userIconsChanged() override;
    void stripClicked() override;

  private:
    void updateOk();
    void buttonBoxClicked();

    QLineEdit* nameEdit_ = nullptr;
    QCheckBox* drawingBox_ = nullptr;
    QCheckBox* colourBox_ = nullptr;
    QCheckBox* detailBox_ = nullptr;
    QCheckBox* brushBox_ = nullptr;
    QCheckBox* buttonBox_ = nullptr;
    class QPushButton* okButton_ = nullptr;
};
