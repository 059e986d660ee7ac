/*
 * Runs the path-text dialog: it loads the listed texts into the controls, turns each control
 * change into a candidate style, and writes new texts to the list on OK. The current style is
 * params_.shown, whose sameMask tells which attributes are common to what is being edited; a
 * cleared bit shows as a blank or mixed control. Control handlers copy that style, change one
 * attribute and pass it to offer, which styles the editor's selection; selection changes come back
 * through onEditorSelection and refill the controls. While showStyle fills the fields, ready_ is
 * false, so their change signals do not restyle the editor.
 */
#include "ui/dialogs/text/edit_attr_string_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <limits>

#include "app/text/cp932_convert.h"
#include "engine/stroke/text/attr_string_body.h"
#include "platform/controls/control_id.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "ui/app/zud_app.h"
#include "ui/controls/rgb_button.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/text/edit_text_chip_model.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/text/attr_string_edit.h"
#include "ui/dialogs/text/font_list.h"

namespace {

using namespace JQ::FStroke;

constexpr const char* kFallbackFace = "ＭＳ Ｐ明朝";

// The text becomes a caption on buttons alone; for the other widgets it is just the name given
// with the control id, so an edit field does not start out filled with its own label. The name
// drops the & that marks a shortcut key.
template <class W>
W* attrItem(QWidget* dialog, int id, const QString& text, QRect geometry) {
    auto* w = new W(dialog);
    if constexpr (std::is_base_of_v<QAbstractButton, W>) w->setText(text);
    w->setGeometry(geometry);
    platform::setControlId(*w, id, QString(text).remove(QLatin1Char('&')));
    return w;
}

// Bytes that do not convert from CP932 give an empty string.
QString attrFaceText(const JQ::String& face) {
    const auto utf8 = utf8FromCp932Text(face.c_str());
    return utf8 ? QString::fromStdString(*utf8) : QString();
}

// Null for a null pointer and for an attribute of another class, so the loops over the list skip
// such entries.
AttrStringBody* attrBody(JQ::FStroke::Attr* a) {
    return dynamic_cast<AttrStringBody*>(a);
}

// Scales 0..100 to 0..65535, rounding to the nearest. 50 gives (3276750 + 50) / 100 = 32768, which
// showStyle turns back into 50.
uint16_t attrOpacity(int percent) {
    return static_cast<uint16_t>((percent * 65535 + 50) / 100);
}

// A three-state box that a click moves from cleared to checked, then to mixed and back to
// cleared, as a desktop's automatic three-state box does: the first click on "斜体" gives italic.
class AutoThreeStateBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    // Qt's own order would go from cleared to mixed first. The clicked signal comes after this
    // step, so onItalic already reads the new state.
    void nextCheckState() override {
        const Qt::CheckState s = checkState();
        setCheckState(s == Qt::Unchecked ? Qt::Checked
                      : s == Qt::Checked ? Qt::PartiallyChecked
                                         : Qt::Unchecked);
    }
};

}  // namespace

// Reads "-12" as -12, "12.5" as 12, and a sign alone or an empty text as 0; callers that treat an
// empty field differently must test for it first.
int fieldNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    int64_t n = 0;
    // The limit is applied after each digit, so n * 10 stays far inside 64 bits however long the
    // text is. The test below 0x80 keeps out full-width and other digits, for which subtracting
    // '0' would give a wrong value.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 0x80; ++i)
        n = std::min<int64_t>(n * 10 + (t[i].unicode() - '0'), 1000000);
    return static_cast<int>(negative ? -n : n);
}

// The owner is set after the box is constructed, so selection changes before that go nowhere.
void EditAttrStringDlg::MyCEditTextChip::selectionChanged(int, int) {
    if (owner != nullptr) owner->onEditorSelection();
}

EditAttrStringDlg::EditAttrStringDlg(QWidget* parent) : FResizeDialog(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("ﾊﾟｽ文字ﾂｰﾙ"));
    initial_ = params_.shown;
    buildControls();
}

EditAttrStringDlg::~EditAttrStringDlg() = default;

