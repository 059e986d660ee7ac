/*
 * Keeps nine grid buttons, three list buttons and three lists in step with the panel's current
 * tool. A click, a list choice or a drop ends in pressButton, which presses one button and passes
 * its tool to the model. A tool change from the panel arrives through reflectTool, which alters
 * the display and selects nothing. Button indexes 0 to 8 are the grid, and 9 plus a list's index
 * is the button beside that list. The third list has one item per sub-tool group, whose tool id is
 * rewritten to the sub-tool in use.
 */
#include "ui/panel/boxes/cp_tool_box.h"

#include "ui/panel/art/panel_font.h"

#include <QMouseEvent>

#include "app/env/dialog_data.h"
#include "platform/controls/control_id.h"
#include "ui/app/zud_app.h"
#include "ui/controls/combos/owner_draw_combo_box.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/toolbox/tool_box_combo.h"
#include "ui/panel/toolbox/tool_box_items.h"
#include "ui/panel/toolbox/tool_pictures.h"

namespace {

constexpr int kToolButtonSize = 22;
constexpr int kSlotColumns[] = {3, 26, 49};
constexpr int kRowTops[] = {2, 25, 48};
constexpr int kComboButtonX = 75;
constexpr int kComboX = 99;
constexpr int kComboTops[] = {4, 27, 50};
constexpr int kComboWidth = 138, kComboHeight = 20;
// Help contexts: a control's own, or the box's when the point hits none.
constexpr uint32_t kHelpControlBase = 0x10000, kHelpWindowBase = 0x20000;

DialogDataList* applicationDialogData() {
    CZudApp* app = zudApp();
    return app ? &app->dialogData() : nullptr;
}

}  // namespace

CpToolBox::CpToolBox(JQ::CCommandPanel& model, QWidget* parent)
    : CpToolBox(model, applicationDialogData(), parent) {}

CpToolBox::CpToolBox(JQ::CCommandPanel& model, DialogDataList* store, QWidget* parent)
    : QWidget(parent), model_(model), store_(store) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
    registerToolPictures();
    buildControls();
    const ToolBoxState stored =
        store_ ? readToolBoxState(store_->findDialogData(kBoxId)) : defaultToolBoxState();
    // apply dereferences the buttons and lists, so buildControls has to run first.
    apply(stored);
}

// The child controls still exist in this body, as QWidget's destructor deletes them afterwards, so
// state can read them. The store has to outlive the box.
CpToolBox::~CpToolBox() {
    if (!store_) return;
    const std::vector<uint8_t> block = writeToolBoxState(state());
    store_->setDialogData(kBoxId, block);
}

void CpToolBox::buildControls() {
    for (int i = 0; i < kToolBoxButtonCount; ++i) {
        auto* b = new CcCmdButton(this, kToolBoxFirstButtonId + i);
        const bool comboButton = i >= 9;
        // Grid index 5 falls in column 2 and row 1, at (49, 25); index 10 is the second list's
        // button, at (75, 25).
        const int x = comboButton ? kComboButtonX : kSlotColumns[i % 3];
        const int y = comboButton ? kRowTops[i - 9] : kRowTops[i / 3];
        b->setGeometry(x, y, kToolButtonSize, kToolButtonSize);
        b->setDragMode(comboButton);
        const int32_t id = b->controlId();
        connect(b, &QAbstractButton::clicked, this, [this, id] { pressButton(id, true); });
        // The tool is read at the click, so the zoom follows the loupe to whichever button holds
        // it.
        b->setDoubleClickHandler([this, b] {
            if (b->bitmapId() == kLoupeTool && actualSizeZoom_) actualSizeZoom_();
        });
        buttons_[size_t(i)] = b;
    }
    for (int c = 0; c < kToolBoxComboCount; ++c) {
        auto* combo = new ToolBoxCombo(this, uint32_t(kToolBoxFirstComboId + c));
        combo->setGeometry(kComboX, kComboTops[c], kComboWidth, kComboHeight);
        combo->setFont(panelFont());
        // Items are added in the order of toolBoxItems, so a list index is also an index there, as
        // reset assumes.
        for (const ToolBoxItem& item : toolBoxItems(c))
            combo->addToolItem(QString::fromUtf8(item.text), item.toolId);
        combos_[size_t(c)] = combo;
    }
}

