/*
 * Lets the user set up a new picture and hands the settings back on OK. Each length is held twice,
 * as pixels in curWidth_ and curHeight_ and as millimetres in mmWidth_ and mmHeight_; the unit
 * decides which one the field shows. The control handlers work on these and on settings, and
 * OnOK() turns them into the final settings.width and settings.height. A text set by the program
 * raises the same signal as typing, so suppress_ is counted up where the handlers must stay quiet.
 */
#include "ui/dialogs/new_doc/new_doc_size_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "document/new_doc_params.h"
#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"
#include "ui/controls/bars/color_select_btn.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/new_doc/new_doc_size_rules.h"

namespace {

constexpr int kNewDocZarvoType = 4;

const char* const kNewDocTypes[] = {"RGB 8ﾋﾞｯﾄ/ﾁｬﾈﾙ形式", "RGB 16ﾋﾞｯﾄ/ﾁｬﾈﾙ形式",
                                    "CMYK 8ﾋﾞｯﾄ/ﾁｬﾈﾙ形式", "CMYK 16ﾋﾞｯﾄ/ﾁｬﾈﾙ形式", "Zarvo 形式"};
// Row 1 is the unit that the code tests as unit == 1; every other stored value is treated as
// pixels.
const char* const kNewDocUnits[] = {"pixels", "mm"};
const char* const kNewDocBackgrounds[] = {"白", "背景色", "透明"};
const char* const kNewDocLayers[] = {"背景付き", "透明"};

JQ::ColorSpec newDocButtonColor(const ColorSpec& c) {
    JQ::ColorSpec out;
    out.setRGB(c.red, c.green, c.blue);
    return out;
}

QComboBox* newDocList(QWidget* parent, int id, std::span<const char* const> items) {
    auto* combo = new QComboBox(parent);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    platform::setControlId(*combo, id, combo->itemText(0));
    return combo;
}

QLabel* newDocLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    platform::setControlId(*label, 0);
    label->setAccessibleName(platform::shownTextOf(label->text()));
    return label;
}

QLineEdit* newDocEdit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    platform::setControlId(*edit, id, QString());
    return edit;
}

// Selects the item with exactly that text (the framework's select-by-text); none: unchanged.
void newDocSelect(QComboBox* combo, const QString& text) {
    const int row = combo->findText(text, Qt::MatchExactly);
    if (row >= 0) combo->setCurrentIndex(row);
}

}  // namespace

CNewDocSizeDlg::CNewDocSizeDlg(QWidget* parent) : CZudDialog(kNewDocDialogId, parent) {
    setWindowTitle(QStringLiteral("新規作成"));
    buildControls();
}

bool CNewDocSizeDlg::loadParams(const uint8_t* block, int32_t size) {
    // A missing block or any other size is refused before settings is touched.
    if (!block || size != kNewDocParamSize) return false;
    return NewDocDialogParams(settings).loadParams({block, size_t(size)});
}

int32_t CNewDocSizeDlg::paramSize() {
    return kNewDocParamSize;
}

bool CNewDocSizeDlg::saveParams(uint8_t* block, int32_t size) {
    if (!block || size != kNewDocParamSize) return false;
    return NewDocDialogParams(settings).saveParams({block, size_t(size)});
}

