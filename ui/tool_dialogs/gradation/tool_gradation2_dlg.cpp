/*
 * Lets the user set two colours and one or two numbers for one of four shapes, with a live
 * preview. Numbers enter through the edit boxes: a slider writes its value into the edit, whose
 * textChanged signal runs editChanged(), and that stores the value and renders. applyShape() works
 * the other way, pushing the pair in remembered_ into the record, the gradation and the controls.
 * The current record lives in the shared family state, while remembered_ belongs to this dialog
 * and must be filled before applyShape() reads it.
 */
#include "ui/tool_dialogs/gradation/tool_gradation2_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/tool_dialogs/dialog_items.h"

namespace {

// The numbers after each label are minimum, maximum, text length and default. The length leaves
// room for the sign: -3600 needs 5 characters, -180 needs 4 and -10 needs 3.
const ToolGradation2Dlg::ShapeRange kTwoColourShapes[4] = {
    {"渦巻き", "回転角度", -3600, 3600, 5, 360, nullptr, 0, 0, 0, 0},
    {"反転渦巻き", "回転数", -10, 10, 3, 2, "反転数", 1, 5, 1, 1},
    {"円", "回転角度", -180, 180, 4, 90, "長さ", 5, 100, 3, 20},
    {"ｻｲﾝｶｰﾌﾞ", "振幅数", 1, 20, 4, 5, "振幅比率", 1, 100, 3, 10},
};

}  // namespace

const ToolGradation2Dlg::ShapeRange& ToolGradation2Dlg::shapeRange(int32_t shape) {
    return kTwoColourShapes[std::clamp(shape, 0, 3)];
}

// shape_ is clamped to 0..3 because it indexes remembered_, which has four entries.
ToolGradation2Dlg::ToolGradation2Dlg(int32_t shape, QWidget* parent)
    : GradationDialog(kTemplateId, JQ::GradationPalette::Family::twoColour, parent),
      shape_(std::clamp(shape, 0, 3)) {
    placeCommon(QRect(10, 10, 212, 212), QRect(236, 12, 128, 98), QPoint(236, 270), 36);
    // The swatches' places under the preview; the dialog draws them.
    for (auto [id, left] :
         {std::pair{int{kIdFirstSwatch}, 20}, std::pair{int{kIdSecondSwatch}, 70}}) {
        // Hidden and transparent to the mouse, the widget merely holds an id and a rectangle.
        auto* place = new QWidget(this);
        setDialogItemId(*place, id);
        place->setGeometry(left, 230, 40, 24);
        place->setAttribute(Qt::WA_TransparentForMouseEvents);
        place->hide();
    }
    const QRect view = item(kIdPaletteView)->geometry();
    connect(iconButton(kIdSwap, 287, QRect(view.left(), view.top() + 104, 22, 22)),
            &QPushButton::clicked, this, [this] { swapColours(); });
    connect(iconButton(kIdRegister, 298, QRect(view.left() + 126, view.top() + 104, 22, 22),
                       "登録する"),
            &QPushButton::clicked, this, [this] { registerParam(); });
    // Row 0 is the first parameter and row 1 the second, 50 pixels lower. Both rows are built for
    // each shape; applyShape() hides the second where it has no label.
    for (int row = 0; row < 2; ++row) {
        const int top = view.top() + 136 + row * 50;
        auto* label = new QLabel(this);
        setDialogItemId(*label, row ? kIdSecondLabel : kIdFirstLabel);
        label->setGeometry(view.left(), top, 70, 20);
        auto* edit = new QLineEdit(this);
        setDialogItemId(*edit, row ? kIdSecondEdit : kIdFirstEdit);
        edit->setGeometry(view.left() + 80, top, 60, 20);
        // This also fires when code sets the text, so filling an edit can run editChanged().
        connect(edit, &QLineEdit::textChanged, this, [this, row] { editChanged(row == 1); });
        auto* slider = new FCustomSimpleSlider(this, row ? kIdSecondSlider : kIdFirstSlider);
        setDialogItemId(*slider, row ? kIdSecondSlider : kIdFirstSlider);
        slider->setGeometry(view.left(), top + 22, 144, 22);
    }
    connect(static_cast<QPushButton*>(item(kIdDefaults)), &QPushButton::clicked, this,
            [this] { restoreDefaults(); });
}

std::vector<JQ::GradationStop> ToolGradation2Dlg::defaultStops() const {
    return {makeStop(0, 0, 0), makeStop(65535, 65535, 65535)};
}

bool ToolGradation2Dlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    // The shape goes into the shared palette and record before openCommon() works with them.
    family_.palette.shape = shape_;
    family_.palette.current.subType = shape_;
    openCommon();
    // applyShape() copies this shape's pair into the current record, so parameters left there by
    // an earlier opening give way to the defaults.
    for (int32_t s = 0; s < 4; ++s)
        remembered_[static_cast<size_t>(s)] = {shapeRange(s).firstDefault,
                                               shapeRange(s).secondDefault};
    applyShape();
    setWindowTitle(QString::fromUtf8(shapeRange(shape_).title));
    return true;
}

