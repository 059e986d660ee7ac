/*
 * Runs a two-page 3D text wizard that edits the shared current settings in place, so cancelling
 * does not bring old values back. A control's handler writes its setting and calls updatePreview,
 * which compares the current settings with the last rendered ones and draws only while page 2
 * shows. The render pumps messages, so handlers can run inside it; they stop it through
 * renderer_.abortState and leave the next pass to timer_. Number fields are the meeting point for
 * sliders, spins and dials, whose values all pass through the field's text into editChanged.
 * setContext has to supply the colours, brush and document size before renderBitmap draws the
 * final picture.
 */
#include "ui/tools3d/tool3d_string_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "document/bmp_file_load_io.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "platform/host/cp932_text.h"
#include "tools3d/mapping/mapping_preset.h"
#include "tools3d/mapping/mapping_preview.h"
#include "tools3d/render/tool3d_mapping.h"
#include "tools3d/scene/tool3d_mapping_data.h"
#include "tools3d/text/text_preset.h"
#include "tools3d/text/text_scene.h"
#include "tools3d/text/tool3d_string_data.h"
#include "ui/controls/combos/font_combo_box.h"
#include "ui/controls/combos/typed_text_combo.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/spin_custom.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/tools3d/held_key_pump.h"
#include "ui/tools3d/text_font_families.h"
#include "ui/tools3d/tool3d_dialog_parts.h"

namespace {

// The wizard's buttons, 3682 to 3685 and 2, lie outside both page ranges, so switching pages
// leaves them visible.
constexpr int kStringPage1First = 3686, kStringPage1Last = 3695;
constexpr int kStringPage2First = 3696, kStringPage2Last = 3733;
constexpr int kStringPageArea = 3680, kStringPage2Area = 3681;
// Where page 2 is laid out before it is moved onto page 1's area.
constexpr int kStringPage2DesignTop = 480;
// Counted in CP932 bytes, not characters: 80 bytes hold 40 double-byte characters or 80
// single-byte ones.
constexpr int kStringTextBytes = 80;
// These labels only reserve the places of the two light dials, which paintEvent draws itself. They
// stay hidden on both pages.
constexpr int kStringDialPlaceholders[] = {3713, 3714};

// An edit field of a number with its slider or spin and the setting it holds.
struct StringEditRow {
    // The field's caption must have the id just below this one, because buildControls takes the
    // row's height from control(edit - 1).
    int edit;
    int pair;
    int lo, hi;
    // Counts characters including the minus sign, so -359 needs 4.
    int textLimit;
    bool isSigned;
    bool slider;
    // Sliders and spins are numbered separately, so index 0 occurs once in each group. Two rows of
    // the same kind must not share an index.
    int index;                         // into the sliders or spins
    int32_t Tool3DStringData::*field;  // null for the two light angles (doubles)
};
constexpr StringEditRow kStringEditRows[] = {
    {3698, 3699, 1, 100, 3, false, true, 0, &Tool3DStringData::forwardBack},
    {3701, 3702, -45, 45, 3, true, true, 1, &Tool3DStringData::horizontalAngle},
    {3704, 3705, -45, 45, 3, true, true, 2, &Tool3DStringData::verticalAngle},
    {3707, 3708, 1, 100, 3, true, true, 3, &Tool3DStringData::thickness},
    {3710, 3711, 1, 20, 2, false, true, 4, &Tool3DStringData::mappingType},
    {3730, 3731, 1, 100, 3, false, true, 5, &Tool3DStringData::lightStrength},
    {3724, 3725, -359, 359, 4, true, false, 0, nullptr},
    {3727, 3728, 0, 89, 2, true, false, 1, nullptr},
};
constexpr int kStringPositionEdit = 3724, kStringDepthEdit = 3727;

// Finds the row from either the field's id or its partner's, and gives null for other ids. A
// caller that cares which of the two it had must compare the id itself, as onNotify does.
const StringEditRow* stringEditRow(int id) {
    for (const StringEditRow& row : kStringEditRows)
        if (row.edit == id || row.pair == id) return &row;
    return nullptr;
}

// The longest start of text whose CP932 form fits the edit field's bytes; empty when the text
// has no CP932 form.
std::string stringTextBytes(const QString& text) {
    std::string bytes = JQ::cp932FromUtf8(text.toStdString());
    if (bytes.size() <= static_cast<size_t>(kStringTextBytes)) return bytes;
    // Walks by whole characters, since a cut between a lead byte and its trail byte would leave a
    // broken character. With 79 single-byte characters and then a double-byte one, 79 + 2 exceeds
    // 80, so the text ends at 79 bytes.
    size_t end = 0;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        const size_t width = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (i + width > static_cast<size_t>(kStringTextBytes)) break;
        i += width;
        end = i;
    }
    bytes.resize(end);
    return bytes;
}

