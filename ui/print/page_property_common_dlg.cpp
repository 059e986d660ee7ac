/*
 * Builds the general page of the print settings and keeps its controls and record_ in step.
 * showValues fills the controls from record_; a user's change then runs a handler that updates
 * record_, works out the dependent values, places the image and redraws, and store copies the
 * result out. Sizes are hundredths of a millimetre, while the fields take whole millimetres or a
 * percentage. The handlers hang on signals that Qt sends for user actions, so the program can
 * write to controls without starting them; the textChanged connections are the exception and do no
 * more than hold ranges and move the spin.
 */
#include "ui/print/page_property_common_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/controls/mul_div.h"
#include "platform/print/printer_record.h"
#include "ui/controls/color_button.h"
#include "ui/controls/spin_custom.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/print/print_paper_combo_box.h"

namespace {

// The numeric id becomes the object name, by which the control can be looked up. Without a text
// the accessible name is left unset.
template <typename W>
W* commonControl(W* widget, int id, const QString& text = {}) {
    widget->setObjectName(QString::number(id));
    if (!text.isEmpty()) widget->setAccessibleName(text);
    return widget;
}

QLineEdit* commonEdit(QWidget* parent, int id, int length, const QString& label) {
    auto* edit = commonControl(new QLineEdit(parent), id, label);
    edit->setMaxLength(length);
    return edit;
}

// An edit field with the application's spin attached at its right edge: the spin writes its
// value into the field, and its notifications go to the owner's handler.
class SpinEditPair : public QWidget, public platform::NotifyReceiver {
  public:
    // The width of the arrow pair beside its field.
    static constexpr int kSpinWidth = 16;

    SpinEditPair(QWidget* parent, int editId, int spinId) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::number(editId));
        spin = new FCustomSpin(this, static_cast<uint32_t>(spinId));
        spin->setFixedSize(kSpinWidth, edit->sizeHint().height());
        spin->setBuddy(edit);
        row->addWidget(edit);
        row->addWidget(spin);
    }
    void onNotify(uint32_t, const platform::NotifyHeader& hdr) override {
        // Notifications of other kinds are dropped, as are those that come before onSpin is set.
        if (hdr.kind == platform::NotifyKind::Spin && onSpin) onSpin(hdr.code);
    }

    QLineEdit* edit = nullptr;
    FCustomSpin* spin = nullptr;
    std::function<void(uint32_t code)> onSpin;
};

}  // namespace

