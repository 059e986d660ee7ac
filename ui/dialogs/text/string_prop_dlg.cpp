/*
 * Edits the text tool's settings in two copies. Loading, saving, measuring and drawing use the
 * committed copy; the controls' handlers write to the working copy, which is taken from the
 * committed one when the dialog opens. showSettings pushes the working copy into the controls, and
 * because changed field text calls the handlers, the values come back through them. OK reads the
 * controls that have no handler, lets the field exchange read and check the numbers again, and
 * derives the pixel values from what was read.
 */
#include "ui/dialogs/text/string_prop_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <span>

#include "app/text/cp932_convert.h"
#include "platform/controls/control_id.h"
#include "platform/host/glyph_outline.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/dialogs/ddx/data_exchange.h"
#include "ui/dialogs/ddx/tenths_exchange.h"
#include "ui/dialogs/text/align_icons.h"
#include "ui/dialogs/text/font_list.h"
#include "ui/dialogs/text/string_prop_fonts.h"

namespace {

const char* const kStringPropColors[] = {"色１", "色２", "背景色"};
const char* const kStringPropUnits[] = {"points", "pixel"};
const char* const kStringPropDefaultFace = "ＭＳ Ｐ明朝";

// A leading whole number as the framework reads a field (blanks, a sign, digits; else 0),
// limited to the int range.
int32_t stringPropInt(const QString& text) {
    // Parsing stops at the first character that does not fit: "12a" gives 12, an empty field 0.
    // The clamp matters where long is 64 bits wide; a 32-bit long is already limited by strtol.
    const long v = std::strtol(text.toLatin1().constData(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

// A leading decimal number as the framework reads a field; 0 when there is none.
double stringPropNumber(const QString& text) {
    const double v = std::strtod(text.toLatin1().constData(), nullptr);
    // strtod also accepts "inf" and "nan" and overflows to infinity. Such values become 0 here,
    // because a NaN would pass through std::clamp in onSizeEdited and its conversion to an integer
    // would be undefined.
    return std::isfinite(v) ? v : 0.0;
}

// The model keeps CR LF line ends and the edit field works with LF. A text that does not decode
// gives an empty string.
QString stringPropFieldText(const std::string& cp932) {
    const auto utf8 = utf8FromCp932Text(cp932);
    QString s = utf8 ? QString::fromStdString(*utf8) : QString();
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// The field's text as CP932 with CR LF line ends; characters CP932 cannot hold are dropped.
std::string stringPropModelText(const QString& field) {
    QString s = field;
    // Line ends are first brought down to LF, so that a CR LF already present does not become CR
    // CR LF in the next step. "a", LF, "b" ends as the bytes 61 0D 0A 62.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\n', QStringLiteral("\r\n"));
    // The usual case converts in one go. The loop below runs only when some character fails, and
    // it walks code points rather than UTF-16 units so that a surrogate pair is tried, and
    // dropped, as one character.
    if (auto whole = cp932FromUtf8(s.toStdString())) return *whole;
    std::string out;
    for (const uint cp : s.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        if (auto bytes = cp932FromUtf8(one.toStdString())) out += *bytes;
    }
    return out;
}

}  // namespace

StringPropDlg::StringPropDlg(QWidget* parent) : FResizeDialog(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("文字ﾂｰﾙ"));
    // OnInitDialog takes this copy again, since loadParams may replace the committed settings
    // between construction and opening.
    working = committed;
    buildControls();
}

StringPropDlg::~StringPropDlg() = default;

void StringPropDlg::buildControls() {
    auto* grid = new QGridLayout(this);
    const auto label = [this](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setAccessibleName(l->text());
        return l;
    };
    const auto edit = [this](int id) {
        auto* e = new QLineEdit(this);
        platform::setControlId(*e, id, QString());
        return e;
    };
    // Uses clicked, which Qt emits for user actions but not for setChecked, so showSettings can
    // set the boxes without running onCheck.
    const auto check = [this](int id, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        platform::setControlId(*c, id);
        connect(c, &QCheckBox::clicked, this, [this, id] { onCheck(id); });
        return c;
    };
    face_ = new QComboBox(this);
    platform::setControlId(*face_, kFace, QStringLiteral("ﾌｫﾝﾄ"));
    size_ = edit(kSize);
    unit_ = new QComboBox(this);
    for (const char* u : kStringPropUnits) unit_->addItem(QString::fromUtf8(u));
    platform::setControlId(*unit_, kUnit, unit_->itemText(0));
    lineSpacing_ = edit(kLineSpacing);
    lineSpacing_->setAccessibleName(QStringLiteral("行間"));
    charSpacing_ = edit(kCharSpacing);
    charSpacing_->setAccessibleName(QStringLiteral("字間"));
    bold_ = check(kBold, "太字");
    italic_ = check(kItalic, "斜体");
    antiAlias_ = check(kAntiAlias, "ｱﾝﾁｴｲﾘｱｽ");
    showActual_ = check(kShowActual, "実体表示");
    auto* alignRow = new QHBoxLayout;
    // The button's index is the alignment value itself, and its control id is kAlignFirst plus
    // that index: alignment 3 has id 1696.
    for (int i = 0; i < 6; ++i) {
        align_[i] = new QRadioButton(this);
        align_[i]->setIcon(textAlignIcon(textAlignIconId(i)));
        align_[i]->setAutoExclusive(true);
        platform::setControlId(*align_[i], kAlignFirst + i, QString());
        connect(align_[i], &QRadioButton::clicked, this, [this, i] { onAlignment(i); });
        alignRow->addWidget(align_[i]);
    }
    colorList_ = new QComboBox(this);
    for (const char* c : kStringPropColors) colorList_->addItem(QString::fromUtf8(c));
    platform::setControlId(*colorList_, kColorList, colorList_->itemText(0));
    opacity_ = edit(kOpacity);
    opacity_->setAccessibleName(QStringLiteral("不透明度"));
    slider_ = new FCustomSimpleSlider(this, kSlider);
    slider_->setMinimumSize(100, 20);
    platform::setControlId(*slider_, kSlider, QString());
    auto* group = new QGroupBox(QStringLiteral("描画先の設定"), this);
    // The two destination buttons are children of the group box. Auto-exclusive radio buttons
    // exclude their siblings, so a different parent keeps this pair independent of the six
    // alignment buttons, which belong to the dialog.
    currentLayer_ = new QRadioButton(QStringLiteral("ｶﾚﾝﾄﾚｲﾔ"), group);
    platform::setControlId(*currentLayer_, kCurrentLayer);
    newLayer_ = new QRadioButton(QStringLiteral("新規ﾚｲﾔ"), group);
    platform::setControlId(*newLayer_, kNewLayer);
    auto* groupRow = new QHBoxLayout(group);
    groupRow->addWidget(currentLayer_);
    groupRow->addWidget(newLayer_);
    // The text is drawn and stored as CP932.
    text_ = new Cp932PlainTextEdit(this);
    platform::setControlId(*text_, kText, QString());
    // The field takes Enter for its lines; Tab moves on to the next control, as in the dialog's
    // other fields.
    text_->setTabChangesFocus(true);
    reset_ = new QPushButton(QStringLiteral("初期設定"), this);
    platform::setControlId(*reset_, kReset);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    platform::setControlId(*ok, kIdOk);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, kIdCancel);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    platform::setControlId(*line, kLine, QString());
    auto* grip = new QSizeGrip(this);
    platform::setControlId(*grip, kSizeGrip, QString());

    // row moves on with the last widget of each line and ends at 8 after the text field. The
    // separator and the button column then span rows 0 to 7, and the size grip sits below them in
    // row 8. A new line of controls has to advance row as well.
    int row = 0;
    grid->addWidget(label("ﾌｫﾝﾄ"), row, 0);
    grid->addWidget(face_, row++, 1, 1, 3);
    grid->addWidget(label("ｻｲｽﾞ"), row, 0);
    grid->addWidget(size_, row, 1);
    grid->addWidget(unit_, row++, 2);
    grid->addWidget(label("行間"), row, 0);
    grid->addWidget(lineSpacing_, row, 1);
    grid->addWidget(label("字間"), row, 2);
    grid->addWidget(charSpacing_, row++, 3);
    grid->addWidget(bold_, row, 0);
    grid->addWidget(italic_, row, 1);
    grid->addWidget(antiAlias_, row++, 2);
    grid->addLayout(alignRow, row++, 0, 1, 4);
    grid->addWidget(colorList_, row, 0);
    grid->addWidget(label("不透明度"), row, 1);
    grid->addWidget(opacity_, row, 2);
    grid->addWidget(slider_, row++, 3);
    grid->addWidget(group, row++, 0, 1, 4);
    grid->addWidget(text_, row++, 0, 1, 4);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(showActual_);
    buttons->addWidget(reset_);
    buttons->addStretch();
    grid->addWidget(line, 0, 4, row, 1);
    grid->addLayout(buttons, 0, 5, row, 1);
    grid->addWidget(grip, row, 5, Qt::AlignRight | Qt::AlignBottom);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The flag makes showSettings load the defaults before it fills the controls. It is cleared
    // again straight away, so the next call shows the working settings as they are.
    connect(reset_, &QPushButton::clicked, this, [this] {
        resetting_ = true;
        showSettings();
        resetting_ = false;
    });
    // Connected after the unit box has been filled, so adding its first item does not reach
    // onUnitChosen.
    connect(size_, &QLineEdit::textChanged, this, [this] { onSizeEdited(); });
    connect(lineSpacing_, &QLineEdit::textChanged, this, [this] { onSpacingEdited(kLineSpacing); });
    connect(charSpacing_, &QLineEdit::textChanged, this, [this] { onSpacingEdited(kCharSpacing); });
    connect(opacity_, &QLineEdit::textChanged, this, [this] { onOpacityEdited(); });
    connect(text_, &QPlainTextEdit::textChanged, this,
            [this] { working.text = stringPropModelText(text_->toPlainText()); });
    connect(face_, &QComboBox::currentIndexChanged, this, [this] { onFaceChosen(); });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] { onUnitChosen(); });
}