// The stored face name can be in either encoding, because the font handler keeps a name without a
// CP932 form as UTF-8. Testing for UTF-8 first lets both come back as readable text.
QString stringFaceText(const std::string& bytes) {
    return QString::fromStdString(JQ::isUtf8(bytes) ? bytes : JQ::utf8FromCp932(bytes));
}

}  // namespace

// The order matters: the controls must exist before they are hidden, moved or filled, and
// initialised_ is set last so that filling them cannot start a render.
Tool3DStringDlg::Tool3DStringDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("3D文字"));
    setObjectName(QString::number(kTemplateId));
    buildControls();
    timer_ = new QTimer(this);
    // A retry timer, started only when a change arrives during a render. It keeps ticking until
    // updatePreview finds the renderer free and stops it.
    timer_->setInterval(1);
    timer_->setObjectName(QString::number(kPreviewTimer));
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!currentStringSettings().sameForRender(lastRenderedStringSettings())) updatePreview();
    });

    // The window takes the width of the page area; both pages come onto it, page 1 showing.
    setFixedSize(control(kStringPageArea)->width(), 470);
    showDialogPage(*this, kStringPage1First, kStringPage1Last, false, kStringDialPlaceholders);
    showDialogPage(*this, kStringPage2First, kStringPage2Last, false, kStringDialPlaceholders);
    // The two areas have the same left edge and size and differ only in top, 480 against 0, which
    // is the shift page 2 needs.
    moveDialogPage(*this, kStringPage2First, kStringPage2Last, kStringPage2Area, kStringPageArea);
    // page_ counts from zero: 0 is page 1 and 1 is page 2.
    page_ = 0;
    refreshControls();
    updatePageButtons();
    showDialogPage(*this, kStringPage1First, kStringPage1Last, true, kStringDialPlaceholders);
    // A new QImage holds undefined pixels, hence the fill. The format has three bytes per pixel in
    // red, green, blue order, which showTarget relies on when it writes scan lines.
    preview_ = QImage(kPreviewSide, kPreviewSide, QImage::Format_RGB888);
    preview_.fill(Qt::black);
    preparePicture();
    // The first preview always renders, even with the previous run's settings.
    lastRenderedStringSettings().forwardBack = -1;
    initialised_ = true;
}

Tool3DStringDlg::~Tool3DStringDlg() {
    renderer_.abortState = Tool3DString::kStop;
    renderer_.messagePump = nullptr;
    // The picture is made again when the wizard opens next.
    Tool3DStringData& s = currentStringSettings();
    s.texturePixels.reset();
    // Both settings objects outlive the dialog and may share the pixels, whose memory is freed
    // only when the last reference goes.
    lastRenderedStringSettings().texturePixels.reset();
}

