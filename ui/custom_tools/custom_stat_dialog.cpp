/*
 * Runs the form in which a custom tool's contents, name and button icon are chosen. The public
 * fields carry data both ways: the caller sets them first, OnInitDialog copies them into the
 * controls, and OnOK copies the controls back and makes resultIcon. In between, updateOk keeps the
 * OK button in step with okAllowed, while the strip shows the cells of the shared sheet_.
 * selectedIcon is the exception, since it follows clicks on the strip at once and not only on OK.
 */
#include "ui/custom_tools/custom_stat_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "engine/bitmap/node/fbitmap.h"
#include "platform/controls/control_id.h"
#include "ui/controls/bars/icon_list.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/custom_tools/custom_tool_names.h"

namespace {

constexpr int kStatName = 2873, kStatDrawing = 2874, kStatDetail = 2875, kStatBrush = 2876,
              kStatColour = 2877, kStatButton = 2878, kStatStrip = 2879, kStatScrollBar = 2880,
              kStatFromSelection = 2881, kStatFromFile = 2882, kStatDeleteIcon = 2883,
              kStatLabel = 2891;

QCheckBox* statCheckBox(QWidget* parent, int id, const char* text, QRect at) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    platform::setControlId(*box, id);
    box->setGeometry(at);
    return box;
}

}  // namespace

CCustomStat::CCustomStat(CustomIconSources sources, QWidget* parent)
    : CustomIconDialog(kTemplateId, std::move(sources),
                       {kStatStrip, kStatScrollBar, kStatLabel, kStatFromSelection, kStatFromFile,
                        kStatDeleteIcon},
                       parent),
      name(kDefaultCustomToolName) {
    setWindowTitle(QString::fromUtf8("ｶｽﾀﾑﾂｰﾙに追加"));
    setFixedSize(372, 330);

    // The boxes framed by a group are its siblings, so their positions are dialog coordinates and
    // not relative to the group.
    auto* contents = new QGroupBox(QString::fromUtf8("記録する内容"), this);
    contents->setGeometry(8, 6, 356, 90);
    drawingBox_ = statCheckBox(this, kStatDrawing, "描画ﾂｰﾙ", {18, 24, 150, 20});
    detailBox_ = statCheckBox(this, kStatDetail, "詳細設定の設定値", {38, 46, 170, 20});
    brushBox_ = statCheckBox(this, kStatBrush, "ﾌﾞﾗｼｵﾌﾟｼｮﾝの設定値", {38, 68, 170, 20});
    colourBox_ = statCheckBox(this, kStatColour, "ｶﾗｰﾂｰﾙ", {220, 24, 130, 20});

    auto* nameLabel = new QLabel(QString::fromUtf8("ﾂｰﾙ名"), this);
    nameLabel->setGeometry(10, 106, 56, 20);
    nameEdit_ = new QLineEdit(this);
    platform::setControlId(*nameEdit_, kStatName, QString());
    nameEdit_->setGeometry(70, 104, 294, 22);
    // Tool names are stored as CP932.
    guardCp932Field(*nameEdit_);

    auto* buttonGroup = new QGroupBox(QString::fromUtf8("ボタンとｱｲｺﾝの設定"), this);
    buttonGroup->setGeometry(8, 134, 356, 154);
    buttonBox_ = statCheckBox(this, kStatButton, "ﾎﾞﾀﾝを作成する", {18, 154, 160, 20});
    auto* labelLabel = new QLabel(QString::fromUtf8("ﾗﾍﾞﾙ"), this);
    labelLabel->setGeometry(230, 154, 40, 20);
    makeStripControls({18, 218}, 336, {274, 152}, {18, 244});

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    platform::setControlId(*okButton_, kIdOk);
    okButton_->setGeometry(204, 298, 76, 26);
    okButton_->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, kIdCancel);
    cancel->setGeometry(288, 298, 76, 26);
    cancel->setAutoDefault(false);
    // As siblings, the group boxes must lie lowest in the stack, or they could cover the controls
    // they frame and take their clicks.
    for (QWidget* widget : std::initializer_list<QWidget*>{contents, buttonGroup}) widget->lower();

    connect(okButton_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(nameEdit_, &QLineEdit::textChanged, this, [this] { updateOk(); });
    // clicked fires for the user only and not for setChecked, so OnInitDialog has to set the
    // dependent states itself.
    connect(drawingBox_, &QCheckBox::clicked, this, [this](bool on) {
        detailBox_->setEnabled(on);
        brushBox_->setEnabled(on);
        updateOk();
    });
    // Spots are switched on the existing sheet, so a repaint of the strip is enough and no rebuild
    // is needed.
    connect(colourBox_, &QCheckBox::clicked, this, [this](bool on) {
        sheet_.showSpots(on);
        strip_->update();
        updateOk();
    });
    for (QCheckBox* box : {detailBox_, brushBox_})
        connect(box, &QCheckBox::clicked, this, [this] { updateOk(); });
    connect(buttonBox_, &QCheckBox::clicked, this, [this] { buttonBoxClicked(); });
}