// The list must outlive the call, since the dialog works on it through a pointer. On any result
// but OK the list is left as it was.
bool EditAttrStringDlg::run(TextList& list) {
    // Owned by the main window, as a desktop gives an ownerless dialog its main window: the
    // dialog stays above it, also while a message of the program shows over both.
    CZudApp* app = zudApp();
    EditAttrStringDlg dialog(app ? app->m_pMainWnd : nullptr);
    dialog.setTargets(&list);
    return dialog.DoModal() == kIdOk;
}

void EditAttrStringDlg::buildControls() {
    resize(470, 262);
    auto* horizontal = attrItem<QRadioButton>(this, idHorizontal, "横書き", {10, 10, 80, 20});
    auto* vertical = attrItem<QRadioButton>(this, idVertical, "縦書き", {95, 10, 80, 20});
    direction_ = new QButtonGroup(this);
    // The button ids are the direction values themselves, and likewise for the alignments below,
    // so checkedId can be written to a text without a table. It is -1 while no button is checked.
    direction_->addButton(horizontal, directionHorizontal);
    direction_->addButton(vertical, directionVertical);
    align_ = new QButtonGroup(this);
    const struct {
        int id, value;
        const char* text;
    } aligns[] = {{idLeft, alignLeft, "左詰"},
                  {idCentre, alignCentre, "中央詰"},
                  {idRight, alignRight, "右詰"},
                  {idJustify, alignJustify, "均等"}};
    int x = 190;
    for (const auto& a : aligns) {
        align_->addButton(attrItem<QRadioButton>(this, a.id, a.text, {x, 10, 60, 20}), a.value);
        x += 62;
    }
    // The fields' names stand beside them, as the dialog's template labels them.
    const auto label = [this](const char* text, QRect at) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(at);
    };
    label("ﾌｫﾝﾄ", {10, 36, 170, 14});
    label("ｻｲｽﾞ", {190, 36, 50, 14});
    label("字間", {250, 36, 50, 14});
    font_ = attrItem<QComboBox>(this, idFont, "ﾌｫﾝﾄ", {10, 52, 170, 24});
    size_ = attrItem<QLineEdit>(this, idSize, "ｻｲｽﾞ", {190, 52, 50, 24});
    spacing_ = attrItem<QLineEdit>(this, idSpacing, "字間", {250, 52, 50, 24});
    italic_ = attrItem<AutoThreeStateBox>(this, idItalic, "斜体", {310, 52, 55, 24});
    italic_->setTristate(true);
    colour_ = attrItem<CRGBButton>(this, idColour, "色", {10, 84, 24, 24});
    colour_->setToolTip(QStringLiteral("塗りつぶす色"));
    label("不透明度", {40, 88, 56, 16});
    opacity_ = attrItem<QLineEdit>(this, idOpacity, "不透明度", {96, 84, 36, 24});
    slider_ = new FCustomSimpleSlider(this, idOpacitySlider);
    slider_->setGeometry(134, 84, 60, 24);
    slider_->minimum = 0;
    slider_->maximum = 100;
    platform::setControlId(*slider_, idOpacitySlider, QStringLiteral("不透明度"));
    auto* group = new QGroupBox(QStringLiteral("ﾃｷｽﾄ入力ﾎﾞｯｸｽの背景色"), this);
    // Wide enough for its whole title.
    group->setGeometry(200, 78, 162, 36);
    white_ = attrItem<QRadioButton>(this, idWhite, "白", {210, 92, 45, 20});
    black_ = attrItem<QRadioButton>(this, idBlack, "黒", {262, 92, 45, 20});
    // All radio buttons here have the dialog as parent, and Qt would make them exclude one
    // another; separate groups keep background, alignment and direction independent.
    auto* background = new QButtonGroup(this);
    background->addButton(white_);
    background->addButton(black_);
    showActual_ = attrItem<QCheckBox>(this, idShowActual, "実体表示", {375, 84, 90, 24});
    auto* initial = attrItem<QPushButton>(this, idInitial, "初期設定", {375, 122, 85, 26});
    auto* line = attrItem<QFrame>(this, idLine, QString(), {368, 40, 2, 202});
    line->setFrameShape(QFrame::VLine);
    auto* ok = attrItem<QPushButton>(this, kIdOk, "OK", {375, 162, 85, 26});
    auto* cancel = attrItem<QPushButton>(this, kIdCancel, "ｷｬﾝｾﾙ", {375, 194, 85, 26});
    ok->setDefault(true);
    editor_ = new MyCEditTextChip(this);
    editor_->setGeometry(10, 122, 350, 120);
    // From here on the editor reports its selection changes to the dialog.
    editor_->owner = this;
    new QSizeGrip(this);

    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(colour_, &QAbstractButton::clicked, this, [this] { onColour(); });
    connect(italic_, &QAbstractButton::clicked, this, [this] { onItalic(); });
    connect(font_, &QComboBox::activated, this, [this] { onFont(); });
    // textChanged is also sent when the program sets a field, unlike clicked and activated, which
    // come from the user. That is why filling the three number fields needs the ready_ flag.
    connect(size_, &QLineEdit::textChanged, this, [this] { onSize(); });
    connect(spacing_, &QLineEdit::textChanged, this, [this] { onSpacing(); });
    connect(opacity_, &QLineEdit::textChanged, this, [this] { onOpacityField(); });
    connect(showActual_, &QAbstractButton::clicked, this, [this] {
        // Flips the stored flag and does not read the box; the two agree because loadTargets sets
        // the box from the flag, and setChecked sends no clicked signal.
        params_.showActual = params_.showActual != 0 ? 0 : 1;
        editor_->setLayoutFlags(params_.showActual != 0 ? -1 : 0);
    });
    connect(white_, &QAbstractButton::clicked, this, [this] {
        params_.background = 0xFFFFFF;
        editor_->setBackground(params_.background);
    });
    connect(black_, &QAbstractButton::clicked, this, [this] {
        params_.background = 0;
        editor_->setBackground(params_.background);
    });
    connect(initial, &QPushButton::clicked, this, [this] { onInitial(); });
}