// Controls are found by object name, which is the id as decimal text, and only among direct
// children, so each control needs the dialog itself as parent. An unknown id gives null, which the
// callers do not expect.
QWidget* Tool3DStringDlg::control(int id) const {
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// The cast is unchecked: the id must be 3687 or the edit id of a row in kStringEditRows.
QLineEdit* Tool3DStringDlg::edit(int id) const {
    return static_cast<QLineEdit*>(control(id));
}

void Tool3DStringDlg::buildControls() {
    auto label = [&](int id, const char* text, QRect where) {
        nameControl(new QLabel(QString::fromUtf8(text), this), id, QString::fromUtf8(text))
            ->setGeometry(where);
    };
    auto button = [&](int id, const char* text, QRect where) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        nameControl(b, id, QString::fromUtf8(text))->setGeometry(where);
        return b;
    };
    // The page areas: page 1 at the top, page 2 laid out below until it is moved up.
    nameControl(new QLabel(this), kStringPageArea)->setGeometry(0, 0, 640, 425);
    nameControl(new QLabel(this), kStringPage2Area)
        ->setGeometry(0, kStringPage2DesignTop, 640, 425);
    control(kStringPageArea)->hide();
    control(kStringPage2Area)->hide();

    // Page 1: text, font, italic and the picture.
    label(3686, "文字列", {16, 16, 200, 20});
    auto* text = new QLineEdit(this);
    nameControl(text, 3687)->setGeometry(16, 38, 360, 24);
    // The text is drawn and stored as CP932.
    guardCp932Field(*text);
    connect(text, &QLineEdit::textChanged, this, [this] { textChanged(); });
    label(3688, "ﾌｫﾝﾄ", {16, 76, 200, 20});
    fontCombo_ = new CFontComboBox(this, 3689);
    nameControl(fontCombo_, 3689)->setGeometry(16, 98, 300, 24);
    makeTypedTextCombo(*fontCombo_);
    fontCombo_->fitItemHeight();
    fontCombo_->addItems(textFontFamilies());
    // Connected after addItems, because the first item added to an empty combo box becomes current
    // and would overwrite the stored face name.
    connect(fontCombo_, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        if (filling_) return;
        const std::string bytes = JQ::cp932FromUtf8(face.toStdString());
        // A name without a CP932 form is kept as typed; the font check refuses it.
        currentStringSettings().faceName = bytes.empty() ? face.toStdString() : bytes;
        updatePreview();
    });
    auto* italic = new QCheckBox(QStringLiteral("斜体"), this);
    nameControl(italic, 3690, italic->text())->setGeometry(330, 98, 80, 24);
    // clicked comes only from the user, not from setChecked, so refreshControls can set the check
    // boxes without running their handlers.
    connect(italic, &QCheckBox::clicked, this, [this](bool on) {
        currentStringSettings().italic = on ? 1 : 0;
        updatePreview();
    });
    nameControl(new QGroupBox(QStringLiteral("貼り付ける画像の選択"), this), 3691,
                QStringLiteral("貼り付ける画像の選択"))
        ->setGeometry(16, 140, 240, 100);
    connect(button(3692, "画像ﾌｧｲﾙから選択", {26, 165, 220, 26}), &QPushButton::clicked, this,
            [this] { pickPictureFile(); });
    connect(button(3693, "ｶﾗｰﾂｰﾙから選択", {26, 200, 220, 26}), &QPushButton::clicked, this,
            [this] { pickPictureColour(); });
    label(3694, "貼り付ける画像", {280, 140, 200, 20});
    auto* thumb = new QLabel(this);
    nameControl(thumb, 3695)->setGeometry(280, 162, 133, 133);
    thumb->setFrameShape(QFrame::Box);

    // Page 2, laid out from its own area's top; the settings column starts below its group
    // title, which sits at the area's top edge.
    const int t = kStringPage2DesignTop;
    // Captions count from r. The one at 34 is laid out at 480 + 16 + 34 = 530 and ends up at 50
    // once page 2 has moved up.
    const int r = t + 16;
    auto* preview = new QLabel(this);
    nameControl(preview, 3696)->setGeometry(8, t + 8, 389, 389);
    preview->setFrameShape(QFrame::Box);
    const struct {
        int id;
        const char* text;
        int y;
    } captions[] = {{3697, "前進後退", 8},    {3700, "横角度", 34},       {3703, "縦角度", 60},
                    {3706, "文字の厚み", 86}, {3709, "ﾏｯﾋﾟﾝｸﾞﾀｲﾌﾟ", 112}, {3723, "位置", 220},
                    {3726, "奥行", 246},      {3729, "光の強さ", 336},    {3732, "光の色", 362}};
    for (const auto& c : captions) label(c.id, c.text, {405, r + c.y, 80, 22});
    label(3717, "視点の設定", {405, t, 120, 18});
    label(3718, "光源の設定", {405, r + 196, 120, 22});
    for (const StringEditRow& row : kStringEditRows) {
        // The caption is already placed, so the field and its slider or spin line up with it.
        // Captions therefore have to be created before this loop.
        const int y = control(row.edit - 1)->y();
        auto* field = new QLineEdit(this);
        nameControl(field, row.edit)->setGeometry(490, y, 40, 22);
        field->setMaxLength(row.textLimit);
        // textChanged also fires for setText, which is how slider, spin and dial changes reach the
        // settings. The id is captured by value because the handler runs long after the loop.
        connect(field, &QLineEdit::textChanged, this, [this, id = row.edit] { editChanged(id); });
        if (row.slider)
            sliders_[row.index] = addRowSlider(*this, row.pair, {535, y, 100, 22}, row.lo, row.hi);
        else
            spins_[row.index] = addRowSpin(*this, row.pair, {535, y, 16, 22}, row.lo, row.hi);
    }
    auto* tile = new QCheckBox(QStringLiteral("絵で敷き詰める"), this);
    nameControl(tile, 3715, tile->text())->setGeometry(405, r + 140, 220, 22);
    connect(tile, &QCheckBox::clicked, this, [this](bool on) {
        currentStringSettings().tilePicture = on ? 1 : 0;
        updatePreview();
    });
    auto* outline = new QCheckBox(QStringLiteral("ﾄﾞｷｭﾒﾝﾄｻｲｽﾞを表示"), this);
    nameControl(outline, 3716, outline->text())->setGeometry(405, r + 166, 220, 22);
    connect(outline, &QCheckBox::clicked, this, [this](bool on) {
        currentStringSettings().showDocumentSize = on ? 1 : 0;
        update();  // the outline only: no new render
    });
    // The label supplies the swatch's place and frame. paintEvent puts the colour there and
    // mousePressEvent tests clicks against its geometry.
    auto* swatch = new QLabel(this);
    nameControl(swatch, 3733, QStringLiteral("光の色"))->setGeometry(490, r + 362, 40, 22);
    swatch->setFrameShape(QFrame::Box);
    // The dials beside the light fields: the depth dial under the position dial, same left.
    nameControl(new QLabel(this), 3713)->setGeometry(560, r + 196, 80, 80);
    nameControl(new QLabel(this), 3714)->setGeometry(560, r + 280, 80, 40);

    // The buttons of both pages.
    connect(button(3682, "初期設定", {8, 432, 90, 28}), &QPushButton::clicked, this, [this] {
        // The settings change first, then the controls are filled from them; the button state
        // follows because it depends on the text and the picture source.
        currentStringSettings().resetToDefaults();
        refreshControls();
        updatePageButtons();
        updatePreview();
    });
    connect(button(3683, "ﾌｧｲﾙ", {104, 432, 70, 28}), &QPushButton::clicked, this,
            [this] { settingsFile(); });
    connect(button(3684, "< 戻る(&B)", {330, 432, 95, 28}), &QPushButton::clicked, this,
            [this] { back(); });
    auto* next = button(3685, "次へ(&N) >", {430, 432, 95, 28});
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, [this] { nextOrFinish(); });
    connect(button(2, "ｷｬﾝｾﾙ", {540, 432, 90, 28}), &QPushButton::clicked, this,
            [this] { reject(); });
}