void CNewDocSizeDlg::buildControls() {
    auto* grid = new QGridLayout(this);
    // Qt takes the Tab order from the order of creation, not from the grid, so moving these lines
    // changes where Tab goes.
    type_ = newDocList(this, kType, kNewDocTypes);
    layer_ = newDocList(this, kLayer, kNewDocLayers);
    size_ = new QComboBox(this);
    for (const NewDocPreset& p : newDocPresets()) size_->addItem(QString::fromUtf8(p.text));
    platform::setControlId(*size_, kSize, size_->itemText(0));
    width_ = newDocEdit(this, kWidth);
    widthUnit_ = newDocList(this, kWidthUnit, kNewDocUnits);
    height_ = newDocEdit(this, kHeight);
    heightUnit_ = newDocList(this, kHeightUnit, kNewDocUnits);
    resolution_ = newDocEdit(this, kResolution);
    estimate_ = new QLabel(QStringLiteral("画像の大きさ"), this);
    platform::setControlId(*estimate_, kEstimate);
    // The estimate stands inside the sunken frame the dialog draws on the hidden marker's place:
    // the marker keeps its place in the layout while hidden.
    estimate_->setContentsMargins(4, 2, 4, 2);
    estimateFrame_ = new QLabel(this);
    platform::setControlId(*estimateFrame_, kEstimateFrame, QString());
    QSizePolicy marker = estimateFrame_->sizePolicy();
    marker.setRetainSizeWhenHidden(true);
    estimateFrame_->setSizePolicy(marker);
    estimateFrame_->hide();
    // Filled from settings but kept hidden; the layer list is what the user sets the background
    // kind with.
    background_ = newDocList(this, kBackground, kNewDocBackgrounds);
    background_->hide();
    white_ = new QRadioButton(QStringLiteral("白"), this);
    platform::setControlId(*white_, kWhite);
    chosen_ = new QRadioButton(QStringLiteral("色の設定"), this);
    platform::setControlId(*chosen_, kChosenColor);
    colorButton_ = new CcColorSelectBtn(this);
    colorButton_->setFixedSize(40, 20);
    platform::setControlId(*colorButton_, kColorButton, QString());

    int row = 0;
    grid->addWidget(newDocLabel(this, "画像ﾀｲﾌﾟ(&D)：", type_), row, 0);
    grid->addWidget(type_, row++, 1, 1, 2);
    grid->addWidget(newDocLabel(this, "新規ﾚｲﾔ(&L)：", layer_), row, 0);
    grid->addWidget(layer_, row++, 1, 1, 2);
    grid->addWidget(newDocLabel(this, "ｻｲｽﾞ(&S)：", size_), row, 0);
    grid->addWidget(size_, row++, 1, 1, 2);
    grid->addWidget(newDocLabel(this, "横(&W)：", width_), row, 0);
    grid->addWidget(width_, row, 1);
    grid->addWidget(widthUnit_, row++, 2);
    grid->addWidget(newDocLabel(this, "縦(&H)：", height_), row, 0);
    grid->addWidget(height_, row, 1);
    grid->addWidget(heightUnit_, row++, 2);
    grid->addWidget(newDocLabel(this, "解像度(&R)：", resolution_), row, 0);
    grid->addWidget(resolution_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pixel/Inch"), this), row++, 2);
    QLabel* hiddenBackground = newDocLabel(this, "背景の設定(&B) :", background_);
    hiddenBackground->hide();
    auto* colors = new QHBoxLayout;
    colors->addWidget(white_);
    colors->addWidget(chosen_);
    colors->addWidget(colorButton_);
    grid->addWidget(newDocLabel(this, "背景色(&B)：", white_), row, 0);
    grid->addLayout(colors, row++, 1, 1, 2);
    grid->addWidget(estimate_, row, 0, 1, 2);
    // Same cells as the estimate, so the frame painted at the marker's geometry surrounds the
    // text.
    grid->addWidget(estimateFrame_, row++, 0, 1, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    platform::setControlId(*ok, kIdOk);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, kIdCancel);
    auto* reset = new QPushButton(QStringLiteral("初期設定"), this);
    platform::setControlId(*reset, kReset);
    grid->addWidget(ok, 0, 3);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(reset, 2, 3);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(reset, &QPushButton::clicked, this, [this] { onReset(); });
    // textChanged comes for typing and for setText() alike, so these three handlers test
    // suppress_. The activated and clicked signals below come from the user only, so the program
    // can set the lists and radio buttons without starting their handlers.
    connect(width_, &QLineEdit::textChanged, this, [this] { onWidthChanged(false); });
    connect(height_, &QLineEdit::textChanged, this, [this] { onWidthChanged(true); });
    connect(resolution_, &QLineEdit::textChanged, this, [this] { onResolutionChanged(); });
    connect(widthUnit_, &QComboBox::activated, this, [this] { onUnitChanged(false); });
    connect(heightUnit_, &QComboBox::activated, this, [this] { onUnitChanged(true); });
    connect(type_, &QComboBox::activated, this, [this] { onTypeChanged(); });
    connect(size_, &QComboBox::activated, this, [this](int r) { onSizeChanged(r); });
    // The layer list offers kinds 0 and 2 only. A stored kind 1 shows as row 0, and showing it
    // does not change it.
    connect(layer_, &QComboBox::activated, this,
            [this](int r) { settings.backgroundKind = r == 1 ? 2 : 0; });
    connect(white_, &QRadioButton::clicked, this, [this] { settings.white = true; });
    connect(chosen_, &QRadioButton::clicked, this, [this] { settings.white = false; });
    connect(colorButton_, &QPushButton::clicked, this, [this] { onColorButton(); });
}

bool CNewDocSizeDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    curWidth_ = settings.width;
    curHeight_ = settings.height;
    // Both forms are filled whatever the unit, so a later change of unit or resolution has a
    // length to start from.
    mmWidth_ = newDocMmFromPixels(curWidth_, settings.resolution);
    mmHeight_ = newDocMmFromPixels(curHeight_, settings.resolution);
    setLengthLimit(false);
    setLengthLimit(true);
    resolution_->setMaxLength(4);
    // With the handlers running, a length in millimetres would be read back from its two shown
    // decimals and replace the exact one.
    ++suppress_;
    refreshControls();
    --suppress_;
    enableByType();
    writeEstimate();
    return true;
}