CCustomStat::~CCustomStat() = default;

void CCustomStat::setToolIcon(JQ::FBitmap* icon) {
    sheet_.setToolIcon(icon);
}

bool CCustomStat::OnInitDialog() {
    CustomIconDialog::OnInitDialog();
    drawingBox_->setChecked(drawingTool);
    colourBox_->setChecked(colourTool);
    detailBox_->setChecked(detailSettings);
    brushBox_->setChecked(brushOptions);
    detailBox_->setEnabled(drawingTool);
    brushBox_->setEnabled(drawingTool);
    sheet_.showSpots(colourTool);
    // This brings in an icon given to setToolIcon, so it must come before the strip is filled from
    // the sheet.
    sheet_.rebuild();
    fillStrip(true, selectedIcon);
    labelBox_->setCurrentIndex(0);
    nameEdit_->setText(QString::fromStdString(name));
    buttonBox_->setChecked(true);
    enableStripControls(true);
    // setText signals only when the text changes; an empty name would otherwise leave the OK
    // button's state unset.
    updateOk();
    return true;
}

// A disabled box keeps its check mark, so the two settings count only together with the drawing
// box. With colour off, drawing on and both settings off the answer is false, as the tool would
// record nothing.
bool CCustomStat::okAllowed() const {
    if (nameEdit_->text().isEmpty()) return false;
    if (colourBox_->isChecked()) return true;
    return drawingBox_->isChecked() && (detailBox_->isChecked() || brushBox_->isChecked());
}

void CCustomStat::updateOk() {
    okButton_->setEnabled(okAllowed());
}

// selectedIcon is left alone here, so checking the box again can restore the earlier choice.
void CCustomStat::buttonBoxClicked() {
    const bool on = buttonBox_->isChecked();
    enableStripControls(on);
    fillStrip(on, selectedIcon);
}

void CCustomStat::stripClicked() {
    selectedIcon = strip_->selectedItem();
}

void CCustomStat::userIconsChanged() {
    fillStrip(buttonBox_->isChecked(), selectedIcon);
}

void CCustomStat::OnOK() {
    // Enter reaches here without the button: the same rule holds.
    if (!okAllowed() || !cp932FieldsTakeable(*this)) return;
    // A null resultIcon tells the caller that there is no button, so one left from an earlier OK
    // must not survive.
    resultIcon.reset();
    const int32_t chosen = strip_->selectedItem();
    if (buttonBox_->isChecked() && chosen >= 0) resultIcon = sheet_.makeIcon(chosen);
    name = nameEdit_->text().toStdString();
    drawingTool = drawingBox_->isChecked();
    colourTool = colourBox_->isChecked();
    // The two settings are reported as checked even while the drawing box is off; readers must
    // test drawingTool first.
    detailSettings = detailBox_->isChecked();
    brushOptions = brushBox_->isChecked();
    CustomIconDialog::OnOK();
}