void Tool3DStringDlg::setContext(JQ::FColor16 drawing, JQ::FColor16 second, UZudPinsel* pinsel,
                                 int32_t documentWidth, int32_t documentHeight) {
    drawing_ = drawing;
    second_ = second;
    // The pointer is kept as given and used by renderBitmap, so the brush must live until the
    // final picture is drawn.
    pinsel_ = pinsel;
    docWidth_ = documentWidth;
    docHeight_ = documentHeight;
    // A picture file that failed at opening falls back to the drawing colour, known only now.
    if (pictureFailed_) {
        Tool3DStringData& s = currentStringSettings();
        setPlainPictureColour(s.textureColor, drawing);
        makeStringColorPicture(s);
        makeThumbnail();
    }
}

// Writes the settings into the controls. s refers to the live settings, which editChanged also
// changes during the loop below; each row stores only its own value, so the rows still to come
// read what was stored for them.
void Tool3DStringDlg::refreshControls() {
    const Tool3DStringData& s = currentStringSettings();
    // The text and font handlers return at once while this is set; otherwise setting the controls
    // would write back into the settings being read.
    filling_ = true;
    edit(3687)->setText(QString::fromStdString(JQ::utf8FromCp932(s.text)));
    static_cast<QCheckBox*>(control(3690))->setChecked(s.italic != 0);
    static_cast<QCheckBox*>(control(3715))->setChecked(s.tilePicture != 0);
    static_cast<QCheckBox*>(control(3716))->setChecked(s.showDocumentSize != 0);
    const QString face = stringFaceText(s.faceName);
    // A face that is not in the list is shown as typed text, so the user sees the name that
    // fontNameValid will refuse.
    const int item = fontCombo_->findText(face, Qt::MatchExactly);
    if (item >= 0)
        fontCombo_->setCurrentIndex(item);
    else
        fontCombo_->setEditText(face);
    filling_ = false;
    // The number fields run their handlers, which store the values clamped to their ranges.
    for (const StringEditRow& row : kStringEditRows) {
        // The two light angles have no field pointer because they are doubles; they are turned
        // into whole numbers for display.
        const int32_t v = row.field
                              ? s.*row.field
                              : lightAngleInteger(row.edit == kStringPositionEdit ? s.lightPosition
                                                                                  : s.lightDepth);
        if (row.slider) {
            // The slider is set before the text, so editChanged finds it already in step. A stored
            // 150 in a 1 to 100 row puts the slider at 100, and editChanged then stores 100.
            sliders_[row.index]->value[0] = std::clamp(v, row.lo, row.hi);
            sliders_[row.index]->update();
        } else {
            spins_[row.index]->value = std::clamp(v, row.lo, row.hi);
        }
        const QString text = QString::number(v);
        // setText with the same text emits no textChanged, so the handler is called directly;
        // without that an out-of-range setting could stay unclamped.
        if (edit(row.edit)->text() == text)
            editChanged(row.edit);
        else
            edit(row.edit)->setText(text);
    }
    update();
}