bool EditAttrStringDlg::OnInitDialog() {
    for (int id : {kIdOk, kIdCancel, int(idLine), int(idShowActual), int(idInitial)})
        addAnchor(id, anchorRight);
    addAnchor(idEditor, anchorLeft | anchorRight | anchorTop | anchorBottom);
    FResizeDialog::OnInitDialog();
    // Taken before loadTargets replaces params_.shown by the style of the texts, so that onInitial
    // has the starting style to go back to.
    initial_ = params_.shown;
    loadTargets();
    return true;
}

// Fills the dialog from the list, at opening and again from onInitial. One text or none goes into
// the editor with everything selected; for several, the editor is disabled and the controls show
// what the texts have in common.
void EditAttrStringDlg::loadTargets() {
    fillFontList(*font_);
    editor_->owner = this;
    const int count = targets_ != nullptr ? targets_->count : 0;
    int alignment = params_.alignment;
    int direction = params_.vertical != 0 ? directionVertical : directionHorizontal;
    bool alignUniform = true, directionUniform = true;
    // Stays null for an empty list or a first entry that is not a text; alignment and direction
    // then come from the parameters.
    const AttrStringBody* first = count >= 1 ? attrBody((*targets_)[0]) : nullptr;
    if (first != nullptr) {
        alignment = first->alignment();
        direction = first->direction();
    }
    if (count > 1) {
        TextChar acc = params_.shown;
        bool firstText = true;
        for (int i = 0; i < count; ++i) {
            const AttrStringBody* body = attrBody((*targets_)[i]);
            if (body == nullptr) continue;
            // Tested before the skip for empty texts: a text without characters still counts for
            // alignment and direction but adds nothing to the common style.
            if (body->alignment() != alignment) alignUniform = false;
            if (body->direction() != direction) directionUniform = false;
            StyledText chars;
            edit_text_chip::exportText(*body, chars);
            if (chars.empty()) continue;
            TextChar s;
            chars.styleOf(0, static_cast<int32_t>(chars.size()), s);
            // The first text with characters supplies the values the later ones are compared with.
            if (firstText) {
                acc = s;
                firstText = false;
                continue;
            }
            // An attribute stays common if it is uniform within each text and equal between them.
            // Sizes 20 and 24 in one face clear the size bit and keep the face bit: the size field
            // goes blank, and on OK each text keeps its own sizes.
            acc.sameMask &= s.sameMask;
            if (!(s.colour == acc.colour)) acc.sameMask &= ~styleColour;
            if (s.opacity != acc.opacity) acc.sameMask &= ~styleOpacity;
            if (s.italic != acc.italic) acc.sameMask &= ~styleItalic;
            if (!edit_text_chip::sameFace(s.face, acc.face)) acc.sameMask &= ~styleFace;
            if (s.size != acc.size) acc.sameMask &= ~styleSize;
            if (s.spacing != acc.spacing) acc.sameMask &= ~styleSpacing;
        }
        editor_->setEnabled(false);
        params_.shown = acc;
    } else {
        editor_->setText(first);
        editor_->setSelection(0, -1, false);
        // An empty editor has no character to take a style from, so params_.shown stays as the
        // style for new text.
        if (!editor_->text().empty()) editor_->getSelectionStyle(params_.shown);
    }
    showStyle(params_.shown);
    showActual_->setChecked(params_.showActual != 0);
    editor_->setLayoutFlags(params_.showActual != 0 ? -1 : 0);
    editor_->setBackground(params_.background);
    (params_.background != 0 ? white_ : black_)->setChecked(true);

    for (QButtonGroup* g : {align_, direction_}) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared. Texts that disagree then show no choice, and OK leaves each its own
        // value.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons()) b->setChecked(false);
        g->setExclusive(true);
    }
    if (alignUniform) {
        // Any other value shows as left; the group has no button for it, and button() would return
        // null.
        const int shown =
            alignment == alignCentre || alignment == alignRight || alignment == alignJustify
                ? alignment
                : alignLeft;
        align_->button(shown)->setChecked(true);
    }
    if (directionUniform) {
        params_.vertical = direction == directionVertical ? 1 : 0;
        direction_->button(direction == directionVertical ? directionVertical : directionHorizontal)
            ->setChecked(true);
    }
    editor_->update();
    editor_->setFocus();
}

