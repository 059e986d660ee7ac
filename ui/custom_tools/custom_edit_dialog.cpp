/*
 * Edits the shelf's tools in place, with no working copy to cancel. Choosing a row runs
 * showSelected, which fills the name, the check box, the strip and the preview; applyToSelected
 * carries those controls back into the tool, and deleteSelected removes it. A list row is also the
 * tool's index in shelf_.tools(), so both sequences must change together. The preview's chip is
 * built on a tool, so it is dropped before that tool is deleted or its icon replaced. The pressed
 * preview and the strip's selection act as one choice between the present icon and a new one.
 */
#include "ui/custom_tools/custom_edit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "app/text/cp932_convert.h"
#include "engine/bitmap/node/fbitmap.h"
#include "platform/controls/control_id.h"
#include "platform/host/cp932_text.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "tools/params/color_para_base.h"
#include "ui/controls/bars/icon_list.h"
#include "ui/controls/bars/icon_view.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/custom_tools/custom_tool_chip_draw.h"
#include "ui/custom_tools/custom_tool_frame.h"
#include "ui/custom_tools/custom_tool_shelf.h"

namespace {

constexpr int kEditDeleteIcon = 3, kEditApply = 4, kEditDeleteTool = 5;
// The strip, scroll bar, label box and icon button ids go to the base class, which creates those
// controls; kEditPreview is the id that otherNotify answers to.
constexpr int kEditName = 2892, kEditButton = 2893, kEditLabel = 2894, kEditStrip = 2895,
              kEditScrollBar = 2896, kEditFromSelection = 2897, kEditFromFile = 2898,
              kEditList = 2899, kEditPreview = 2900;

// Besides labelling the list, this is what applyToSelected compares with the name field to see
// whether the user changed the name.
QString toolText(const CCustomToolChipCommand& tool) {
    return QString::fromStdString(JQ::utf8FromCp932(tool.name));
}

}  // namespace

// The ids in braces are matched by position to the fields of CustomIconControlIds, so their order
// counts. The shelf is held by reference and must outlive the dialog.
CCustomEdit::CCustomEdit(CustomToolShelf& shelf, CustomIconSources sources, QWidget* parent)
    : CustomIconDialog(kTemplateId, std::move(sources),
                       {kEditStrip, kEditScrollBar, kEditLabel, kEditFromSelection, kEditFromFile,
                        kEditDeleteIcon},
                       parent),
      shelf_(shelf) {
    setWindowTitle(QString::fromUtf8("ｶｽﾀﾑﾂｰﾙの整理"));
    setFixedSize(560, 300);

    auto* listLabel = new QLabel(QString::fromUtf8("登録ﾂｰﾙ一覧"), this);
    listLabel->setGeometry(10, 6, 160, 20);
    toolList_ = new QListWidget(this);
    platform::setControlId(*toolList_, kEditList, QString());
    toolList_->setGeometry(8, 28, 170, 262);

    auto* changes = new QGroupBox(QString::fromUtf8("変更する内容"), this);
    changes->setGeometry(186, 6, 366, 250);
    auto* nameLabel = new QLabel(QString::fromUtf8("ﾂｰﾙ名"), this);
    nameLabel->setGeometry(196, 30, 56, 20);
    nameEdit_ = new QLineEdit(this);
    platform::setControlId(*nameEdit_, kEditName, QString());
    nameEdit_->setGeometry(256, 28, 286, 22);
    // Tool names are stored as CP932.
    guardCp932Field(*nameEdit_);
    buttonBox_ = new QCheckBox(QString::fromUtf8("ﾎﾞﾀﾝを作成する"), this);
    platform::setControlId(*buttonBox_, kEditButton);
    buttonBox_->setGeometry(196, 62, 160, 20);
    auto* labelLabel = new QLabel(QString::fromUtf8("ﾗﾍﾞﾙ"), this);
    labelLabel->setGeometry(400, 62, 40, 20);
    // The scroll bar's top is at 170, which puts the strip's top at 135; the three icon buttons
    // start at x = 196, 398 and 468.
    makeStripControls({196, 170}, 346, {444, 60}, {196, 196});
    preview_ = new CcIconView(this, kEditPreview);
    platform::setControlId(*preview_, kEditPreview, QString());
    preview_->setGeometry(196, 96, kIconCell, kIconCell);

    const struct {
        int id;
        const char* text;
        QRect at;
    } buttons[] = {{kEditApply, "更新(&A)", {196, 226, 90, 24}},
                   {kEditDeleteTool, "削除(&D)", {292, 226, 90, 24}},
                   {kIdOk, "閉じる", {476, 266, 76, 26}}};
    // Filled in table order, which the connections below rely on: 0 applies, 1 deletes, 2 closes.
    QPushButton* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        made[i] = new QPushButton(QString::fromUtf8(buttons[i].text), this);
        platform::setControlId(*made[i], buttons[i].id);
        made[i]->setGeometry(buttons[i].at);
        // An auto-default button becomes the dialog's default while it has the focus, and would
        // then take Return away from the close button.
        made[i]->setAutoDefault(false);
    }
    // The controls in the frame are children of the dialog, not of the group box, so the box goes
    // to the bottom of the stack where it can't cover them.
    changes->lower();
    connect(made[0], &QPushButton::clicked, this, [this] { applyToSelected(); });
    connect(made[1], &QPushButton::clicked, this, [this] { deleteSelected(); });
    // "閉じる" is the dialog's OK: Return presses it.
    made[2]->setDefault(true);
    connect(made[2], &QPushButton::clicked, this, [this] { OnOK(); });
    connect(toolList_, &QListWidget::currentRowChanged, this, [this](int) { showSelected(); });
    // The clicked signal comes from the user only, so setChecked in showSelected doesn't run this.
    // The tool itself is left alone until applyToSelected.
    connect(buttonBox_, &QCheckBox::clicked, this, [this](bool on) {
        enableStripControls(on);
        fillStrip(on, -1);
    });
}