// The committed settings are replaced only when the whole block decodes; on failure they stay as
// they were. The working copy is not touched here, and the block holds no character set, so
// committedCharSet keeps its value.
bool StringPropDlg::loadParams(const uint8_t* block, int32_t size) {
    if (!block || size != TextToolSettings::kBlockSize) return false;
    auto loaded = TextToolSettings::load({block, static_cast<size_t>(size)});
    if (!loaded) return false;
    committed = std::move(*loaded);
    return true;
}

// Writes the committed copy, so edits still in the working copy are not stored.
bool StringPropDlg::saveParams(uint8_t* block, int32_t size) {
    if (!block || size != TextToolSettings::kBlockSize) return false;
    committed.save(std::span<uint8_t, TextToolSettings::kBlockSize>(block, size_t(size)));
    return true;
}

// Uses the pixel spacings stored in the committed settings, which OnOK computes; the percentages
// are not converted here.
bool StringPropDlg::measureText(TextRasterRect& box) {
    return stringPropMeasure(committed, committedCharSet, anchor, box);
}

bool StringPropDlg::renderText(JQ::FBitmap& layer, TextRasterRect& box) {
    return stringPropRender(committed, committedCharSet, anchor, layer, box);
}

bool StringPropDlg::OnInitDialog() {
    FResizeDialog::OnInitDialog();
    addAnchor(kSizeGrip, anchorRight | anchorBottom);
    // These controls keep their size and follow the right edge, while the text field is tied to
    // four edges and takes up the change in both directions.
    for (int id : {int(kLine), int(kIdOk), int(kIdCancel), int(kShowActual), int(kReset)})
        addAnchor(id, anchorRight);
    addAnchor(kText, anchorLeft | anchorRight | anchorTop | anchorBottom);
    size_->setMaxLength(9);
    lineSpacing_->setMaxLength(3);
    charSpacing_->setMaxLength(3);
    opacity_->setMaxLength(3);
    // The slider's range is the one onOpacityEdited clamps to, so a slider value can go into the
    // field unchanged.
    slider_->minimum = 0;
    slider_->maximum = 100;
    slider_->lineStep = 1;
    slider_->pageStep = 10;
    // Must be taken before showSettings, because updatePreviewFont starts from this font and may
    // put another one on the text field.
    initialFont_ = text_->font();
    working = committed;
    workingCharSet = committedCharSet;
    showSettings();
    // The whole text starts selected and focused, so typing replaces it.
    text_->selectAll();
    text_->ensureCursorVisible();
    text_->setFocus();
    return true;
}