// Fills the controls from a style and leaves those without a mask bit blank or mixed. Setting the
// number fields runs their handlers, which still update params_.shown through offer but, with
// ready_ false, do not touch the editor.
void EditAttrStringDlg::showStyle(const TextChar& style) {
    ready_ = false;
    const int32_t m = style.sameMask;
    if (m & styleColour) {
        colour_->setColor(style.colour.red, style.colour.green, style.colour.blue);
    } else {
        colour_->setHasColor(0);
    }
    // With mixed opacity the field is blank while the slider stands at 100.
    int percent = 100;
    if (m & styleOpacity) {
        // Adding about half of 65535 rounds to the nearest percent: 32768 gives 3309568 / 65535 =
        // 50. Each whole percent from attrOpacity comes back unchanged.
        percent = (style.opacity * 100 + 32768) / 65535;
        opacity_->setText(QString::number(percent));
    } else {
        opacity_->clear();
    }
    slider_->value[0] = percent;
    slider_->update();
    italic_->setCheckState(!(m & styleItalic)  ? Qt::PartiallyChecked
                           : style.italic != 0 ? Qt::Checked
                                               : Qt::Unchecked);
    if (m & styleFace) {
        // If neither the face nor the fallback is in the list, the index is -1 and the box is
        // blank. Setting the index does not send activated, so the style keeps its own face
        // whatever the list shows.
        int at = font_->findText(attrFaceText(style.face), Qt::MatchStartsWith);
        if (at < 0) at = font_->findText(QString::fromUtf8(kFallbackFace), Qt::MatchStartsWith);
        font_->setCurrentIndex(at);
    } else {
        font_->setCurrentIndex(-1);
    }
    if (m & styleSize) {
        size_->setText(QString::number(static_cast<int>(style.size)));
    } else {
        size_->clear();
    }
    if (m & styleSpacing) {
        spacing_->setText(QString::number(static_cast<int>(style.spacing)));
    } else {
        spacing_->clear();
    }
    ready_ = true;
}