// Controls are built first and connected last, so no handler runs on the texts and ranges set
// during construction. The page and its group boxes own the widgets as Qt parents.
PagePropertyCommonDlg::PagePropertyCommonDlg(QWidget* parent) : PagePropertyPage(parent) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("一般"));
    auto* grid = new QGridLayout(this);

    auto* sizeGroup = new QGroupBox(QStringLiteral("画像ｻｲｽﾞ"), this);
    auto* sizeGrid = new QGridLayout(sizeGroup);
    const char* modeTexts[] = {"定型(&P):", "実寸(&Y):", "拡縮(&A):"};
    auto* modes = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        sizeModes_[i] = commonControl(new QRadioButton(QString::fromUtf8(modeTexts[i]), sizeGroup),
                                      1558 + i, QString::fromUtf8(modeTexts[i]));
        // The button ids 0 to 2 are the values of record_.sizeMode: fit, measured size,
        // percentage. onSizeMode stores the id as it comes.
        modes->addButton(sizeModes_[i], i);
        sizeGrid->addWidget(sizeModes_[i], i, 0);
    }
    // The order of the items is the numbering of record_.fitType: onFitType stores the index and
    // showValues selects by it, so moving an item would change what existing records mean.
    fitList_ = commonControl(new QComboBox(sizeGroup), 1552);
    for (const char* item : {"等倍", "自動ﾌｨｯﾄ", "縦ﾌｨｯﾄ", "横ﾌｨｯﾄ", "任意"})
        fitList_->addItem(QString::fromUtf8(item));
    sizeGrid->addWidget(fitList_, 0, 1, 1, 4);
    width_ = commonEdit(sizeGroup, 1551, 7, QStringLiteral("横:"));
    height_ = commonEdit(sizeGroup, 1540, 7, QStringLiteral("縦:"));
    sizeGrid->addWidget(new QLabel(QStringLiteral("横:"), sizeGroup), 1, 1);
    sizeGrid->addWidget(width_, 1, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("縦:"), sizeGroup), 1, 3);
    sizeGrid->addWidget(height_, 1, 4);
    sizeGrid->addWidget(new QLabel(QStringLiteral("mm"), sizeGroup), 1, 5);
    // The percentage's arrows sit on its field and write into it.
    auto* percentPair = new SpinEditPair(sizeGroup, 1541, 1554);
    percent_ = percentPair->edit;
    percent_->setAccessibleName(QStringLiteral("%"));
    percent_->setMaxLength(7);
    spin_ = percentPair->spin;
    // A provisional range; showValues sets the upper end from the image.
    spin_->minimum = 0;
    spin_->maximum = 9999;
    sizeGrid->addWidget(percentPair, 2, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("%"), sizeGroup), 2, 2);
    grid->addWidget(sizeGroup, 0, 0, 1, 2);

    tiling_ = commonControl(new QCheckBox(QStringLiteral("分割(&F):"), this), 1545,
                            QStringLiteral("分割(&F):"));
    tilesAcross_ = commonEdit(this, 1555, 3, QStringLiteral("横:"));
    tilesDown_ = commonEdit(this, 1543, 3, QStringLiteral("縦:"));
    auto* tileRow = new QHBoxLayout;
    tileRow->addWidget(tiling_);
    tileRow->addWidget(new QLabel(QStringLiteral("横:"), this));
    tileRow->addWidget(tilesAcross_);
    tileRow->addWidget(new QLabel(QStringLiteral("縦:"), this));
    tileRow->addWidget(tilesDown_);
    tileRow->addWidget(new QLabel(QStringLiteral("ﾍﾟｰｼﾞ"), this));
    grid->addLayout(tileRow, 1, 0, 1, 2);

    auto* backGroup = new QGroupBox(QStringLiteral("背景色"), this);
    auto* backRow = new QHBoxLayout(backGroup);
    white_ = commonControl(new QRadioButton(QStringLiteral("白"), backGroup), 1188,
                           QStringLiteral("白"));
    coloured_ = commonControl(new QRadioButton(QStringLiteral("色の設定"), backGroup), 1189,
                              QStringLiteral("色の設定"));
    colour_ = new FColorButton(backGroup);
    colour_->setObjectName(QStringLiteral("1190"));
    backRow->addWidget(white_);
    backRow->addWidget(coloured_);
    backRow->addWidget(colour_);
    grid->addWidget(backGroup, 2, 0);

    auto* orientGroup = new QGroupBox(QStringLiteral("印刷の向き"), this);
    auto* orientRow = new QHBoxLayout(orientGroup);
    portrait_ = commonControl(new QRadioButton(QStringLiteral("縦"), orientGroup), 1556,
                              QStringLiteral("縦"));
    landscape_ = commonControl(new QRadioButton(QStringLiteral("横"), orientGroup), 1557,
                               QStringLiteral("横"));
    orientRow->addWidget(portrait_);
    orientRow->addWidget(landscape_);
    grid->addWidget(orientGroup, 2, 1);
    addCommonRows(grid, 3);

    // idClicked, activated, clicked and textEdited stay silent on setChecked, setCurrentIndex and
    // setText. Using toggled or currentIndexChanged here would make showValues and the handlers
    // set each other off.
    connect(modes, &QButtonGroup::idClicked, this, &PagePropertyCommonDlg::onSizeMode);
    connect(fitList_, &QComboBox::activated, this, &PagePropertyCommonDlg::onFitType);
    connect(width_, &QLineEdit::textEdited, this, &PagePropertyCommonDlg::onWidthTyped);
    connect(height_, &QLineEdit::textEdited, this, &PagePropertyCommonDlg::onHeightTyped);
    // Every new text of the percentage, typed or written by the program, is held to its range
    // and moved into the spin; only a typed one changes the size.
    connect(percent_, &QLineEdit::textChanged, this, &PagePropertyCommonDlg::followPercent);
    connect(percent_, &QLineEdit::textEdited, this, &PagePropertyCommonDlg::onPercentTyped);
    percentPair->onSpin = [this](uint32_t code) { onPercentSpin(code); };
    connect(tiling_, &QCheckBox::clicked, this, &PagePropertyCommonDlg::onTiling);
    // The count goes by reference into record_, so one handler serves both fields.
    connect(tilesAcross_, &QLineEdit::textEdited, this,
            [this] { onTileCountTyped(tilesAcross_, record_.tilesAcross); });
    connect(tilesDown_, &QLineEdit::textEdited, this,
            [this] { onTileCountTyped(tilesDown_, record_.tilesDown); });
    // Counts written by the program are only held to their range.
    for (QLineEdit* edit : {tilesAcross_, tilesDown_}) {
        // Text that is not a number, such as an emptied field, is left alone so that the user can
        // go on typing. A count of 0 becomes 1; the setText sends this signal once more, and the
        // held value then passes.
        connect(edit, &QLineEdit::textChanged, this, [edit] {
            bool ok = false;
            const int typed = edit->text().toInt(&ok);
            if (ok && (typed < 1 || typed > 999))
                edit->setText(QString::number(std::clamp(typed, 1, 999)));
        });
    }
    connect(white_, &QRadioButton::clicked, this, [this] {
        record_.whiteBackground = 1;
        record_.backgroundColor = 0xFFFFFF;
        colour_->setColor(0xFFFFFF);
    });
    // Just the flag changes: the colour stays what it was, which is white after a click on the
    // white button, until another is chosen.
    connect(coloured_, &QRadioButton::clicked, this, [this] { record_.whiteBackground = 0; });
    connect(colour_, &QPushButton::clicked, this, &PagePropertyCommonDlg::onChooseBackground);
    // The printer takes the orientation before readPaper runs, and the fit comes last because it
    // is worked out from the sheet area and margins. The paper list below keeps the same order.
    auto orient = [this](int orientation) {
        printer_.setOrientation(orientation);
        readPaper();
        afterPaperChange();
    };
    connect(portrait_, &QRadioButton::clicked, this,
            [orient] { orient(platform::kDmOrientPortrait); });
    connect(landscape_, &QRadioButton::clicked, this,
            [orient] { orient(platform::kDmOrientLandscape); });
    connect(paperList_, &QComboBox::activated, this, [this] {
        printer_.setPaperId(paperList_->selectedPaperId());
        readPaper();
        afterPaperChange();
    });
}