// The preview's chip refers to a tool: it goes before anything else.
CCustomEdit::~CCustomEdit() {
    // previewChip_ dies with this class's members, while the view is a child widget that the
    // QWidget base deletes later; in between it would point to a destroyed chip.
    if (preview_) preview_->setChip(nullptr);
}

// Qt reports -1 when no row is current. The upper check matters because callers index
// shelf_.tools() with the result directly.
int CCustomEdit::selectedRow() const {
    const int row = toolList_->currentRow();
    return row >= 0 && size_t(row) < shelf_.tools().size() ? row : -1;
}

bool CCustomEdit::OnInitDialog() {
    CustomIconDialog::OnInitDialog();
    {
        const QSignalBlocker quiet(toolList_);
        for (const auto& tool : shelf_.tools()) toolList_->addItem(toolText(*tool));
    }
    // The strip is filled from the sheet, so the sheet has to be built before the first fillStrip.
    sheet_.rebuild();
    fillStrip(true, -1);
    labelBox_->setCurrentIndex(0);
    if (toolList_->count() > 0) {
        // Blocked so that showSelected doesn't run from the signal as well; the call below runs
        // once and also covers an empty list.
        const QSignalBlocker quiet(toolList_);
        toolList_->setCurrentRow(0);
    }
    showSelected();
    return true;
}

// The view lets go of the old chip before it is destroyed. Null, or a tool without an icon, leaves
// the preview empty, and callers use that to release a tool before changing it.
void CCustomEdit::showInPreview(CCustomToolChipCommand* tool) {
    preview_->setChip(nullptr);
    previewChip_.reset();
    if (tool && tool->icon) {
        previewChip_ = std::make_unique<CustomToolChip>(*tool);
        preview_->setChip(previewChip_.get());
        preview_->setPressed(true);
    }
    preview_->update();
}

// With no row selected the name is cleared, the box unticked and the strip emptied and disabled,
// just as for a tool without an icon apart from the name.
void CCustomEdit::showSelected() {
    const int row = selectedRow();
    CCustomToolChipCommand* tool = row >= 0 ? shelf_.tools()[size_t(row)].get() : nullptr;
    nameEdit_->setText(tool ? toolText(*tool) : QString());
    const bool withIcon = tool && tool->icon;
    buttonBox_->setChecked(withIcon);
    if (withIcon) {
        // A tool without a colour block hides the spots, and the sheet keeps the spot colour it
        // had.
        if (tool->colorBlock) sheet_.setSpotColour(tool->colorBlock->color1);
        sheet_.showSpots(tool->colorBlock != nullptr);
        enableStripControls(true);
        fillStrip(true, -1);
    } else {
        enableStripControls(false);
        fillStrip(false, -1);
    }
    showInPreview(withIcon ? tool : nullptr);
}