void Tool3DStringDlg::updatePageButtons() {
    const Tool3DStringData& s = currentStringSettings();
    control(3684)->setEnabled(page_ == 1);
    if (page_ == 1) {
        // Source 1 is the plain colour, for which the mapping type and tiling are disabled. Ids
        // 3709 to 3711 are the mapping type's caption, field and slider.
        const bool picture = s.textureSource != 1;
        for (int id = 3709; id <= 3711; ++id) control(id)->setEnabled(picture);
        control(3715)->setEnabled(picture);
    }
    control(3713)->hide();
    control(3714)->hide();
    auto* next = static_cast<QPushButton*>(control(3685));
    next->setText(page_ == 1 ? QStringLiteral("完了") : QStringLiteral("次へ(&N) >"));
    // Page 1 cannot be left with an empty text, so page 2 is not reached without letters to draw.
    next->setEnabled(page_ == 1 || !currentStringSettings().text.empty());
}

bool Tool3DStringDlg::fontNameValid() {
    const QString face = stringFaceText(currentStringSettings().faceName);
    // MatchFixedString ignores letter case, so a listed name typed in other case passes, although
    // refreshControls looks for an exact match.
    if (fontCombo_->findText(face, Qt::MatchFixedString) >= 0) return true;
    QMessageBox::warning(
        this, windowTitle(),
        QStringLiteral("ﾌｫﾝﾄ名が正しくありません。\nﾌｫﾝﾄ名を選び直してください。"));
    // The font box is hidden on page 2, so page 1 has to return before the box can take the focus.
    if (page_ == 1) back();
    fontCombo_->setFocus();
    return false;
}

void Tool3DStringDlg::textChanged() {
    if (filling_) return;
    QLineEdit* field = edit(3687);
    // Empty bytes have two meanings, told apart by the field: an empty field is a valid empty
    // text, while a filled one holds something CP932 cannot express.
    const std::string bytes = stringTextBytes(field->text());
    if (bytes.empty() && !field->text().isEmpty()) {
        // A character without a CP932 form: the field keeps the stored text.
        filling_ = true;
        field->setText(QString::fromStdString(JQ::utf8FromCp932(currentStringSettings().text)));
        filling_ = false;
        return;
    }
    // The bytes are turned back into text to see what really fits. 41 double-byte characters take
    // 82 bytes, so 40 are kept and the field is rewritten, with filling_ set to keep this handler
    // from calling itself.
    const QString kept = QString::fromStdString(JQ::utf8FromCp932(bytes));
    if (kept != field->text()) {
        // Beyond the field's bytes: the text is cut at the last whole character.
        filling_ = true;
        field->setText(kept);
        filling_ = false;
    }
    currentStringSettings().text = bytes;
    updatePageButtons();
    updatePreview();
}

void Tool3DStringDlg::editChanged(int id) {
    if (filling_) return;
    const StringEditRow* row = stringEditRow(id);
    if (!row) return;
    // Only the setting is clamped, and the field keeps what was typed so that editing is not
    // disturbed. Typing 60 for the horizontal angle stores 45.
    const int32_t v =
        std::clamp(readWizardEditNumber(edit(id)->text(), row->isSigned), row->lo, row->hi);
    // When the slider itself caused the change its value already matches, so nothing is set again
    // and the path from slider to field to slider ends here.
    if (row->slider && sliders_[row->index]->value[0] != v) {
        sliders_[row->index]->value[0] = v;
        sliders_[row->index]->update();
    } else if (!row->slider && spins_[row->index]->value != v) {
        spins_[row->index]->value = v;
    }
    Tool3DStringData& s = currentStringSettings();
    if (row->field)
        s.*row->field = v;
    else if (id == kStringPositionEdit)
        s.lightPosition = v;
    else
        s.lightDepth = v;
    // Repaints the light dials, which are drawn from the settings.
    update();
    updatePreview();
}

void Tool3DStringDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    const std::optional<int> value = pairedControlValue(hdr);
    if (!value) return;
    // Only the partner's id counts here. Setting the field's text runs editChanged, which stores
    // the value, so nothing is stored in this method.
    if (const StringEditRow* row = stringEditRow(static_cast<int>(id)); row && row->pair == int(id))
        edit(row->edit)->setText(QString::number(*value));
}

