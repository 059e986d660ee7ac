/*
 * Lets the user choose where the image starts on the paper, which extras are printed with it, and
 * the paper itself. User actions write straight into the page's own `record_` and redraw the
 * thumbnail, while showValues goes the other way and fills the controls from the record when the
 * page is loaded. Preset and typed position are kept in step: choosing a preset computes left and
 * top, and typing either of them looks up the matching preset. The handlers hang on signals that
 * only user input raises, so values written by the code do not set them off again.
 */
#include "ui/print/page_property_option_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "ui/print/print_paper_combo_box.h"

namespace {

// The option boxes: id, text and bit; the fifth and sixth carry the bleed and frame widths.
struct OptionBox {
    // The array index is at once the box's place in `options_` and its row in the grid, so
    // reordering entries also means changing kBleedBox and kFrameBox.
    int id;
    const char* text;
    uint16_t bit;
};
constexpr OptionBox kOptionBoxes[] = {
    {1020, "表題(&T)", 0x01},     {1191, "副題(&S)", 0x02},        {1192, "ｺｰﾅｰﾄﾝﾎﾞ(&M)", 0x08},
    {1193, "ｾﾝﾀｰﾄﾝﾎﾞ(&R)", 0x10}, {1194, "裁ちしろ(&D)...", 0x20}, {1195, "枠線(&B)...", 0x40},
};
constexpr int kBleedBox = 4;
constexpr int kFrameBox = 5;

// Returns the widget it was given, so that a control can be created, named and assigned in one
// expression.
template <typename W>
W* optionControl(W* widget, int id, const QString& text = {}) {
    widget->setObjectName(QString::number(id));
    if (!text.isEmpty()) widget->setAccessibleName(text);
    return widget;
}

}  // namespace

PagePropertyOptionDlg::PagePropertyOptionDlg(QWidget* parent) : PagePropertyPage(parent) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("ｵﾌﾟｼｮﾝ"));
    // Makes the shared redraw ask the thumbnail for the frame width, marks and texts as well.
    decoratedThumbnail_ = true;
    auto* grid = new QGridLayout(this);

    auto* placeGroup = new QGroupBox(QStringLiteral("印刷開始位置"), this);
    auto* placeGrid = new QGridLayout(placeGroup);
    auto* modes = new QButtonGroup(this);
    const char* modeTexts[] = {"定型(&R):", "数値(&L):"};
    // The button's id in the group is the value stored as positionMode: 0 for the preset, 1 for
    // typed numbers.
    for (int i = 0; i < 2; ++i) {
        positionModes_[i] =
            optionControl(new QRadioButton(QString::fromUtf8(modeTexts[i]), placeGroup), 1561 + i,
                          QString::fromUtf8(modeTexts[i]));
        modes->addButton(positionModes_[i], i);
        placeGrid->addWidget(positionModes_[i], i, 0);
    }
    // The list index is stored as positionPreset, so the order of the items is part of the
    // record's meaning.
    presetList_ = optionControl(new QComboBox(placeGroup), 1553);
    for (const char* item :
         {"左上", "右上", "左下", "右下", "上下中央", "左右中央", "用紙中央", "任意"})
        presetList_->addItem(QString::fromUtf8(item));
    placeGrid->addWidget(presetList_, 0, 1, 1, 4);
    left_ = optionControl(new QLineEdit(placeGroup), 1550, QStringLiteral("左:"));
    top_ = optionControl(new QLineEdit(placeGroup), 1542, QStringLiteral("上:"));
    placeGrid->addWidget(new QLabel(QStringLiteral("左:"), placeGroup), 1, 1);
    placeGrid->addWidget(left_, 1, 2);
    placeGrid->addWidget(new QLabel(QStringLiteral("上:"), placeGroup), 1, 3);
    placeGrid->addWidget(top_, 1, 4);
    placeGrid->addWidget(new QLabel(QStringLiteral("mm"), placeGroup), 1, 5);
    grid->addWidget(placeGroup, 0, 0, 1, 2);

    auto* optionGroup = new QGroupBox(QStringLiteral("印刷ｵﾌﾟｼｮﾝ"), this);
    auto* optionGrid = new QGridLayout(optionGroup);
    for (int i = 0; i < 6; ++i) {
        const QString text = QString::fromUtf8(kOptionBoxes[i].text);
        options_[i] = optionControl(new QCheckBox(text, optionGroup), kOptionBoxes[i].id, text);
        optionGrid->addWidget(options_[i], i, 0);
        const uint16_t bit = kOptionBoxes[i].bit;
        // The bit is captured by value because the lambda outlives the loop. Clearing one bit
        // leaves the others alone: 0x21 with 0x20 switched off becomes 0x01.
        connect(options_[i], &QCheckBox::clicked, this, [this, bit](bool on) {
            record_.printOptions =
                on ? uint16_t(record_.printOptions | bit) : uint16_t(record_.printOptions & ~bit);
            redraw();
        });
    }
    bleed_ = optionControl(new QLineEdit(optionGroup), 1197);
    frame_ = optionControl(new QLineEdit(optionGroup), 1196);
    optionGrid->addWidget(bleed_, kBleedBox, 1);
    optionGrid->addWidget(new QLabel(QStringLiteral("mm"), optionGroup), kBleedBox, 2);
    optionGrid->addWidget(frame_, kFrameBox, 1);
    optionGrid->addWidget(new QLabel(QStringLiteral("mm"), optionGroup), kFrameBox, 2);
    grid->addWidget(optionGroup, 1, 0, 1, 2);
    addCommonRows(grid, 2);

    // Switching the mode moves the focus to the matching control but leaves left and top as they
    // are; they change once a preset is chosen or a number is typed.
    connect(modes, &QButtonGroup::idClicked, this, [this](int mode) {
        record_.positionMode = mode;
        (mode == 0 ? static_cast<QWidget*>(presetList_) : left_)->setFocus();
    });
    connect(presetList_, &QComboBox::activated, this, &PagePropertyOptionDlg::onPreset);
    connect(left_, &QLineEdit::textEdited, this, [this] { onPositionTyped(left_, record_.left); });
    connect(top_, &QLineEdit::textEdited, this, [this] { onPositionTyped(top_, record_.top); });
    // The limits are in whole millimetres: -50 to 50 for the bleed, 0 to 10 for the frame line.
    connect(bleed_, &QLineEdit::textEdited, this,
            [this] { onWidthTyped(bleed_, -50, 50, record_.bleedWidth, kBleedBox); });
    connect(frame_, &QLineEdit::textEdited, this,
            [this] { onWidthTyped(frame_, 0, 10, record_.frameWidth, kFrameBox); });
    connect(paperList_, &QComboBox::activated, this, &PagePropertyOptionDlg::onPaper);
}