// The common end of the control handlers. An unchanged style stops here, so handlers that set off
// one another come to rest. While fields are being filled the candidate is stored but not applied
// to the editor.
void EditAttrStringDlg::offer(const TextChar& candidate) {
    if (edit_text_chip::sameStyle(candidate, params_.shown)) return;
    if (ready_) editor_->setSelectionStyle(candidate);
    params_.shown = candidate;
}

bool EditAttrStringDlg::chooseColor(JQ::FColor16& colour) {
    const auto picked = ::chooseColor(this, ColorSpec::rgb(colour.red, colour.green, colour.blue));
    // Cancelling leaves the caller's colour as it was.
    if (!picked) return false;
    colour = JQ::FColor16{static_cast<uint16_t>(picked->red), static_cast<uint16_t>(picked->green),
                          static_cast<uint16_t>(picked->blue), 0xFFFF};
    return true;
}

void EditAttrStringDlg::onColour() {
    TextChar c = params_.shown;
    // A mixed colour has no single value to start from, so the choice starts at black.
    JQ::FColor16 colour = (c.sameMask & styleColour) ? c.colour : JQ::FColor16{0, 0, 0, 0xFFFF};
    if (!chooseColor(colour)) return;
    colour_->setColor(colour.red, colour.green, colour.blue);
    c.colour = colour;
    // chooseColor can be overridden, so full alpha is set here whatever it returned.
    c.colour.alpha = 0xFFFF;
    c.sameMask |= styleColour;
    offer(c);
}

void EditAttrStringDlg::onItalic() {
    TextChar c = params_.shown;
    switch (italic_->checkState()) {
        case Qt::Unchecked:
            c.italic = 0;
            c.sameMask |= styleItalic;
            break;
        case Qt::Checked:
            c.italic = 1;
            c.sameMask |= styleItalic;
            break;
        default:
            // Mixed takes italic out of the style altogether; on OK with several texts, their
            // italic entries stay as they are.
            c.sameMask &= ~styleItalic;
            break;
    }
    offer(c);
}

void EditAttrStringDlg::onFont() {
    TextChar c = params_.shown;
    // No entry is chosen, so the face counts as not common.
    if (font_->currentIndex() < 0) {
        c.sameMask &= ~styleFace;
    } else {
        // The list holds only names CP932 can hold.
        const auto bytes = cp932FromUtf8(font_->currentText().toStdString());
        if (!bytes) return;
        c.face = bytes->c_str();
        c.sameMask |= styleFace;
    }
    offer(c);
}

void EditAttrStringDlg::onSize() {
    TextChar c = params_.shown;
    if (size_->text().isEmpty()) {
        c.sameMask &= ~styleSize;
    } else {
        const int n = fieldNumber(size_->text());
        // A number out of range is ignored and the last accepted one stays in force: typing 600
        // offers 6, then 60, and the final 0 changes nothing.
        if (n < 1 || n > 500) return;
        c.size = static_cast<float>(n);
        c.sameMask |= styleSize;
    }
    offer(c);
}

void EditAttrStringDlg::onSpacing() {
    TextChar c = params_.shown;
    // An empty field means no common spacing, which is not the same as 0; fieldNumber would return
    // 0 for both.
    if (spacing_->text().isEmpty()) {
        c.sameMask &= ~styleSpacing;
    } else {
        const int n = fieldNumber(spacing_->text());
        // A lone minus sign reads as 0 and is offered as such; the digits typed after it then give
        // the negative value.
        if (n < -500 || n > 500) return;
        c.spacing = static_cast<float>(n);
        c.sameMask |= styleSpacing;
    }
    offer(c);
}

