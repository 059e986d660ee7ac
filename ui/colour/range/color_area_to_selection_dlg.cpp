/*
 * Edits a colour-range selection record on a working copy. The controls and the screen picker
 * write their changes into working_; Apply hands that copy to the select callback, OK copies it
 * back to the caller's record, and Cancel leaves that record alone. OnInitDialog brings the values
 * into range, fills the controls and starts the picker, and both ways out stop it before the
 * dialog closes. updating_ marks changes made by the code itself, so that linked controls do not
 * answer each other.
 */
#include "ui/colour/range/color_area_to_selection_dlg.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "tools/params/color_value.h"
#include "ui/colour/base/colour_swatch.h"
#include "ui/colour/base/screen_colour_picker.h"
#include "ui/controls/combos/color_range_combo_box.h"
#include "ui/dialogs/dialog_item.h"

namespace {

// The stored colour's model made current in the JQ form, whose getters convert between models.
JQ::ColorSpec rangeJqColour(const ColorSpec& c) {
    // Any model other than CMYK is read as RGB.
    JQ::ColorSpec out;
    if (c.model == JQ::ColorSpec::modelCmyk)
        out.setCMYK(c.cyan, c.magenta, c.yellow, c.black);
    else
        out.setRGB(c.red, c.green, c.blue);
    return out;
}

}  // namespace

// saved_ is a reference, so the caller's record must outlive the dialog; working_ is a copy taken
// here.
ColorAreaToSelectionDlg::ColorAreaToSelectionDlg(ColorAreaToSelectionParams& params,
                                                 SelectRun select, QWidget* parent)
    : CZudDialog(kTemplate, parent), saved_(params), working_(params), select_(std::move(select)) {
    setWindowTitle(QStringLiteral("指定色域選択"));
    buildControls();
}

ColorAreaToSelectionDlg::~ColorAreaToSelectionDlg() = default;

// The kind can still leave its range after OnInitDialog: a combo box reports index -1 when it has
// no current row, and onKind stores it as it comes.
bool ColorAreaToSelectionDlg::selectable(const ColorAreaToSelectionParams& p) {
    return p.kind >= 0 && p.kind <= ColorAreaToSelectionParams::kLastKind && p.mode >= 0 &&
           p.mode <= 2 && p.tolerance >= 0 &&
           p.tolerance <= ColorAreaToSelectionParams::kMaxTolerance;
}

uint32_t ColorAreaToSelectionDlg::swatchColour(const ColorSpec& colour) {
    JQ::ColorSpec c = rangeJqColour(colour);
    // Keeps the top 8 of 16 bits: 65535 gives 255 and 32768 gives 128. Without the clamp a
    // negative or too large component would spill into its neighbours' bytes.
    const auto high = [](int32_t v) { return uint32_t(std::clamp(v, 0, 65535) >> 8); };
    return high(c.red()) | high(c.green()) << 8 | high(c.blue()) << 16;
}

