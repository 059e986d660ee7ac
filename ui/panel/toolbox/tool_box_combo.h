#pragma once
// A tool list of the tool box: every item carries its tool id; the box remembers the selection
// the list had when it was opened, and closing the list hands the focus back to the document.

#include "ui/controls/combos/tool_combo_box.h"

class ToolBoxCombo : public CcToolComboBox {
  public:
    // More rows than any tool list holds.
    static constexpr int kAllRows = 64;

    ToolBoxCombo(QWidget* parent, uint32_t controlId);

    void addToolItem(const QString& text, int32_t toolId);
    int32_t toolIdAt(int index) const;
    void setToolIdAt(int index, int32_t toolId);
    // The first item carrying the tool id, or -1.
    int findTool(int32_t toolId) const;
    // The selection when the list was last opened (-1 before).
    int remembered() const { return remembered_; }

    void showPopup() override;
    void hidePopup() override;

  private:
    int remembered_ = -1;
};
