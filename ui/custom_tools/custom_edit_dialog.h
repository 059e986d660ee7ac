#pragma once
// The organise dialog "ｶｽﾀﾑﾂｰﾙの整理" (650): the custom tools in list order, each renamed, given
// or relieved of its button, given another icon and label colour, or deleted. Changes reach the
// shelf's tools and panels at once.

#include <cstdint>
#include <memory>

#include "ui/custom_tools/custom_icon_dialog.h"

class CCustomToolChipCommand;
class CcIconView;
class CustomToolChip;
class CustomToolShelf;
class QCheckBox;
class QLineEdit;
class QListWidget;

class CCustomEdit : public CustomIconDialog {
  public:
    static constexpr int32_t kTemplateId = 650;

    CCustomEdit(CustomToolShelf& shelf, CustomIconSources sources, QWidget* parent = nullptr);
    ~CCustomEdit() override;

    // The selected tool's row; -1 with an empty list.
    int selectedRow() const;
    // "更新(&A)" and "削除(&D)" for the selected tool.
    void applyToSelected();
    void deleteSelected();

  protected:
    bool OnInitDialog() override;
    void userIconsChanged() override;
    void stripClicked() override;
    void otherNotify(uint32_t id) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The controls for the selected tool: its name, its button box, the strip and the preview.
    void showSelected();
    // The preview shows the tool (pressed) or nothing.
    void showInPreview(CCustomToolChipCommand* tool);

    CustomToolShelf& shelf_;
    QLineEdit* nameEdit_ = nullptr;
    QListWidget* toolList_ = nullptr;
    QCheckBox* buttonBox_ = nullptr;
    CcIconView* preview_ = nullptr;
    std::unique_ptr<CustomToolChip> previewChip_;
};