void CNewDocSizeDlg::setLengthLimit(bool height) {
    // Six characters hold "225.78", five hold a pixel count up to 99999. A line edit also cuts
    // text set by the program, so the limit goes in before the text.
    const int32_t unit = height ? settings.heightUnit : settings.widthUnit;
    (height ? height_ : width_)->setMaxLength(unit == 1 ? 6 : 5);
}

void CNewDocSizeDlg::writeLength(bool height) {
    const int32_t unit = height ? settings.heightUnit : settings.widthUnit;
    const QString text = unit == 1
                             ? QString::asprintf("%.2f", double(height ? mmHeight_ : mmWidth_))
                             : QString::number(height ? curHeight_ : curWidth_);
    (height ? height_ : width_)->setText(text);
}

// Shows settings and the current lengths in the controls. onReset() and onTypeChanged() call it
// without raising suppress_, so texts that change here run their handlers, and that is how the
// estimate follows.
void CNewDocSizeDlg::refreshControls() {
    newDocSelect(widthUnit_, QString::fromUtf8(kNewDocUnits[settings.widthUnit == 1]));
    newDocSelect(heightUnit_, QString::fromUtf8(kNewDocUnits[settings.heightUnit == 1]));
    // A type, kind or preset outside its list is not used as an index; the row then stays as it
    // was.
    if (settings.imageType >= 0 && settings.imageType <= kNewDocZarvoType)
        newDocSelect(type_, QString::fromUtf8(kNewDocTypes[settings.imageType]));
    if (settings.backgroundKind >= 0 && settings.backgroundKind <= 2)
        newDocSelect(background_, QString::fromUtf8(kNewDocBackgrounds[settings.backgroundKind]));
    const auto& presets = newDocPresets();
    if (settings.sizePreset >= 0 && size_t(settings.sizePreset) < presets.size())
        newDocSelect(size_, QString::fromUtf8(presets[size_t(settings.sizePreset)].text));
    layer_->setCurrentIndex(settings.backgroundKind == 2 ? 1 : 0);
    white_->setChecked(settings.white);
    chosen_->setChecked(!settings.white);
    writeLength(false);
    writeLength(true);
    resolution_->setText(QString::number(settings.resolution));
    colorButton_->setColor(newDocButtonColor(settings.background));
}

void CNewDocSizeDlg::enableByType() {
    // onTypeChanged() gives the Zarvo type a fixed size, so size, units, resolution and layer are
    // locked. The type list stays usable as the way out, and the background colour stays free.
    const bool free = settings.imageType != kNewDocZarvoType;
    for (QWidget* w : std::initializer_list<QWidget*>{size_, widthUnit_, heightUnit_, layer_,
                                                      background_, width_, height_, resolution_})
        w->setEnabled(free);
}