// For the fit types from kAutoFit to kFitWidth the stored record has no print options, so
// drawPageDecorations draws nothing for it. record_ keeps its options, and they are stored again
// once another fit type is chosen.
void PagePropertyCommonDlg::store(PageSetupData& record) const {
    record = record_;
    if (record.fitType >= page_geometry::kAutoFit && record.fitType <= page_geometry::kFitWidth)
        record.printOptions = 0;
}

// Works out the printed size for a fit type in 2540ths of an inch, the record's own unit. A free
// size is kept as it is. Just record_ changes here: the caller shows the size, places the image
// and redraws.
void PagePropertyCommonDlg::fitSize(int32_t fitType) {
    if (fitType == page_geometry::kFreeSize) return;
    const page_geometry::Size size =
        page_geometry::printedSize(fitType, image(), sheetArea(), margins_, 2540,
                                   {record_.printedWidth, record_.printedHeight});
    record_.printedWidth = size.width;
    record_.printedHeight = size.height;
}

void PagePropertyCommonDlg::showValues() {
    // The limits must be known before showSize writes the percentage, since that text runs
    // followPercent, which clamps to percentLimit_.
    limit_ = page_geometry::printedSizeLimit(image());
    percentLimit_ = page_geometry::percentLimit(image());
    spin_->minimum = 0;
    spin_->maximum = std::max(0, percentLimit_);
    // A mode or fit type out of range is clamped for the controls alone; record_ keeps its value.
    const int mode = std::clamp(record_.sizeMode, 0, 2);
    sizeModes_[mode]->setChecked(true);
    fitList_->setCurrentIndex(std::clamp(record_.fitType, 0, 4));
    // Modes 1 and 2 show the stored size; mode 0 works it out anew for the present sheet.
    if (mode == 0) fitSize(record_.fitType);
    showSize();
    // The tick follows the counts and not the stored flag: 1 by 1 is unticked, 2 by 1 ticked.
    const bool tiled = !(record_.tilesAcross == 1 && record_.tilesDown == 1);
    tiling_->setChecked(tiled);
    tilesAcross_->setText(QString::number(record_.tilesAcross));
    tilesDown_->setText(QString::number(record_.tilesDown));
    (record_.whiteBackground ? white_ : coloured_)->setChecked(true);
    colour_->setColor(uint32_t(record_.backgroundColor));
    (printer_.isPortrait() ? portrait_ : landscape_)->setChecked(true);
}