// A click in the strip makes its icon the candidate, so the preview no longer counts as chosen.
void CCustomEdit::stripClicked() {
    preview_->setPressed(false);
}

void CCustomEdit::otherNotify(uint32_t id) {
    if (id != kEditPreview || !preview_->chip()) return;
    // An emptied strip forgets its selection; the tool keeps the icon it has.
    strip_->setItems(nullptr, 0, -1);
    // With the box ticked this puts the icons back, but with none selected, so applyToSelected
    // finds no choice and changes neither the icon nor the label colour.
    fillStrip(buttonBox_->isChecked(), -1);
    preview_->setPressed(true);
}

// The sheet was built anew and a deletion shifts the later indices, so the selection starts over
// at item 0.
void CCustomEdit::userIconsChanged() {
    fillStrip(buttonBox_->isChecked(), 0);
}

// The name is stored before the icon is handled, so a rename stands even when no icon can be made.
// A ticked box without a strip selection changes the name alone.
void CCustomEdit::applyToSelected() {
    const int row = selectedRow();
    if (row < 0) return;
    CCustomToolChipCommand& tool = *shelf_.tools()[size_t(row)];
    // The field holds only what CP932 can; an untouched name keeps its stored bytes.
    if (!cp932FieldsTakeable(*this)) return;
    if (nameEdit_->text() != toolText(tool))
        if (std::optional<std::string> name = cp932FromUtf8(nameEdit_->text().toStdString()))
            tool.name = *name;
    // The text is read back from the tool, so the row shows the stored name even if the conversion
    // gave nothing.
    toolList_->item(row)->setText(toolText(tool));
    const int32_t chosen = strip_->selectedItem();
    if (buttonBox_->isChecked() && chosen >= 0) {
        std::unique_ptr<JQ::FBitmap> icon = sheet_.makeIcon(chosen);
        if (!icon) return;
        tool.labelColor = labelColour();
        if (tool.icon) {
            // The chip is released while the old icon still exists; the assignment below destroys
            // that icon.
            showInPreview(nullptr);
            tool.icon = std::move(icon);
            if (CCustomToolFrame* panel = shelf_.panelListing(tool)) panel->update();
        } else {
            tool.icon = std::move(icon);
            tool.x = 0;
            tool.y = 0;
            // A tool whose panel cannot be made keeps no icon: it would be listed nowhere.
            if (!shelf_.makePanel(&tool)) {
                tool.icon.reset();
                // Goes together with the icon: as when the box is unticked, a tool left without an
                // icon belongs to no panel.
                tool.panelId = CCustomToolChipCommand::kNoPanel;
            }
        }
        showInPreview(tool.icon ? &tool : nullptr);
    } else if (!buttonBox_->isChecked() && tool.icon) {
        showInPreview(nullptr);
        // The tool leaves its panel while its icon and panelId are still set; both are cleared
        // afterwards.
        shelf_.leavePanel(tool);
        tool.icon.reset();
        tool.panelId = CCustomToolChipCommand::kNoPanel;
        raise();
    }
}

// The preview goes first because its chip is built on the tool about to be deleted.
void CCustomEdit::deleteSelected() {
    const int row = selectedRow();
    if (row < 0) return;
    showInPreview(nullptr);
    shelf_.deleteTool(size_t(row));
    {
        // Taking the current item moves the selection and would run showSelected in the middle of
        // the change.
        const QSignalBlocker quiet(toolList_);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete toolList_->takeItem(row);
        // Deleting row 2 of 3 selects row 1. Deleting the only row gives min(0, -1) = -1, which
        // selects nothing.
        toolList_->setCurrentRow(std::min(row, toolList_->count() - 1));
    }
    showSelected();
}

void CCustomEdit::paintEvent(QPaintEvent* event) {
    CustomIconDialog::paintEvent(event);
    QPainter painter(this);
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
    // hence 1 and not 2 on the right and bottom. The inner line touches the view and the outer one
    // surrounds it.
    const QRect around = preview_->geometry().adjusted(-2, -2, 1, 1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(around);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(around.adjusted(1, 1, -1, -1));
}