void PagePropertyOptionDlg::showValues() {
    positionModes_[record_.positionMode == 1 ? 1 : 0]->setChecked(true);
    // Only the shown index is clamped; the record keeps its value.
    presetList_->setCurrentIndex(std::clamp(record_.positionPreset, 0, 7));
    // Left and top must be worked out before the two edits below show them.
    placeImage();
    showMillimetres(left_, record_.left);
    showMillimetres(top_, record_.top);
    const bool fitted =
        record_.fitType >= page_geometry::kAutoFit && record_.fitType <= page_geometry::kFitWidth;
    // A fitted size drops the print options from this page's record too, not just from the boxes,
    // so the next store carries the cleared value to the sheet.
    if (fitted) record_.printOptions = 0;
    for (int i = 0; i < 6; ++i) {
        options_[i]->setEnabled(!fitted);
        options_[i]->setChecked((record_.printOptions & kOptionBoxes[i].bit) != 0);
    }
    bleed_->setEnabled(!fitted);
    frame_->setEnabled(!fitted);
    showMillimetres(bleed_, record_.bleedWidth);
    showMillimetres(frame_, record_.frameWidth);
}

void PagePropertyOptionDlg::onPreset(int index) {
    // placeImage reads the preset from the record, so it has to be stored first.
    record_.positionPreset = index;
    placeImage();
    record_.positionMode = 0;
    positionModes_[0]->setChecked(true);
    showMillimetres(left_, record_.left);
    showMillimetres(top_, record_.top);
    redraw();
}

// `value` refers to record_.left or record_.top, so the preset lookup further down already sees
// the new number. Text that is not a whole number, such as an empty edit or a lone minus sign,
// leaves the record alone.
void PagePropertyOptionDlg::onPositionTyped(QLineEdit* edit, int32_t& value) {
    int32_t mm = 0;
    if (!readNumber(edit, mm)) return;
    // The edit shows rounded millimetres, so retyping what it shows can still be a change: 2540 is
    // shown as 25, and typing 25 stores 2500.
    const bool changed = value != mm * 100;
    value = mm * 100;
    record_.positionMode = 1;
    positionModes_[1]->setChecked(true);
    record_.positionPreset =
        page_geometry::presetForPosition({record_.left, record_.top}, sheetArea(), margins_,
                                         {record_.printedWidth, record_.printedHeight});
    presetList_->setCurrentIndex(record_.positionPreset);
    if (changed) redraw();
}

void PagePropertyOptionDlg::onWidthTyped(QLineEdit* edit, int32_t low, int32_t high, int32_t& value,
                                         int box) {
    int32_t typed = 0;
    if (!readNumber(edit, typed)) return;
    const int32_t mm = std::clamp(typed, low, high);
    // Out-of-range input is replaced while typing: 12 for the frame line turns into 10 and is
    // stored as 1000.
    if (mm != typed) edit->setText(QString::number(mm));
    value = mm * 100;
    // Typing a width switches its option on. Checking the box from code raises no clicked signal,
    // so the bit has to be set here as well.
    options_[box]->setChecked(true);
    record_.printOptions |= kOptionBoxes[box].bit;
    redraw();
}

// The order counts: the new paper decides the margins and the sheet size, and the fit calculations
// below use both.
void PagePropertyOptionDlg::onPaper() {
    printer_.setPaperId(paperList_->selectedPaperId());
    printer_.appPrintableOffset(margins_.width, margins_.height);
    readPaper();
    const page_geometry::Size printed{record_.printedWidth, record_.printedHeight};
    // In the other size modes the printed size stays and the fit type is derived anew for the new
    // paper. In mode 0 the fit type stays and the size follows it, unless the type is free.
    if (record_.sizeMode != 0) {
        record_.fitType =
            page_geometry::fitTypeForSize(printed, image(), sheetArea(), margins_, 2540);
    } else if (record_.fitType != page_geometry::kFreeSize) {
        const page_geometry::Size size = page_geometry::printedSize(
            record_.fitType, image(), sheetArea(), margins_, 2540, printed);
        record_.printedWidth = size.width;
        record_.printedHeight = size.height;
    }
    redraw();
}