// Shows the size of record_ in millimetres and as a percentage; the new percentage text also moves
// the spin, through followPercent. The earlier loading_ is put back instead of false, so a call
// made while it is already set does not clear it.
void PagePropertyCommonDlg::showSize() {
    const bool was = loading_;
    loading_ = true;
    showMillimetres(width_, record_.printedWidth);
    showMillimetres(height_, record_.printedHeight);
    const int32_t percent =
        page_geometry::scalePercent({record_.printedWidth, record_.printedHeight}, image());
    percent_->setText(QString::number(percent));
    loading_ = was;
}

// Marks the size as the user's own, so that a later fitSize leaves it alone. Setting the index
// does not send activated, so onFitType does not run.
void PagePropertyCommonDlg::setFree() {
    record_.fitType = page_geometry::kFreeSize;
    fitList_->setCurrentIndex(page_geometry::kFreeSize);
}

// Choosing a mode leaves the size as it is and moves the focus to the mode's first control; the
// size changes once a value is entered there.
void PagePropertyCommonDlg::onSizeMode(int mode) {
    record_.sizeMode = mode;
    QWidget* next[] = {fitList_, width_, percent_};
    next[mode]->setFocus();
}

// Choosing a fit also switches to mode 0, whichever mode was set. With the free type fitSize
// returns at once, and the present size stays.
void PagePropertyCommonDlg::onFitType(int index) {
    record_.fitType = index;
    fitSize(index);
    placeImage();
    record_.sizeMode = 0;
    sizeModes_[0]->setChecked(true);
    showSize();
    redraw();
}

// Takes a typed width and derives the height from the image's proportions. For an image of 3000 by
// 2000 pixels, 150 mm gives a width of 15000 and a height of 15000 * 2000 / 3000 = 10000, shown as
// 100. Writing the height field does not send textEdited, so onHeightTyped does not answer back.
void PagePropertyCommonDlg::onWidthTyped() {
    int32_t mm = 0;
    if (!readNumber(width_, mm)) return;
    // The field holds at most 7 characters, so mm * 100 stays below 1,000,000,000 and fits in 32
    // bits. With a limit of 50000, a typed 600 is held to 50000 and the field is rewritten as 500.
    const int32_t width = std::clamp(mm * 100, 0, limit_.width);
    if (width != mm * 100) width_->setText(QString::number(width / 100));
    record_.printedWidth = width;
    record_.sizeMode = 1;
    sizeModes_[1]->setChecked(true);
    record_.printedHeight = platform::MulDiv(width, record_.imageHeight, record_.imageWidth);
    height_->setText(QString::number(record_.printedHeight / 100));
    placeImage();
    const int32_t percent =
        page_geometry::scalePercent({record_.printedWidth, record_.printedHeight}, image());
    // This text reaches followPercent, which moves the spin, but not onPercentTyped, which would
    // replace the typed size by one rounded to a whole percentage.
    percent_->setText(QString::number(percent));
    setFree();
    redraw();
}

// The mirror of onWidthTyped: the height leads and the width follows. For the same image 100 mm
// gives 10000 * 3000 / 2000 = 15000.
void PagePropertyCommonDlg::onHeightTyped() {
    int32_t mm = 0;
    if (!readNumber(height_, mm)) return;
    const int32_t height = std::clamp(mm * 100, 0, limit_.height);
    if (height != mm * 100) height_->setText(QString::number(height / 100));
    record_.printedHeight = height;
    record_.sizeMode = 1;
    sizeModes_[1]->setChecked(true);
    record_.printedWidth = platform::MulDiv(height, record_.imageWidth, record_.imageHeight);
    showMillimetres(width_, record_.printedWidth);
    placeImage();
    const int32_t percent =
        page_geometry::scalePercent({record_.printedWidth, record_.printedHeight}, image());
    percent_->setText(QString::number(percent));
    setFree();
    redraw();
}

// Holds the percentage to 0 up to percentLimit_ and hands it to the spin, without touching the
// size. With a limit of 400, a typed 900 is rewritten as 400, and the call that this text causes
// moves the spin.
void PagePropertyCommonDlg::followPercent() {
    int32_t typed = 0;
    if (!readNumber(percent_, typed)) return;
    const int32_t percent = std::clamp(typed, 0, percentLimit_);
    // Rewriting the text comes back here with the held value.
    if (percent != typed) return percent_->setText(QString::number(percent));
    // Nothing to do when the spin itself wrote the text. Otherwise its value is set directly, so
    // it has to be told to repaint.
    if (spin_->value == percent) return;
    spin_->value = percent;
    spin_->update();
}