void StringPropDlg::resetDefaults() {
    // The dereference relies on the default name being representable in CP932.
    working.face = *cp932FromUtf8(kStringPropDefaultFace);
    workingCharSet = 128;
    working.tenths = 120;
    // Points to pixels: tenths of a point times dpi over 720. The default of 12.0 points gives 12
    // pixels at 72 dpi and 58 at 350 dpi (58.33 rounded).
    working.pixels = mulDivRound(working.resolution, 120, 720);
    working.unit = TextToolSettings::unitPoints;
    working.lineSpacing = working.charSpacing = 0;
    working.alignment = working.bold = working.italic = working.antiAlias = 0;
    working.colorChoice = 0;
    working.opacity = 100;
    working.destination = TextToolSettings::toCurrentLayer;
    working.showActual = 0;
}

void StringPropDlg::showSettings() {
    if (resetting_) resetDefaults();
    {
        // Emptying and filling the box changes its current row. Without the blocker onFaceChosen
        // would run and overwrite working.face with the first family before the lookup below.
        const QSignalBlocker quiet(face_);
        fillFontList(*face_);
    }
    const auto selectFace = [this](const std::string& face) {
        const auto utf8 = utf8FromCp932Text(face);
        if (!utf8 || utf8->empty()) return false;
        // Qt::MatchStartsWith without the case flag takes the first row that begins with the name
        // in any letter case, so a longer family name can match too. Signals are blocked during
        // the selection, so working.face keeps the name it was given.
        const int row = face_->findText(QString::fromStdString(*utf8), Qt::MatchStartsWith);
        if (row < 0) return false;
        const QSignalBlocker quiet(face_);
        face_->setCurrentIndex(row);
        return true;
    };
    if (!selectFace(working.face)) {
        // A face that is not in the list gives way to the default one. The second lookup's result
        // is not needed: if it fails as well, the box stays on the row it has.
        working.face = *cp932FromUtf8(kStringPropDefaultFace);
        selectFace(working.face);
    }
    // The character set follows the row now shown, not the stored settings. With an empty list the
    // index is -1 and the previous value stays.
    if (face_->currentIndex() >= 0)
        workingCharSet = static_cast<uint8_t>(face_->currentData().toInt() & 0xFF);
    {
        const QSignalBlocker quiet(unit_);
        unit_->setCurrentIndex(working.unit == TextToolSettings::unitPixels ? 1 : 0);
    }
    // Each field's handler reads back what is set, as the change notifications do.
    const TextToolSettings shown = working;
    showSize();
    lineSpacing_->setText(QString::number(shown.lineSpacing));
    charSpacing_->setText(QString::number(shown.charSpacing));
    bold_->setChecked(shown.bold != 0);
    italic_->setChecked(shown.italic != 0);
    antiAlias_->setChecked(shown.antiAlias != 0);
    // setChecked does not emit clicked, so the handler is called directly. The clamp keeps the
    // value a valid index into the six buttons.
    onAlignment(std::clamp(shown.alignment, 0, 5));
    colorList_->setCurrentIndex(std::clamp(shown.colorChoice, 0, 2));
    // Set directly because onOpacityEdited moves the slider only while the opacity field has the
    // focus.
    slider_->value[0] = shown.opacity;
    slider_->update();
    opacity_->setText(QString::number(shown.opacity));
    (shown.destination == 0 ? currentLayer_ : newLayer_)->setChecked(true);
    showActual_->setChecked(shown.showActual != 0);
    text_->setPlainText(stringPropFieldText(shown.text));
    updatePreviewFont();
}