void Tool3DStringDlg::updatePreview() {
    // Handlers on page 1 call this too and end here. nextOrFinish asks for the preview when page 2
    // opens.
    if (!initialised_ || page_ != 1) return;
    Tool3DStringData& current = currentStringSettings();
    Tool3DStringData& last = lastRenderedStringSettings();
    if (current.sameForRender(last)) return;
    if (busy_) {
        // A change during a render: stop it; the timer renders again once it has returned.
        renderer_.abortState = Tool3DString::kStop;
        timer_->stop();
        timer_->start();
        return;
    }
    // Set before the render can pump messages, so a nested call takes the branch above instead of
    // starting a second render on the same renderer.
    busy_ = true;
    timer_->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Copied before the render, not after it: a setting changed while the render runs then differs
    // from this copy, and the timer can notice it.
    last.copy(current);
    const int32_t m = textRequestedSide(current, std::max(preview_.width(), preview_.height()));
    renderer_.setParams(buildParams(current, drawing_, m, m));
    {
        HeldKeyPump pump(this);
        // The lambda refers to the local pump, so messagePump must be cleared before the pump's
        // scope ends, also after an exception.
        renderer_.messagePump = [&pump] { pump.pump(); };
        try {
            // The target is two and a half times the requested side: 400 gives 1000. showTarget
            // later crops it to the preview's size.
            renderer_.prepareTarget(truncToInt(m * 2.5));
            // Set again for each pass, because back() and earlier changes leave kStop behind,
            // which the test after the render would take for a stopped pass.
            renderer_.abortState = Tool3DString::kPreview;
            renderer_.fine = 0;
            renderer_.render();
            renderer_.premultiply();
        } catch (const JQ::Err&) {
            renderer_.abortState = Tool3DString::kStop;
            // The reversed limits give a row count of -199999, so showTarget paints black instead
            // of reading a target that may be incomplete.
            renderer_.minRow = 100000;
            renderer_.maxRow = -100000;
        }
        renderer_.messagePump = nullptr;
    }
    // A stopped render shows part of the letters: the next request renders again even when
    // the settings were set back meanwhile.
    if (renderer_.abortState == Tool3DString::kStop) last.forwardBack = -1;
    showTarget();
    QApplication::restoreOverrideCursor();
    update();
    // Cleared last, so a request that comes in before the picture is shown and the cursor restored
    // still counts as arriving during the render.
    busy_ = false;
}

// Copies the rendered rows into the preview image, centred in both directions. An empty row range,
// or one outside the target, gives a black preview.
void Tool3DStringDlg::showTarget() {
    const Tool3DString& r = renderer_;
    const int rows = r.maxRow - r.minRow + 1;
    const int w = r.targetWidth;
    if (rows <= 0 || w <= 0 || r.minRow < 0 || r.maxRow >= r.rows) {
        preview_.fill(Qt::black);
        return;
    }
    // A target smaller than the preview leaves a border that the loops do not reach, and the
    // previous picture would show there.
    if (w < preview_.width() || rows < preview_.height()) preview_.fill(Qt::black);
    // A larger target gives negative offsets, which crop it. With a preview 400 wide and a target
    // of 1000, left is -300, so x 0 reads target column 300.
    const int left = (preview_.width() - w) / 2, top = (preview_.height() - rows) / 2;
    for (int y = std::max(0, top); y < std::min(preview_.height(), top + rows); ++y) {
        // The rows run bottom up, so maxRow is the top line of the picture and y counts down from
        // it.
        const uint8_t* bgr = r.colorRow(r.maxRow - (y - top));
        uchar* out = preview_.scanLine(y);
        for (int x = std::max(0, left); x < std::min(preview_.width(), left + w); ++x) {
            const int64_t at = int64_t{x - left} * 3;
            // The target stores blue, green, red and the preview red, green, blue, so the outer
            // two bytes change places.
            out[x * 3] = bgr[at + 2];
            out[x * 3 + 1] = bgr[at + 1];
            out[x * 3 + 2] = bgr[at];
        }
    }
}

void Tool3DStringDlg::preparePicture() {
    Tool3DStringData& s = currentStringSettings();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pictureFailed_ = false;
    // A running render keeps its own reference to the picture it samples.
    if (s.textureSource == 0) {
        std::vector<uint8_t> pixels;
        int32_t w = 0, h = 0;
        if (readPictureFile(s.texturePath, pixels, w, h)) {
            // A new buffer replaces the old one instead of being written over it, so whoever still
            // holds the old pixels can go on reading them.
            s.texturePixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
            s.textureWidth = w;
            s.textureHeight = h;
        } else {
            reportUnreadablePictureWhileWaiting(this, s.texturePath);
            pictureFailed_ = true;
            setPlainPictureColour(s.textureColor, drawing_);
            s.textureSource = 1;
        }
    } else {
        // Any source other than the file is the plain colour.
        s.textureSource = 1;
    }
    // Tested afresh because a failed file read has just switched the source to the plain colour,
    // which is made here in either case.
    if (s.textureSource == 1) makeStringColorPicture(s);
    makeThumbnail();
    QApplication::restoreOverrideCursor();
}

void Tool3DStringDlg::makeThumbnail() {
    const Tool3DStringData& s = currentStringSettings();
    const QRect frame = control(3695)->geometry();
    // The frame is 133 pixels square, so the thumbnail gets 128, and paintEvent draws it 2 pixels
    // inside the border. Without pixels a null pointer is passed on.
    thumbnail_ = pictureThumbnail(s.texturePixels ? s.texturePixels->data() : nullptr,
                                  s.textureWidth, s.textureHeight, frame.size() - QSize(5, 5));
    update();
}