void PagePropertyCommonDlg::onPercentSpin(uint32_t code) {
    if (code != FCustomSpin::kSteppedUp && code != FCustomSpin::kSteppedDown &&
        code != FCustomSpin::kDragged)
        return;
    // The spin has written its value into the field; the arrows change the size as typing does.
    if (percent_->text() != QString::number(spin_->value))
        percent_->setText(QString::number(spin_->value));
    // A text set by the program does not send textEdited, so the size is changed by calling the
    // handler directly.
    percent_->setFocus();
    onPercentTyped();
}

void PagePropertyCommonDlg::onPercentTyped() {
    // The edit tells of typing before it tells of the new text: hold it to its range first.
    followPercent();
    // Read again after followPercent, which may have rewritten the field: a 900 held to 400 is now
    // read as 400.
    int32_t percent = 0;
    if (!readNumber(percent_, percent)) return;
    record_.sizeMode = 2;
    sizeModes_[2]->setChecked(true);
    const page_geometry::Size size = page_geometry::sizeForPercent(percent, image());
    record_.printedWidth = size.width;
    record_.printedHeight = size.height;
    // The percentage field is not written back from the new size, so rounding cannot alter what
    // the user is typing.
    showMillimetres(width_, size.width);
    showMillimetres(height_, size.height);
    placeImage();
    setFree();
    redraw();
}

void PagePropertyCommonDlg::onChooseBackground() {
    // Multiplying by 257 spreads a byte over 16 bits: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    // The high byte taken below gives the same value back, so an unchanged colour survives the
    // round trip.
    const auto channel = [c = record_.backgroundColor](int shift) {
        return ((c >> shift) & 0xFF) * 257;
    };
    const std::optional<ColorSpec> chosen =
        chooseColor(this, ColorSpec::rgb(channel(0), channel(8), channel(16)));
    // A cancelled choice leaves the colour, the flag and the buttons as they were.
    if (!chosen) return;
    // The record keeps the high byte of each 16-bit channel, red lowest.
    record_.backgroundColor = ((chosen->red >> 8) & 0xFF) | ((chosen->green >> 8) & 0xFF) << 8 |
                              ((chosen->blue >> 8) & 0xFF) << 16;
    record_.whiteBackground = 0;
    colour_->setColor(uint32_t(record_.backgroundColor));
    coloured_->setChecked(true);
}

// Switching tiling off puts both counts back to 1; switching it on keeps them. A size set by a fit
// type is then worked out again, and the fields are rewritten just when it changed.
void PagePropertyCommonDlg::onTiling(bool on) {
    record_.tiling = on ? 1 : 0;
    if (!on) {
        record_.tilesAcross = record_.tilesDown = 1;
        tilesAcross_->setText(QStringLiteral("1"));
        tilesDown_->setText(QStringLiteral("1"));
    }
    const page_geometry::Size before{record_.printedWidth, record_.printedHeight};
    fitSize(record_.fitType);
    if (!(before == page_geometry::Size{record_.printedWidth, record_.printedHeight})) showSize();
    placeImage();
    redraw();
}

void PagePropertyCommonDlg::onTileCountTyped(QLineEdit* edit, int32_t& count) {
    int32_t typed = 0;
    if (!readNumber(edit, typed)) return;
    // count is a field of record_, so it must be written before the two counts are tested below.
    count = std::clamp(typed, 1, 999);
    if (count != typed) edit->setText(QString::number(count));
    const bool tiled = !(record_.tilesAcross == 1 && record_.tilesDown == 1);
    // setChecked does not send clicked, so onTiling does not run and reset the counts. Going back
    // to 1 by 1 unticks the box.
    tiling_->setChecked(tiled);
    record_.tiling = tiled ? 1 : 0;
    const page_geometry::Size before{record_.printedWidth, record_.printedHeight};
    fitSize(record_.fitType);
    if (!(before == page_geometry::Size{record_.printedWidth, record_.printedHeight})) showSize();
    placeImage();
    redraw();
}

// Called once the new paper has been read. In mode 0 the size follows the sheet; a measured or
// percentage size stays as entered and is marked free, so that a later change of tiling does not
// refit it.
void PagePropertyCommonDlg::afterPaperChange() {
    if (record_.sizeMode == 0) {
        fitSize(record_.fitType);
        showSize();
    } else {
        setFree();
    }
    placeImage();
    redraw();
}