void ToolGradation2Dlg::applyShape() {
    scrollPalette(firstPaletteRow());
    JQ::GradationParam& current = family_.palette.current;
    const auto& pair = remembered_[static_cast<size_t>(shape_)];
    current.param1 = pair[0];
    current.param2 = pair[1];
    syncStops();
    gradation_.kind = JQ::gradationKind(1, shape_);
    const ShapeRange& range = shapeRange(shape_);
    // Without a second label the second row is hidden, and param2 simply carries the remembered
    // value.
    const bool second = range.secondLabel != nullptr;
    for (int id : {int{kIdSecondLabel}, int{kIdSecondEdit}, int{kIdSecondSlider}})
        item(id)->setVisible(second);
    static_cast<QLabel*>(item(kIdFirstLabel))->setText(QString::fromUtf8(range.firstLabel));
    auto* first = static_cast<FCustomSimpleSlider*>(item(kIdFirstSlider));
    first->minimum = range.firstMin;
    first->maximum = range.firstMax;
    static_cast<QLineEdit*>(item(kIdFirstEdit))->setMaxLength(range.firstLength);
    if (second) {
        static_cast<QLabel*>(item(kIdSecondLabel))->setText(QString::fromUtf8(range.secondLabel));
        auto* slider = static_cast<FCustomSimpleSlider*>(item(kIdSecondSlider));
        slider->minimum = range.secondMin;
        slider->maximum = range.secondMax;
        static_cast<QLineEdit*>(item(kIdSecondEdit))->setMaxLength(range.secondLength);
    }
    // Local copies are needed because filling the edits below can run editChanged(), which writes
    // to the same record fields. The values are put back afterwards, before the final render.
    const int32_t p1 = current.param1, p2 = current.param2;
    first->value[0] = p1;
    first->update();
    if (second) {
        auto* slider = static_cast<FCustomSimpleSlider*>(item(kIdSecondSlider));
        slider->value[0] = p2;
        slider->update();
    }
    setItemInt(*this, kIdFirstEdit, p1);
    if (second) setItemInt(*this, kIdSecondEdit, p2);
    current.param1 = p1;
    current.param2 = p2;
    gradation_.param1 = p1;
    gradation_.param2 = p2;
    syncStops();
    renderPreview();
    showPreview();
}

// Clamps the typed number and stores it in the record, in remembered_ and in the gradation. The
// edit's own text stays as typed: for shape 2, typing 500 uses 180 while 500 remains in the box.
void ToolGradation2Dlg::editChanged(bool second) {
    const ShapeRange& range = shapeRange(shape_);
    auto* edit = static_cast<QLineEdit*>(item(second ? kIdSecondEdit : kIdFirstEdit));
    int32_t value = readItemInt(edit->text().toStdString());
    value = second ? std::clamp(value, range.secondMin, range.secondMax)
                   : std::clamp(value, range.firstMin, range.firstMax);
    JQ::GradationParam& current = family_.palette.current;
    (second ? current.param2 : current.param1) = value;
    remembered_[static_cast<size_t>(shape_)][second ? 1 : 0] = value;
    // When the slider caused the change it is the source, so it is not written back to.
    if (!fromSlider_) {
        auto* slider =
            static_cast<FCustomSimpleSlider*>(item(second ? kIdSecondSlider : kIdFirstSlider));
        slider->value[0] = value;
        slider->update();
    }
    gradation_.param1 = current.param1;
    gradation_.param2 = current.param2;
    renderPreview();
    showPreview();
}

// Takes the slider's value through the edit, so that typing and sliding share the clamping and
// storing in editChanged(). The signal is delivered during setItemInt(), which is why the flag is
// raised just around that call.
void ToolGradation2Dlg::sliderValue(uint32_t id, int32_t value) {
    if (id != kIdFirstSlider && id != kIdSecondSlider) return;
    fromSlider_ = true;
    setItemInt(*this, id == kIdFirstSlider ? kIdFirstEdit : kIdSecondEdit, value);
    fromSlider_ = false;
}

void ToolGradation2Dlg::swapColours() {
    // A record can hold fewer than two stops, and then there is nothing to exchange.
    if (stops_.size() < 2) return;
    std::swap(stops_[0], stops_[1]);
    syncStops();
    renderPreview();
    showPreview();
}

// Resets the pair of the current shape alone; the colours and the other shapes' pairs stay as they
// are.
void ToolGradation2Dlg::restoreDefaults() {
    const ShapeRange& range = shapeRange(shape_);
    remembered_[static_cast<size_t>(shape_)] = {range.firstDefault, range.secondDefault};
    applyShape();
}

void ToolGradation2Dlg::afterCellSelected() {
    // The chosen gradation's parameters become the shape's, so that the controls show them.
    const JQ::GradationParam& current = family_.palette.current;
    // This must come before applyShape(), which would otherwise overwrite the chosen record's
    // parameters with the pair remembered earlier.
    remembered_[static_cast<size_t>(shape_)] = {current.param1, current.param2};
    applyShape();
}
