/*
 * Builds the colour, opacity and blend controls on a form, fills them from stored settings and
 * hands back what was chosen. All the build methods must have run before load(), which uses the
 * widget pointers unchecked. opacity_ is what slider and number are both compared with: whichever
 * side changes stores it first and then updates the other, and the echo stops at the equality
 * test.
 */
#include "ui/dialogs/edit/paint_settings_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "platform/controls/control_id.h"

namespace {
const char* const kPaintBlendNames[] = {
    "通常",    "乗算",   "反転乗算",   "加算",         "減算", "ｽｸﾘｰﾝ", "ｵｰﾊﾞｰﾚｲ",    "ｿﾌﾄﾗｲﾄ",
    "ﾊｰﾄﾞﾗｲﾄ", "覆焼き", "暗いところ", "明るいところ", "色相", "彩度",  "色相と彩度", "輝度"};
const char* const kPaintColourNames[] = {"描画色", "色1", "色2", "背景色"};

// A row outside the list, such as 7 of 4 colours, selects nothing; colour() and blend() later read
// that as row 0.
void paintFill(QComboBox* list, std::span<const char* const> items, int32_t row) {
    list->clear();
    for (const char* item : items) list->addItem(QString::fromUtf8(item));
    list->setCurrentIndex(row >= 0 && row < list->count() ? row : -1);
}
}  // namespace

std::span<const char* const> paintBlendNames() {
    return kPaintBlendNames;
}

std::span<const char* const> paintColourNames() {
    return kPaintColourNames;
}

void PaintSettingsParts::buildColour(DialogForm& form, int id) {
    // The template's own two rows; the four choices replace them at initialisation.
    const char* const resourceRows[] = {"描画色", "背景色"};
    colour_ = form.list(id, "塗りつぶす色：", resourceRows);
}

void PaintSettingsParts::buildOpacity(DialogForm& form, int sliderId, int editId) {
    // One row under one label: "不透明度：" [slider] [number] %. The slider and the number stay
    // children of the dialog, which hears the slider's notifications.
    opacityEdit_ = form.edit(editId, "不透明度：");
    QGridLayout& grid = form.grid();
    int row = 0, column = 0, rows = 0, columns = 0;
    // form.edit() has put the number straight into the grid. Its row is looked up so that the line
    // holding slider, number and percent sign can take its place beside the label.
    grid.getItemPosition(grid.indexOf(opacityEdit_), &row, &column, &rows, &columns);
    grid.removeWidget(opacityEdit_);
    slider_ = new FCustomSimpleSlider(&form.owner(), uint32_t(sliderId));
    platform::setControlId(*slider_, sliderId, QStringLiteral("不透明度"));
    slider_->setFocusPolicy(Qt::StrongFocus);
    slider_->setMinimumSize(160, 22);
    opacityEdit_->setMaximumWidth(56);
    auto* line = new QHBoxLayout;
    line->addWidget(slider_, 1);
    line->addWidget(opacityEdit_);
    line->addWidget(new QLabel(QStringLiteral("%"), &form.owner()));
    grid.addLayout(line, row, 1, 1, 2);
    // The connection lasts as long as the edit and its lambda uses this object, which therefore
    // has to outlive the edit's last text change.
    QObject::connect(opacityEdit_, &QLineEdit::textChanged, opacityEdit_,
                     [this] { onOpacityEdited(); });
}

void PaintSettingsParts::buildBlend(DialogForm& form, int blendId, int protectId) {
    blend_ = form.list(blendId, "合成方法：", kPaintBlendNames);
    protect_ = form.check(protectId, "透明部分の保護");
}

void PaintSettingsParts::load(int32_t colour, int32_t opacity, int32_t blend, int32_t protect) {
    // Stored before the text is set, so the textChanged it raises finds nothing new. A stored 150
    // is the exception: the text handler clamps it to 100 and moves the slider there.
    opacity_ = opacity;
    slider_->minimum = 0;
    slider_->maximum = 100;
    // The thumb's old place is repainted before it moves, its new place after.
    slider_->redrawPart(5);
    slider_->value[0] = opacity;
    slider_->redrawPart(1);
    opacityEdit_->setText(QString::number(opacity));
    protect_->setChecked(protect != 0);
    paintFill(colour_, kPaintColourNames, colour);
    paintFill(blend_, kPaintBlendNames, blend);
}

bool PaintSettingsParts::onSliderNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (!slider_ || id != slider_->controlId()) return false;
    if (hdr.kind == platform::NotifyKind::Slider && hdr.code != FCustomSimpleSlider::kPaintRamp) {
        const int32_t v = platform::notifyRecord<platform::SliderNotify>(hdr).value[0];
        if (v != opacity_) {
            opacity_ = v;
            opacityEdit_->setText(QString::number(v));
        }
    }
    return true;
}

void PaintSettingsParts::onOpacityEdited() {
    // Text that is no number, the empty field included, counts as 0, and 250 counts as 100. The
    // field itself is not rewritten, so typing is not disturbed.
    const int32_t v = std::clamp(opacityEdit_->text().trimmed().toInt(), 0, 100);
    if (v == opacity_) return;
    opacity_ = v;
    slider_->redrawPart(5);
    slider_->value[0] = v;
    slider_->redrawPart(1);
}

int32_t PaintSettingsParts::colour() const {
    return std::max(0, colour_->currentIndex());
}

int32_t PaintSettingsParts::blend() const {
    return std::max(0, blend_->currentIndex());
}

int32_t PaintSettingsParts::protect() const {
    return protect_->isChecked() ? 1 : 0;
}