void ColorAreaToSelectionDlg::buildControls() {
    setFixedSize(300, 190);
    auto* kindLabel = new QLabel(QStringLiteral("対象色域"), this);
    kindLabel->setGeometry(8, 10, 60, 18);
    kind_ = new FCATSColorComboBox(this, idKind);
    kind_->setGeometry(72, 8, 140, 22);
    setDialogItemId(*kind_, idKind);
    kind_->addRows();
    swatch_ = new ColourSwatch(this);
    swatch_->setGeometry(220, 8, 40, 22);
    setDialogItemId(*swatch_, idSwatch);

    auto* toleranceLabel = new QLabel(QStringLiteral("許容量(&F)"), this);
    toleranceLabel->setGeometry(8, 42, 60, 18);
    tolerance_.slider = new QSlider(Qt::Horizontal, this);
    toleranceLabel->setBuddy(tolerance_.slider);
    tolerance_.slider->setRange(0, ColorAreaToSelectionParams::kMaxTolerance);
    tolerance_.slider->setSingleStep(1);
    tolerance_.slider->setPageStep(10);
    tolerance_.slider->setGeometry(72, 40, 150, 22);
    setDialogItemId(*tolerance_.slider, idTolerance);
    tolerance_.edit = new QLineEdit(this);
    tolerance_.edit->setMaxLength(3);
    tolerance_.edit->setGeometry(228, 40, 44, 20);
    setDialogItemId(*tolerance_.edit, idToleranceEdit);

    const char* modeTexts[] = {"新規の選択範囲にする", "選択範囲に加える", "選択範囲から引く"};
    auto* modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QRadioButton(QString::fromUtf8(modeTexts[i]), this);
        modes_[i]->setGeometry(8, 70 + i * 22, 200, 20);
        // Relies on the three mode ids being consecutive and in the order of the mode values; the
        // group id i is the mode itself.
        setDialogItemId(*modes_[i], idModeNew + i);
        modeGroup->addButton(modes_[i], i);
    }
    auto* preview = new QCheckBox(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&P)"), this);
    setDialogItemId(*preview, idPreview);
    preview->hide();

    auto button = [this](const char* text, int id, QRect at) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setGeometry(at);
        setDialogItemId(*b, id);
        // With auto-default off, a focused button does not take the default role from OK.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* apply = button("適用(&A)", idApply, QRect(68, 160, 72, 22));
    QPushButton* ok = button("OK", kIdOk, QRect(144, 160, 72, 22));
    ok->setDefault(true);
    QPushButton* cancel = button("ｷｬﾝｾﾙ", kIdCancel, QRect(220, 160, 72, 22));

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Only working_ is used and saved_ stays as it was, so Cancel after Apply still drops the
    // settings, though not the selection already run.
    connect(apply, &QPushButton::clicked, this, [this] {
        // A record out of range builds no action.
        if (select_ && selectable(working_)) select_(working_);
    });
    // Connected after the rows are added, because onKind uses picker_, which is created only
    // further down.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!updating_) onKind(index);
    });
    // Slider to edit: the value is stored, then shown as text.
    connect(tolerance_.slider, &QSlider::valueChanged, this, [this](int v) {
        if (updating_) return;
        working_.tolerance = v;
        updating_ = true;
        tolerance_.edit->setText(QString::number(v));
        updating_ = false;
    });
    // After a drag the number is selected, so typing replaces it at once.
    connect(tolerance_.slider, &QSlider::sliderReleased, this, [this] {
        tolerance_.edit->setFocus(Qt::OtherFocusReason);
        tolerance_.edit->selectAll();
    });
    // textEdited comes only from the user's typing, not from setText, so the texts set by code do
    // not return here.
    connect(tolerance_.edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (updating_) return;
        working_.tolerance = colourEditValue(text, 0, ColorAreaToSelectionParams::kMaxTolerance);
        updating_ = true;
        // setValue raises valueChanged; with updating_ set its handler returns at once and does
        // not rewrite the text under the cursor.
        if (tolerance_.slider->value() != working_.tolerance)
            tolerance_.slider->setValue(working_.tolerance);
        // Reads the text again with far wider bounds to see whether it stands for the value kept.
        // Only a difference rewrites it, so typing a valid number does not move the cursor.
        if (colourEditValue(text, -1000000, 1000000) != working_.tolerance)
            tolerance_.edit->setText(QString::number(working_.tolerance));
        updating_ = false;
    });
    // idClicked follows user clicks only, so setChecked in OnInitDialog does not pass through
    // here.
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int mode) { working_.mode = mode; });

    picker_ = new ScreenColourPicker(*this,
                                     [this](const PickedColour& picked) {
                                         JQ::ColorSpec c = picked.document;
                                         ColorSpec colour;
                                         // A CMYK pick keeps its four ink values as they are and
                                         // also gets the converted RGB, so both sets of fields are
                                         // filled.
                                         if (c.model == JQ::ColorSpec::modelCmyk) {
                                             colour.model = JQ::ColorSpec::modelCmyk;
                                             colour.cyan = c.cyanValue;
                                             colour.magenta = c.magentaValue;
                                             colour.yellow = c.yellowValue;
                                             colour.black = c.blackValue;
                                             colour.red = c.red();
                                             colour.green = c.green();
                                             colour.blue = c.blue();
                                         } else {
                                             colour = ColorSpec::rgb(c.red(), c.green(), c.blue());
                                         }
                                         onPicked(colour);
                                     },
                                     {});
    // As a child of the dialog the picker is deleted with it, which is why the destructor has
    // nothing to do.
    picker_->setParent(this);
    // The pick waits while the kind list is dropped down, so that the list can be used.
    picker_->setSuspended([this] { return kind_->view() && kind_->view()->isVisible(); });
    for (QWidget* w : {static_cast<QWidget*>(kind_), static_cast<QWidget*>(tolerance_.slider),
                       static_cast<QWidget*>(tolerance_.edit), static_cast<QWidget*>(ok),
                       static_cast<QWidget*>(cancel)})
        picker_->exclude(w);
}

bool ColorAreaToSelectionDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    // Keeps the slider and combo handlers quiet while the controls are filled.
    updating_ = true;
    working_.kind = std::clamp(working_.kind, 0, ColorAreaToSelectionParams::kLastKind);
    working_.tolerance =
        std::clamp(working_.tolerance, 0, ColorAreaToSelectionParams::kMaxTolerance);
    // The mode is used as an index into modes_ below, so it must be within 0 to 2 by then.
    working_.mode = std::clamp(working_.mode, 0, 2);
    kind_->setCurrentIndex(working_.kind);
    tolerance_.slider->setValue(working_.tolerance);
    tolerance_.edit->setText(QString::number(working_.tolerance));
    modes_[working_.mode]->setChecked(true);
    updating_ = false;
    swatch_->setColorRef(swatchColour(working_.spot));
    // Called directly because the combo's signal was held back above, and would not come at all if
    // the row was already current. It also sets the picker's mode before the picker starts.
    onKind(working_.kind);
    picker_->start();
    return true;
}

// Kind 0 is the one that uses the picked colour, so the swatch is enabled for it alone. The colour
// in working_.spot is kept on a change of kind and is there again on return to 0.
void ColorAreaToSelectionDlg::onKind(int kind) {
    working_.kind = kind;
    swatch_->setEnabled(kind == 0);
    picker_->setMode(kind == 0 ? 1 : 0);
}

// The record keeps the colour in its own model; the swatch shows just its RGB high bytes.
void ColorAreaToSelectionDlg::onPicked(const ColorSpec& colour) {
    working_.spot = colour;
    swatch_->setColorRef(swatchColour(colour));
}

// The caller's record is written before the base class closes the dialog, so it is complete when
// the modal call returns.
void ColorAreaToSelectionDlg::OnOK() {
    picker_->stop();
    saved_ = working_;
    CZudDialog::OnOK();
}

void ColorAreaToSelectionDlg::OnCancel() {
    picker_->stop();
    CZudDialog::OnCancel();
}