void Tool3DStringDlg::pickPictureFile() {
    std::string path;
    if (!pickBitmapFile(path)) return;
    Tool3DStringData& s = currentStringSettings();
    s.textureSource = 0;
    s.texturePath = path;
    // Reads the file at once, so an unreadable one is reported here and its source falls back to
    // the plain colour before the buttons are updated.
    preparePicture();
    updatePageButtons();
}

void Tool3DStringDlg::pickPictureColour() {
    Tool3DStringData& s = currentStringSettings();
    const std::optional<ColorSpec> chosen =
        choosePictureColour(this, s.textureSource, s.textureColor, drawing_);
    if (!chosen) return;
    // Each channel is kept to 16 bits. Nothing is stored before this point, so a cancelled choice
    // leaves the current picture as it was.
    s.textureColor[0] = chosen->red & 0xFFFF;
    s.textureColor[1] = chosen->green & 0xFFFF;
    s.textureColor[2] = chosen->blue & 0xFFFF;
    s.textureSource = 1;
    preparePicture();
    updatePageButtons();
}

void Tool3DStringDlg::pickLightColour() {
    // Only the repaint is asked for here; mouseReleaseEvent requests the new preview after this
    // returns.
    if (chooseLightColour(this, currentStringSettings().lightColor)) update();
}

void Tool3DStringDlg::settingsFile() {
    // The file is read into a separate object, so the current settings stay untouched unless
    // runSettingsFile reports success.
    Tool3DStringData loaded;
    if (runSettingsFile(
            this, kStringPresetExtension, kStringPresetTitle,
            stringPresetSet(currentStringSettings()),
            [&loaded](const ParamFileData& data) { return loadStringPreset(data, loaded); }))
        applyLoadedSettings(loaded);
}

void Tool3DStringDlg::applyLoadedSettings(const Tool3DStringData& loaded) {
    // A running render keeps sampling its own picture; stop it before the settings change.
    renderer_.abortState = Tool3DString::kStop;
    applyStringPreset(currentStringSettings(), loaded);
    // Remembered because fontNameValid goes back to page 1 when the loaded font is not available,
    // and then no preview is wanted.
    const int32_t page = page_;
    fontNameValid();  // only reported
    preparePicture();
    if (pictureFailed_) {
        // Page 1 holds the picture buttons, so that is where another picture can be chosen.
        if (page_ == 1) back();
        refreshControls();
        return;
    }
    refreshControls();
    updatePageButtons();
    if (page == page_) updatePreview();
}

void Tool3DStringDlg::nextOrFinish() {
    if (page_ == 1) {
        // The click may have arrived through the render's own message pump, with updatePreview
        // still on the call stack. The stop request lets that pass end early.
        renderer_.abortState = Tool3DString::kStop;
        timer_->stop();
        accept();
        return;
    }
    if (!fontNameValid()) return;
    // Set before the buttons are updated and the preview requested, since both look at page_.
    page_ = 1;
    showDialogPage(*this, kStringPage1First, kStringPage1Last, false, kStringDialPlaceholders);
    showDialogPage(*this, kStringPage2First, kStringPage2Last, true, kStringDialPlaceholders);
    updatePageButtons();
    // The control that held the focus is hidden now; Return must still press "完了", not
    // whichever button the focus would pass to ("初期設定" resets every setting).
    control(3685)->setFocus();
    updatePreview();
}

void Tool3DStringDlg::back() {
    // On page 1 the call does nothing, so the render state and the focus are left alone.
    if (page_ != 1) return;
    renderer_.abortState = Tool3DString::kStop;
    timer_->stop();
    // With page_ at 0, updatePreview refuses further requests, including one from a handler that
    // runs while the stopped render is returning.
    page_ = 0;
    showDialogPage(*this, kStringPage2First, kStringPage2Last, false, kStringDialPlaceholders);
    showDialogPage(*this, kStringPage1First, kStringPage1Last, true, kStringDialPlaceholders);
    updatePageButtons();
    control(3685)->setFocus();
    update();
}

// Qt also comes here for Escape and for closing the window, so those ways out stop the render and
// the timer just as the cancel button does.
void Tool3DStringDlg::reject() {
    renderer_.abortState = Tool3DString::kStop;
    timer_->stop();
    QDialog::reject();
}

// Draws the final picture from the current settings at document size. The result is null when the
// render throws an engine error, so the caller must allow for having nothing to place.
std::unique_ptr<JQ::FBitmapRGB> Tool3DStringDlg::renderBitmap() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<JQ::FBitmapRGB> layer;
    try {
        layer = renderStringPicture(renderer_, currentStringSettings(), drawing_, docWidth_,
                                    docHeight_, pinsel_);
    } catch (const JQ::Err&) {
        // The target of a very large document cannot be had: nothing is placed.
        char text[JQ::kMemoryWarningCapacity];
        if (JQ::formatMemoryWarning(0, 0, 0, text, sizeof text) > 0) JQ::JQGlobal::showError(text);
    }
    QApplication::restoreOverrideCursor();
    return layer;
}