void EditAttrStringDlg::onOpacityField() {
    TextChar c = params_.shown;
    if (opacity_->text().isEmpty()) {
        c.sameMask &= ~styleOpacity;
    } else {
        const int n = fieldNumber(opacity_->text());
        // Typing 150 moves the slider to its end at 100 but leaves the style's opacity alone. When
        // the slider itself caused the change, its value already matches and it is not redrawn.
        if (n != slider_->value[0]) {
            // The slider takes whatever is typed; the style only 0..100.
            slider_->value[0] = std::clamp(n, slider_->minimum, slider_->maximum);
            slider_->update();
        }
        if (n < 0 || n > 100) return;
        c.opacity = attrOpacity(n);
        c.sameMask |= styleOpacity;
    }
    offer(c);
}

void EditAttrStringDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    // The cast below holds for the slider's value notice alone, so id and code are tested first.
    if (id != idOpacitySlider || hdr.code != FCustomSimpleSlider::kValueChanged) return;
    const auto& n = reinterpret_cast<const platform::SliderNotify&>(hdr);
    const int v = n.value[0];
    opacity_->setText(QString::number(v));
    // Copied after setText, which may already have changed params_.shown through onOpacityField.
    // If it did, the offer below finds an equal style and stops; if the field already showed this
    // number, no textChanged was sent and this offer does the work.
    TextChar c = params_.shown;
    c.opacity = attrOpacity(std::clamp(v, 0, 100));
    c.sameMask |= styleOpacity;
    offer(c);
}

void EditAttrStringDlg::onEditorSelection() {
    TextChar s;
    editor_->getSelectionStyle(s);
    if (edit_text_chip::sameStyle(s, params_.shown)) return;
    // The order matters: filling the fields writes their whole-number values into params_.shown,
    // and the assignment after it restores the exact style of the selection.
    showStyle(s);
    params_.shown = s;
}

// Puts back the starting style and loads the list again. For a single text this replaces the
// editor's content by the listed text, so edits made since opening are dropped. Background and
// actual display keep their present settings.
void EditAttrStringDlg::onInitial() {
    params_.shown = initial_;
    loadTargets();
}

// -1 when no button is checked, which happens when several texts disagree.
int EditAttrStringDlg::checkedAlignment() const {
    return align_->checkedId();
}

int EditAttrStringDlg::checkedDirection() const {
    return direction_->checkedId();
}

// Writes the result to the list before the base class closes the dialog. Several texts are each
// replaced by a restyled copy; otherwise one text is built from the editor and becomes the list's
// only entry, also when the list was empty.
void EditAttrStringDlg::OnOK() {
    const int alignment = checkedAlignment();
    const int direction = checkedDirection();
    const int count = targets_ != nullptr ? targets_->count : 0;
    if (count > 1) {
        for (int i = 0; i < count; ++i) {
            // Entries that are not texts keep their place and pointer.
            const AttrStringBody* body = attrBody((*targets_)[i]);
            if (body == nullptr) continue;
            (*targets_)[i] =
                attr_string_edit::restyled(*body, params_.shown, alignment, direction).release();
        }
    } else if (targets_ != nullptr) {
        const AttrStringBody* first = count == 1 ? attrBody((*targets_)[0]) : nullptr;
        // Worked out before the list is cleared, as first comes from it. Without a checked button
        // the old text's value is kept, or 0 for a new text.
        const int a = alignment >= 0 ? alignment : first != nullptr ? first->alignment() : 0;
        const int d = direction >= 0 ? direction : first != nullptr ? first->direction() : 0;
        auto text = attr_string_edit::buildFromChars(editor_->text(), a, d);
        targets_->clear();
        // The list holds plain pointers, so release hands the new text over; a smart pointer kept
        // here would delete it on return.
        targets_->add(text.release());
    }
    FResizeDialog::OnOK();
}

bool EditAttrStringDlg::loadParams(const uint8_t* block, int32_t size) {
    // Comparing the signed size first also turns away negative values, which the cast to size_t
    // would make huge. A refused block leaves params_ unchanged.
    if (block == nullptr || size != AttrStringParams::kSize) return false;
    return readAttrStringParams({block, static_cast<size_t>(size)}, params_);
}

bool EditAttrStringDlg::saveParams(uint8_t* block, int32_t size) {
    if (block == nullptr || size != AttrStringParams::kSize) return false;
    return writeAttrStringParams(params_, {block, static_cast<size_t>(size)});
}