void CpToolBox::apply(const ToolBoxState& state) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        setButtonTool(*buttons_[i], state.tools[i]);
        buttons_[i]->setPressed(int(i) == state.pressedIndex);
    }
    // The third list's group items follow a sub-tool held by its button.
    takeSubToolItem(buttons_[11]->bitmapId(), false);
    for (size_t c = 0; c < combos_.size(); ++c) combos_[c]->setCurrentIndex(state.comboItems[c]);
}

void CpToolBox::reset() {
    const auto& pens = toolBoxItems(2);
    // apply rewrites at most the one group item that matches button 11, so the three items first
    // get their own ids back here.
    for (int item : {kFilterPenItem, kPathItem, kTextPathItem})
        combos_[2]->setToolIdAt(item, pens[size_t(item)].toolId);
    apply(defaultToolBoxState());
}

ToolBoxState CpToolBox::state() const {
    ToolBoxState s;
    const int32_t pressed = pressedButtonId();
    // With no button pressed index 0 is stored, so the first button comes back pressed; button
    // 2020 gives index 2.
    s.pressedIndex = pressed ? pressed - kToolBoxFirstButtonId : 0;
    for (size_t i = 0; i < buttons_.size(); ++i) s.tools[i] = buttons_[i]->bitmapId();
    for (size_t c = 0; c < combos_.size(); ++c) s.comboItems[c] = combos_[c]->currentIndex();
    return s;
}

CcCmdButton* CpToolBox::button(int32_t buttonId) const {
    const int32_t i = buttonId - kToolBoxFirstButtonId;
    return i >= 0 && i < kToolBoxButtonCount ? buttons_[size_t(i)] : nullptr;
}

ToolBoxCombo* CpToolBox::combo(int32_t comboId) const {
    const int32_t c = comboId - kToolBoxFirstComboId;
    return c >= 0 && c < kToolBoxComboCount ? combos_[size_t(c)] : nullptr;
}

int32_t CpToolBox::pressedButtonId() const {
    for (const CcCmdButton* b : buttons_)
        if (b->isPressed()) return b->controlId();
    return 0;
}

// Picture, tooltip and name belong together, so this box changes a button's tool through here and
// not through setBitmap alone.
void CpToolBox::setButtonTool(CcCmdButton& button, int32_t toolId) {
    button.setBitmap(toolId);
    const QString name = toolDisplayName(toolId);
    button.setToolTip(name);
    platform::setControlId(button, button.controlId(), name);
}

void CpToolBox::releaseAll() {
    for (CcCmdButton* b : buttons_) b->setPressed(false);
}

void CpToolBox::pressButton(int32_t buttonId, bool makeCurrent) {
    CcCmdButton* target = button(buttonId);
    if (!target) return;
    // The buttons change before the model is told. If the panel answers with reflectTool, the
    // pressed button already holds the tool and nothing moves.
    for (CcCmdButton* b : buttons_) b->setPressed(b == target);
    if (makeCurrent) model_.selectTool(target->bitmapId());
}

bool CpToolBox::takeSubToolItem(int32_t toolId, bool select) {
    int item = -1;
    if (isPathSubTool(toolId)) item = kPathItem;
    if (isTextPathSubTool(toolId)) item = kTextPathItem;
    if (isFilterPen(toolId)) item = kFilterPenItem;
    if (item < 0) return false;
    combos_[2]->setToolIdAt(item, toolId);
    if (select) combos_[2]->setCurrentIndex(item);
    return true;
}