QRect Tool3DStringDlg::positionDial() const {
    return positionDialRect(control(3713)->geometry());
}

// A full square as wide as the position dial, although its placeholder is only half as high: the
// dial is a half circle, and the square puts the circle's centre at mid-height.
QRect Tool3DStringDlg::depthDial() const {
    const QRect pos = positionDial();
    return QRect(pos.left(), control(3714)->geometry().top(), pos.width(), pos.width());
}

void Tool3DStringDlg::dialAt(QPoint p, bool release) {
    // Mode 1 drags the position dial and mode 3 the depth dial. Mode 2, a press on the colour
    // swatch, has nothing to follow and falls through.
    if (dragMode_ == 1) {
        const QRect pos = positionDial();
        // QRect::right is the last pixel inside, so a dial starting at 560 and 80 wide has its
        // centre at (560 + 639) / 2 = 599.
        edit(kStringPositionEdit)
            ->setText(QString::number(dialPosition(p.x(), p.y(), (pos.left() + pos.right()) / 2,
                                                   (pos.top() + pos.bottom()) / 2)));
    } else if (dragMode_ == 3) {
        const QRect depth = depthDial();
        // The centre is the last line of the upper half: a square starting at 300 and 80 high
        // gives 300 + 40 - 1 = 339.
        const int32_t a = dialDepth(p.x(), p.y(), (depth.left() + depth.right()) / 2,
                                    depth.top() + depth.height() / 2 - 1);
        // The drag shows up to 90; the field keeps 89, which the release writes.
        edit(kStringDepthEdit)->setText(QString::number(release ? std::min(a, 89) : a));
    }
}

void Tool3DStringDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (page_ == 1 && event->button() == Qt::LeftButton) {
        const QRect depth = depthDial();
        // Five extra pixels on each side make the rim easy to grab. The depth dial gets the same
        // margin around its upper half.
        if (positionDial().adjusted(-5, -5, 5, 5).contains(p)) {
            dragMode_ = 1;
        } else if (control(3733)->geometry().contains(p)) {
            // The press only marks the swatch; the colour dialog opens on release, when the mouse
            // button is no longer held.
            dragMode_ = 2;
        } else if (QRect(depth.left(), depth.top(), depth.width(), depth.height() / 2)
                       .adjusted(-5, -5, 5, 5)
                       .contains(p)) {
            dragMode_ = 3;
        }
        // The press gives the dialog the moves and the release until the button is up.
        dialAt(p, false);
    }
    QDialog::mousePressEvent(event);
}

void Tool3DStringDlg::mouseMoveEvent(QMouseEvent* event) {
    // A drag that began outside the dials and the swatch has mode 0 and is ignored, even when it
    // passes over them.
    if (page_ == 1 && (event->buttons() & Qt::LeftButton) && dragMode_ != 0) {
        dialAt(event->position().toPoint(), false);
        update();
    }
    QDialog::mouseMoveEvent(event);
}

void Tool3DStringDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragMode_ != 0) {
        const int32_t mode = dragMode_;
        if (mode == 1 || mode == 3) {
            dialAt(event->position().toPoint(), true);
        }
        // Cleared before the colour dialog opens, so mouse events handled meanwhile do not
        // continue the finished drag. The local copy still tells which action to complete.
        dragMode_ = 0;
        if (mode == 2) pickLightColour();
        // Needed for the light colour, whose choice requests no preview. After a dial drag the
        // settings usually match the last render and the call returns at once.
        updatePreview();
    }
    QDialog::mouseReleaseEvent(event);
}

void Tool3DStringDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const Tool3DStringData& s = currentStringSettings();
    // Page 1 needs only the thumbnail. The preview, swatch and dials belong to page 2 and would
    // otherwise be painted over the wrong controls.
    if (page_ == 0) {
        painter.drawImage(control(3695)->geometry().topLeft() + QPoint(2, 2), thumbnail_);
        return;
    }
    const QRect frame = control(3696)->geometry();
    painter.drawImage(frame.topLeft() + QPoint(2, 2), preview_);
    if (s.showDocumentSize) paintDocumentOutline(painter, frame, docWidth_, docHeight_);
    paintLightSwatch(painter, control(3733)->geometry(), s.lightColor);
    // Drawn from the settings, not from the fields, so code that changes a light angle has to call
    // update() for the dials to follow.
    paintLightDials(painter, positionDial(), depthDial(), s.lightPosition, s.lightDepth);
}