// Setting the text can call onSizeEdited, which reads it in the same unit; working.unit must
// therefore be right before this is called. In points, 125 tenths show as "12.5".
void StringPropDlg::showSize() {
    if (working.unit == TextToolSettings::unitPixels)
        size_->setText(QString::number(working.pixels));
    else
        size_->setText(QString::asprintf("%3.1f", working.tenths / 10.0));
}

// Only four ids are connected to this handler, so the last branch of both choices stands for
// kShowActual.
void StringPropDlg::onCheck(int id) {
    QCheckBox* box = id == kBold        ? bold_
                     : id == kItalic    ? italic_
                     : id == kAntiAlias ? antiAlias_
                                        : showActual_;
    const int32_t on = box->isChecked() ? 1 : 0;
    (id == kBold        ? working.bold
     : id == kItalic    ? working.italic
     : id == kAntiAlias ? working.antiAlias
                        : working.showActual) = on;
    updatePreviewFont();
}

void StringPropDlg::onAlignment(int value) {
    // A click has already checked the button; the call from showSettings has not. The button's
    // auto-exclusive siblings are unchecked by Qt.
    if (!align_[value]->isChecked()) align_[value]->setChecked(true);
    working.alignment = value;
}

// Keeps both sizes in step: the unit in use is read from the field and limited, and the other is
// derived from it. The field's text is not rewritten, so an empty pixel field leaves the minimum
// in the working settings while the user goes on typing.
void StringPropDlg::onSizeEdited() {
    const int32_t r = working.resolution;
    if (working.unit == TextToolSettings::unitPixels) {
        const int32_t v = std::clamp(stringPropInt(size_->text()), TextToolSettings::kMinPixels,
                                     TextToolSettings::kMaxPixels);
        // Returning on an unchanged value protects the other unit from rounding. At 72 dpi 12.5
        // points are 13 pixels; switching the unit shows 13, and without this test the tenths
        // would be computed back as 130 instead of staying 125.
        if (v == working.pixels) return;
        working.pixels = v;
        working.tenths = mulDivRound(v, 720, r);
    } else {
        const double field = stringPropNumber(size_->text()) * 10.0;
        // The limits in points depend on the resolution, since they are the pixel limits
        // converted.
        const double limited = std::clamp(field, double(TextToolSettings::minTenths(r)),
                                          double(TextToolSettings::maxTenths(r)));
        // Cuts off rather than rounds: "12.59" becomes 125.9 and is kept as 125 tenths. At 350 dpi
        // that gives 61 pixels (60.76 rounded).
        const auto v = static_cast<int32_t>(limited);
        if (v == working.tenths) return;
        working.tenths = v;
        working.pixels = mulDivRound(r, v, 720);
    }
    updatePreviewFont();
}