QString CNewDocSizeDlg::estimateText() const {
    return QStringLiteral("画像の大きさ：約%1KByte").arg(newDocEstimateKb(curWidth_, curHeight_));
}

void CNewDocSizeDlg::writeEstimate() {
    ++suppress_;
    estimate_->setText(estimateText());
    estimate_->setAccessibleName(estimate_->text());
    --suppress_;
}

void CNewDocSizeDlg::leavePreset() {
    // setCurrentIndex() does not raise activated, so onSizeChanged() is not called.
    settings.sizePreset = 0;
    size_->setCurrentIndex(0);
}

void CNewDocSizeDlg::onWidthChanged(bool height) {
    if (suppress_) return;
    const int32_t unit = height ? settings.heightUnit : settings.widthUnit;
    const QString text = (height ? height_ : width_)->text();
    int32_t pixels = 0;
    if (unit == 1) {
        // The length in millimetres of the largest picture at this resolution: at 72 a pixel is
        // 25.4 / 72, about 0.353 mm.
        const float most = 25.4f / float(settings.resolution) * float(kNewDocMaxPixels);
        // atof() gives 0 for an empty field, which the clamp lifts to 0.1 mm. The field keeps what
        // was typed.
        float mm = float(std::atof(text.toLatin1().constData()));
        mm = std::clamp(mm, 0.1f, most);
        (height ? mmHeight_ : mmWidth_) = mm;
        pixels = newDocPixelsWhileTyping(mm, settings.resolution);
    } else {
        pixels = std::clamp(int32_t(std::atoi(text.toLatin1().constData())), 1, kNewDocMaxPixels);
    }
    (height ? curHeight_ : curWidth_) = pixels;
    writeEstimate();
    const auto& presets = newDocPresets();
    // A chosen preset is dropped as soon as the edited side differs from it: over a width of 640,
    // typing 641 sends the list back to row 0. Row 0 itself names no size, so the test starts at
    // 1.
    if (settings.sizePreset >= 1 && size_t(settings.sizePreset) < presets.size()) {
        const NewDocPreset& p = presets[size_t(settings.sizePreset)];
        if ((height ? p.height : p.width) != pixels) leavePreset();
    }
}

void CNewDocSizeDlg::onResolutionChanged() {
    if (suppress_) return;
    // Unlike the lengths, the resolution goes straight into settings while it is typed. An empty
    // field counts as 1.
    settings.resolution = std::clamp(int32_t(std::atoi(resolution_->text().toLatin1().constData())),
                                     1, kNewDocMaxResolution);
    // Only a length kept in millimetres is converted, since in pixels the millimetre value may be
    // out of date. Starting from the millimetres each time adds up no rounding: 25.4 mm passes
    // through about 3, 30 and 300 pixels while 300 is typed.
    if (settings.widthUnit == 1) curWidth_ = newDocPixelsHeld(mmWidth_, settings.resolution);
    if (settings.heightUnit == 1) curHeight_ = newDocPixelsHeld(mmHeight_, settings.resolution);
    writeEstimate();
    const auto& presets = newDocPresets();
    if (settings.sizePreset >= 1 && size_t(settings.sizePreset) < presets.size()) {
        const NewDocPreset& p = presets[size_t(settings.sizePreset)];
        if (p.width != curWidth_ || p.height != curHeight_) leavePreset();
    }
}

void CNewDocSizeDlg::onUnitChanged(bool height) {
    const int32_t unit = (height ? heightUnit_ : widthUnit_)->currentIndex() == 1 ? 1 : 0;
    int32_t& stored = height ? settings.heightUnit : settings.widthUnit;
    // Picking the unit already in use would otherwise convert the length again and round it.
    if (unit == stored) return;
    if (unit == 1)
        (height ? mmHeight_ : mmWidth_) =
            newDocMmFromPixels(height ? curHeight_ : curWidth_, settings.resolution);
    else
        (height ? curHeight_ : curWidth_) =
            newDocPixelsHeld(height ? mmHeight_ : mmWidth_, settings.resolution);
    stored = unit;
    // The new limit can itself cut the text: on the way back to pixels "225.78" becomes "225.7",
    // and the handler would read that as 225 pixels.
    ++suppress_;
    setLengthLimit(height);
    writeLength(height);
    --suppress_;
}