void CpToolBox::reflectTool(int32_t toolId) {
    const int32_t pressed = pressedButtonId();
    // Two slots may hold the same tool. This keeps the pressed one, where the search below would
    // move the press to the first match.
    if (pressed && button(pressed)->bitmapId() == toolId) return;
    // From here on, a tool found nowhere leaves no button pressed.
    releaseAll();
    for (CcCmdButton* b : buttons_) {
        if (b->bitmapId() == toolId) {
            b->setPressed(true);
            return;
        }
    }
    // No button holds the tool, so the first list offering it selects the item and its own button
    // takes the tool.
    for (size_t c = 0; c < combos_.size(); ++c) {
        const int item = combos_[c]->findTool(toolId);
        if (item < 0) continue;
        combos_[c]->setCurrentIndex(item);
        setButtonTool(*buttons_[9 + c], toolId);
        buttons_[9 + c]->setPressed(true);
        return;
    }
    // A sub-tool that no list item holds at present replaces the id in its group's item, and the
    // third list's button takes it.
    if (takeSubToolItem(toolId, true)) {
        setButtonTool(*buttons_[11], toolId);
        buttons_[11]->setPressed(true);
    }
}

void CpToolBox::subToolChanged(int32_t subTool, bool (*inGroup)(int32_t), int item) {
    bool found = false;
    for (CcCmdButton* b : buttons_) {
        // The group is tested on the tool the button still holds. With no pressed button in the
        // group, the list item stays as it is too.
        if (b->isPressed() && inGroup(b->bitmapId())) {
            setButtonTool(*b, subTool);
            found = true;
        }
    }
    if (found) combos_[2]->setToolIdAt(item, subTool);
}

void CpToolBox::pathSubToolChanged(int32_t subTool) {
    subToolChanged(subTool, isPathSubTool, kPathItem);
}

void CpToolBox::textPathSubToolChanged(int32_t subTool) {
    subToolChanged(subTool, isTextPathSubTool, kTextPathItem);
}

void CpToolBox::filterSubToolChanged(int32_t subTool) {
    subToolChanged(subTool, isFilterPen, kFilterPenItem);
}

void CpToolBox::comboChosen(int c) {
    ToolBoxCombo& list = *combos_[size_t(c)];
    const int32_t toolId = list.toolIdAt(list.currentIndex());
    if (toolId == 0) {
        // A separator is never a tool: the list goes back to where it was when opened.
        if (c == 0) list.setCurrentIndex(list.remembered());
        return;
    }
    // List 1 uses button index 10, which is id 2028.
    CcCmdButton& b = *buttons_[size_t(9 + c)];
    setButtonTool(b, toolId);
    pressButton(b.controlId(), true);
}

void CpToolBox::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    const auto cid = static_cast<int32_t>(id);
    // Lists return here whatever the code, so a list's code is not taken for a slot id below.
    if (cid >= kToolBoxFirstComboId && cid < kToolBoxFirstComboId + kToolBoxComboCount) {
        if (hdr.code == OwnerDrawComboBox::kSelChangeCode) comboChosen(cid - kToolBoxFirstComboId);
        return;
    }
    // A combo button dropped on a grid slot (the button already checked that the slot is ours).
    CcCmdButton* source = button(cid);
    // For a drop the code is the target's id: button 2027 released over slot 2020 sends id 2027
    // and code 2020.
    const auto targetId = static_cast<int32_t>(hdr.code);
    CcCmdButton* target = button(targetId);
    if (!source || hdr.window != source || !target || targetId > kToolBoxLastSlotId) return;
    if (source->bitmapId() <= 0) return;
    // The dragged button has already put its picture on the slot; this adds the tooltip and name.
    setButtonTool(*target, source->bitmapId());
    pressButton(targetId, true);
}

uint32_t CpToolBox::helpHitTest(const QPoint& point) const {
    // childAt can return a widget nested inside a control, so the loop climbs to the box's direct
    // child, whose id counts.
    QWidget* hit = childAt(point);
    while (hit && hit->parentWidget() != this) hit = hit->parentWidget();
    if (!hit) return kHelpWindowBase + kBoxId;
    // Help follows the tool a button holds, not the button's place.
    if (auto* b = dynamic_cast<CcCmdButton*>(hit))
        return kHelpControlBase + uint32_t(b->bitmapId());
    return kHelpControlBase + uint32_t(platform::controlIdOf(*hit));
}

void CpToolBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    restoreMainFocus();
}
