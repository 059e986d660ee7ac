#include "ui/panel/toolbox/tool_box_combo.h"

#include "ui/frame/restore_main_focus.h"

ToolBoxCombo::ToolBoxCombo(QWidget* parent, uint32_t controlId)
    : CcToolComboBox(parent, controlId) {
    // The selection field and every row are 14 pixels high in the box.
    setItemHeight(14);
    setFocusPolicy(Qt::NoFocus);
    // The open list shows every tool: a list cut at ten rows hid the path and path-text tools
    // behind its scroll bar, where a click at their place picked nothing.
    setMaxVisibleItems(kAllRows);
}

void ToolBoxCombo::addToolItem(const QString& text, int32_t toolId) {
    addItem(text, QVariant(toolId));
}

int32_t ToolBoxCombo::toolIdAt(int index) const {
    if (index < 0 || index >= count()) return 0;
    return itemData(index).toInt();
}

void ToolBoxCombo::setToolIdAt(int index, int32_t toolId) {
    if (index >= 0 && index < count()) setItemData(index, QVariant(toolId));
}

int ToolBoxCombo::findTool(int32_t toolId) const {
    if (toolId == 0) return -1;  // separators carry 0 and are never a tool
    for (int i = 0; i < count(); ++i)
        if (toolIdAt(i) == toolId) return i;
    return -1;
}

void ToolBoxCombo::showPopup() {
    remembered_ = currentIndex();
    CcToolComboBox::showPopup();
}

void ToolBoxCombo::hidePopup() {
    CcToolComboBox::hidePopup();
    restoreMainFocus();
}