void CNewDocSizeDlg::onTypeChanged() {
    settings.imageType = type_->currentIndex();
    // The size is forced to 640 by 480 with preset row 4 and kind 0. Resolution and units stay, so
    // the millimetres are worked out again for a field that shows them.
    if (settings.imageType == kNewDocZarvoType) {
        settings.sizePreset = 4;
        settings.backgroundKind = 0;
        curWidth_ = 640;
        curHeight_ = 480;
        mmWidth_ = newDocMmFromPixels(curWidth_, settings.resolution);
        mmHeight_ = newDocMmFromPixels(curHeight_, settings.resolution);
    }
    refreshControls();
    enableByType();
}

void CNewDocSizeDlg::onSizeChanged(int row) {
    settings.sizePreset = row;
    const auto& presets = newDocPresets();
    // Row 0 and rows past the table carry no size: the choice is noted and the lengths stay.
    if (row <= 0 || size_t(row) >= presets.size()) return;
    curWidth_ = presets[size_t(row)].width;
    curHeight_ = presets[size_t(row)].height;
    mmWidth_ = newDocMmFromPixels(curWidth_, settings.resolution);
    mmHeight_ = newDocMmFromPixels(curHeight_, settings.resolution);
    // These texts run onWidthChanged(), which checks against the preset; sizePreset and both pixel
    // lengths are therefore set first.
    writeLength(false);
    writeLength(true);
    // Puts back the value in force: a field left empty shows 1.
    resolution_->setText(QString::number(settings.resolution));
}

void CNewDocSizeDlg::onReset() {
    settings.imageType = 0;
    settings.sizePreset = 0;
    settings.backgroundKind = 0;
    curWidth_ = 640;
    curHeight_ = 480;
    settings.resolution = 72;
    // The two lengths must describe the same size as the pixels above: 640 and 480 pixels at 72
    // are 225.78 and 169.33 mm, within 0.01 of these. The units are left as chosen.
    mmWidth_ = 225.7847f;
    mmHeight_ = 169.34027f;
    settings.white = true;
    settings.background = ColorSpec::rgb(0, 0, 0);
    refreshControls();
    enableByType();
}

void CNewDocSizeDlg::onColorButton() {
    const std::optional<ColorSpec> picked = chooseColor(this, settings.background);
    // Closing the chooser without a colour changes nothing; picking one leaves the choice between
    // white and this colour alone.
    if (!picked) return;
    settings.background = *picked;
    colorButton_->setColor(newDocButtonColor(settings.background));
}

void CNewDocSizeDlg::OnOK() {
    // A millimetre length gives at least one pixel and no more than the limit, whatever the
    // resolution was raised to after it was typed.
    settings.width =
        settings.widthUnit == 1 ? newDocPixelsHeld(mmWidth_, settings.resolution) : curWidth_;
    settings.height =
        settings.heightUnit == 1 ? newDocPixelsHeld(mmHeight_, settings.resolution) : curHeight_;
    // The base goes last, so settings is complete when the dialog ends.
    CZudDialog::OnOK();
}

void CNewDocSizeDlg::paintEvent(QPaintEvent* event) {
    CZudDialog::paintEvent(event);
    QPainter painter(this);
    // The hidden marker still has a geometry because it keeps its place in the layout. Shadow
    // along the top and left and highlight along the bottom and right make the frame look sunken.
    const QRect r = estimateFrame_->geometry();
    painter.setPen(platform::sysColor(platform::COLOR_BTNSHADOW));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(platform::sysColor(platform::COLOR_BTNHIGHLIGHT));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight() + QPoint(0, 1));
}

bool runNewDocSizeDialog(NewDocSettings& settings) {
    QWidget* owner = docHost().mainWindow ? static_cast<QWidget*>(docHost().mainWindow()) : nullptr;
    CNewDocSizeDlg dialog(owner);
    dialog.settings = settings;
    // The document keeps the block itself; the dialog keeps only its position.
    dialog.setUp(false, false);
    if (dialog.DoModal() != CZudDialog::kIdOk) return false;
    settings = dialog.settings;
    return true;
}