// Stores the percentage only. The pixel spacings wait for completeSpacings at OK, and the preview
// needs no update because its font does not depend on spacing.
void StringPropDlg::onSpacingEdited(int id) {
    const int32_t v =
        std::clamp(stringPropInt((id == kLineSpacing ? lineSpacing_ : charSpacing_)->text()),
                   TextToolSettings::kMinSpacing, TextToolSettings::kMaxSpacing);
    (id == kLineSpacing ? working.lineSpacing : working.charSpacing) = v;
}

void StringPropDlg::onOpacityEdited() {
    working.opacity = std::clamp(stringPropInt(opacity_->text()), 0, 100);
    // While the user types, the slider follows the field. When the slider is the source, the field
    // usually lacks the focus and the value is not sent back to it.
    if (opacity_->hasFocus()) {
        slider_->value[0] = working.opacity;
        slider_->update();
    }
}

void StringPropDlg::onFaceChosen() {
    // A box without a current row has no face to take; the previous face and character set stay.
    if (face_->currentIndex() < 0) return;
    if (auto bytes = cp932FromUtf8(face_->currentText().toStdString())) working.face = *bytes;
    // The low byte of the item data is the character set: 384 (1 x 256 + 128) gives 128, and 512
    // (2 x 256 + 0) gives 0.
    workingCharSet = static_cast<uint8_t>(face_->currentData().toInt() & 0xFF);
    updatePreviewFont();
}

void StringPropDlg::onUnitChosen() {
    const int32_t unit =
        unit_->currentIndex() == 1 ? TextToolSettings::unitPixels : TextToolSettings::unitPoints;
    if (unit == working.unit) return;
    // Set before showSize, because both showSize and the onSizeEdited call it can cause choose
    // their size by the unit.
    working.unit = unit;
    const TextToolSettings shown = working;
    showSize();
    // Writing the stored spacings back replaces typed text that was out of range with the limited
    // value.
    lineSpacing_->setText(QString::number(shown.lineSpacing));
    charSpacing_->setText(QString::number(shown.charSpacing));
}

void StringPropDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    // The kind is tested before the header is read as a slider record, since other notifications
    // arrive through the same function.
    if (id != kSlider || hdr.kind != platform::NotifyKind::Slider) return;
    const auto& rec = platform::notifyRecord<platform::SliderNotify>(hdr);
    // Changing the text runs onOpacityEdited, which puts the value into the working settings. At
    // the end of the slider action the focus moves to the field with its text selected, ready for
    // an exact number.
    opacity_->setText(QString::number(rec.value[0]));
    if (hdr.code == FCustomSimpleSlider::kEnd) {
        opacity_->setFocus();
        opacity_->selectAll();
    }
}

void StringPropDlg::updatePreviewFont() {
    // Starting from the initial font each time means that turning the preview off restores it
    // completely and no earlier face or style is left behind.
    QFont font = initialFont_;
    if (working.showActual) {
        // The font list's Japanese names stand for installed faces, as the drawing finds them.
        const auto utf8 = utf8FromCp932Text(working.face);
        font.setFamily(utf8 ? QString::fromUtf8(JQ::substituteFaceName(utf8->c_str())) : QString());
        // QFont needs a pixel size above 0, while mulDivRound can give 0 for a tiny size or -1
        // when the result does not fit.
        font.setPixelSize(std::max(1, mulDivRound(working.resolution, working.tenths, 720)));
        font.setItalic(working.italic != 0);
        font.setWeight(working.bold ? QFont::Bold : QFont::Normal);
        font.setStyleStrategy(working.antiAlias ? QFont::PreferAntialias : QFont::NoAntialias);
    }
    if (font == text_->font()) return;
    text_->setFont(font);
    hasPreviewFont_ = working.showActual != 0;
    text_->viewport()->update();
}

bool StringPropDlg::exchangeFields() {
    // Reads the fields' own text rather than the values the live handlers limited: "150" in the
    // opacity field is checked as 150, not as 100. DDV_MinMaxInt is given no control id, so each
    // check has to stay directly behind the read of its field.
    return updateData(*this, true, [this](CDataExchange& dx) {
        if (working.unit == TextToolSettings::unitPixels) {
            DDX_Text(dx, kSize, working.pixels);
            DDV_MinMaxInt(dx, working.pixels, TextToolSettings::kMinPixels,
                          TextToolSettings::kMaxPixels);
        } else {
            DDX_TextTenths(dx, kSize, working.tenths);
            DDV_MinMaxTenths(dx, kSize, working.tenths,
                             TextToolSettings::minTenths(working.resolution),
                             TextToolSettings::maxTenths(working.resolution));
        }
        DDX_Text(dx, kLineSpacing, working.lineSpacing);
        DDV_MinMaxInt(dx, working.lineSpacing, TextToolSettings::kMinSpacing,
                      TextToolSettings::kMaxSpacing);
        DDX_Text(dx, kCharSpacing, working.charSpacing);
        DDV_MinMaxInt(dx, working.charSpacing, TextToolSettings::kMinSpacing,
                      TextToolSettings::kMaxSpacing);
        DDX_Text(dx, kOpacity, working.opacity);
        DDV_MinMaxInt(dx, working.opacity, 0, 100);
    });
}

void StringPropDlg::OnOK() {
    working.completeSpacings();
    // The colour list and the destination buttons have no handler, so their state is collected
    // here.
    working.colorChoice = colorList_->currentIndex();
    working.opacity = stringPropInt(opacity_->text());
    if (currentLayer_->isChecked()) working.destination = TextToolSettings::toCurrentLayer;
    if (newLayer_->isChecked()) working.destination = TextToolSettings::toNewLayer;
    committed = working;
    committedCharSet = workingCharSet;
    if (!exchangeFields()) return;
    // The exchange reads the size field with the tenths reader, which takes "12 5" as 12.5
    // points where the live edit handler stopped at 12: what it read is what is kept.
    if (working.unit != TextToolSettings::unitPixels)
        working.pixels = mulDivRound(working.resolution, working.tenths, 720);
    // Computed a second time because the exchange may have changed the percentages and the pixel
    // size they are based on. With 61 pixels, 10 percent gives 6.
    working.completeSpacings();
    committed = working;
    FResizeDialog::OnOK();
}
