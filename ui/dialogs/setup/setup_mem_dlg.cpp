/*
 * Edits the undo limit, the two cache sizes and the compression wait with sliders, and draws how
 * they share the installed memory. The record keeps each size in its own unit, so the page
 * converts all of them to KB on construction and back again in writeBack. The KB members, not the
 * sliders, hold the current values: a slider notice updates a member and its text, then the bar is
 * redrawn from the members. Values set by code take the other way, from the members to the
 * controls through showValues.
 */
#include "ui/dialogs/setup/setup_mem_dlg.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "app/prefs/zud_regist.h"
#include "platform/controls/control_id.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/setup/setup_hooks.h"
#include "ui/dialogs/setup/setup_rules.h"

namespace {

// A memory slider moves in steps of 256 KB, so four steps make a megabyte; the wait slider moves
// in steps of 5 seconds.
constexpr int64_t kMemSliderUnitKb = 256;
constexpr int32_t kMemWaitUnit = 5;

// Shared by the swatches and the usage bar, so the swatches serve as the bar's legend.
const QColor kMemInstalled(255, 255, 0), kMemUndo(255, 0, 0), kMemDisplay(0, 255, 255),
    kMemDrawing(0, 255, 0);

// Two decimals are enough to show a single slider step: 256 KB gives 0.25 and 5120 KB gives 5.00.
QString memMegabytes(int64_t kb) {
    return QString::asprintf("%.2f", double(kb) / 1024.0);
}

// Goes through width and height because QRect counts its right and bottom edges as inside, while
// here they lie one past the end: left 10 and right 14 make a width of 4.
QRect memRect(const SetupRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A group of the page whose sliders tell it of their changes: it passes them to the page.
class MemNotifyGroup : public QGroupBox, public platform::NotifyReceiver {
  public:
    MemNotifyGroup(const QString& title, platform::NotifyReceiver& page, QWidget* parent)
        : QGroupBox(title, parent), page_(page) {}
    // Passes id and header on unchanged, so the page can tell the sliders apart by id whichever
    // group they sit in.
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        page_.onNotify(id, hdr);
    }

  private:
    platform::NotifyReceiver& page_;
};

}  // namespace

CSetupMemDlg::CSetupMemDlg(const CZudRegist& regist, QWidget* parent)
    : CSetupPage(kTemplateId, QStringLiteral("ﾒﾓﾘ"), parent) {
    // The record holds undo in bytes, the display cache in units of 4 KB and the drawing cache in
    // units of 8 KB. A display cache of 1280 becomes 5120 KB and a drawing cache of 1024 becomes
    // 8192 KB. Undo bytes beyond a whole KB are dropped.
    totalKb_ = setupTotalMemoryBytes() / 1024;
    undoKb_ = regist.undoMax / 1024;
    displayKb_ = int64_t(regist.dispCache) * 4;
    drawingKb_ = int64_t(regist.drawCache) * 8;
    // One field carries both settings: a negative time means no compression, and 0 or more is the
    // wait in seconds. When compression is off no wait is stored, so it starts at 0.
    compress_ = regist.pressTime >= 0;
    wait_ = compress_ ? regist.pressTime : 0;

    // Each group holds its own sliders, which tell the group; the group passes that on here.
    auto* layout = new QVBoxLayout(this);
    auto* usage = new MemNotifyGroup(QStringLiteral("ﾒﾓﾘの使用状況"), *this, this);
    auto* grid = new QGridLayout(usage);
    // These arrays run in parallel with the first three entries of sliders_ and edits_: 0 is undo,
    // 1 the display cache, 2 the drawing cache. showValues and onNotify count on that order.
    const int sliderIds[3] = {kUndoSlider, kDisplaySlider, kDrawingSlider};
    const int editIds[3] = {kUndoEdit, kDisplayEdit, kDrawingEdit};
    const int swatchIds[3] = {kUndoSwatch, kDisplaySwatch, kDrawingSwatch};
    const char* names[3] = {"ｱﾝﾄﾞｩ", "表示ｷｬｯｼｭ", "描画ｷｬｯｼｭ"};
    const int32_t steps[3] = {1, 4, 8};
    // Each slider alone can reach the whole installed memory: 8 GB is 8388608 KB, or 32768 steps.
    // An unknown total of 0 leaves the sliders no range.
    const int32_t top = int32_t(totalKb_ / kMemSliderUnitKb);
    for (int i = 0; i < 3; ++i) {
        auto* swatch = new QLabel(usage);
        swatch->setFixedSize(12, 12);
        platform::setControlId(*swatch, swatchIds[i], QString());
        auto* slider = new FCustomSimpleSlider(usage, uint32_t(sliderIds[i]));
        platform::setControlId(*slider, sliderIds[i], QString::fromUtf8(names[i]));
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setMinimumWidth(120);
        slider->minimum = 0;
        slider->maximum = top;
        // Counted in slider steps of 256 KB, so one line step is 256 KB for undo, 1 MB for the
        // display cache and 2 MB for the drawing cache; a page step is ten times that.
        slider->lineStep = steps[i];
        slider->pageStep = steps[i] * 10;
        auto* edit = new QLineEdit(usage);
        edit->setReadOnly(true);
        edit->setMaximumWidth(90);
        platform::setControlId(*edit, editIds[i], QString());
        sliders_[size_t(i)] = slider;
        edits_[size_t(i)] = edit;
        grid->addWidget(swatch, i, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(names[i]), usage), i, 1);
        grid->addWidget(slider, i, 2);
        grid->addWidget(edit, i, 3);
        grid->addWidget(new QLabel(QStringLiteral("MB"), usage), i, 4);
    }
    auto* installedSwatch = new QLabel(usage);
    installedSwatch->setFixedSize(12, 12);
    platform::setControlId(*installedSwatch, kInstalledSwatch, QString());
    auto* installed = new QLabel(
        QString::asprintf("(%4lldMB)", static_cast<long long>(totalKb_ / 1024 + 1)), usage);
    platform::setControlId(*installed, kInstalledLabel);
    bar_ = new QLabel(usage);
    bar_->setFixedSize(160, 40);
    platform::setControlId(*bar_, kUsageBar, QString());
    grid->addWidget(installedSwatch, 3, 0);
    grid->addWidget(installed, 3, 1);
    grid->addWidget(bar_, 3, 2, 1, 3, Qt::AlignLeft);
    layout->addWidget(usage);

    auto* packing = new MemNotifyGroup(QStringLiteral("ﾃﾞｰﾀの圧縮"), *this, this);
    auto* packLayout = new QGridLayout(packing);
    QAbstractButton* compress = addCheck(kCompress, "圧縮する(&P)");
    auto* waitLabel = new QLabel(QStringLiteral("実行までの待ち時間(&T)"), packing);
    platform::setControlId(*waitLabel, kWaitLabel);
    auto* waitSlider = new FCustomSimpleSlider(packing, kWaitSlider);
    platform::setControlId(*waitSlider, kWaitSlider, waitLabel->text());
    waitSlider->setFocusPolicy(Qt::StrongFocus);
    waitSlider->setMinimumWidth(120);
    waitSlider->minimum = 0;
    // With 5 seconds to a step the range is 0 to 600 seconds.
    waitSlider->maximum = 120;
    waitSlider->lineStep = 1;
    waitSlider->pageStep = 10;
    waitLabel->setBuddy(waitSlider);
    auto* waitEdit = new QLineEdit(packing);
    waitEdit->setReadOnly(true);
    waitEdit->setMaximumWidth(90);
    platform::setControlId(*waitEdit, kWaitEdit, QString());
    auto* seconds = new QLabel(QStringLiteral("秒"), packing);
    platform::setControlId(*seconds, kSecondsLabel);
    // The wait takes index 3, after the three memory rows, and has its own unit, so the loops over
    // the memory rows stop at 3.
    sliders_[3] = waitSlider;
    edits_[3] = waitEdit;
    packLayout->addWidget(compress, 0, 0, 1, 4);
    packLayout->addWidget(waitLabel, 1, 0);
    packLayout->addWidget(waitSlider, 1, 1);
    packLayout->addWidget(waitEdit, 1, 2);
    packLayout->addWidget(seconds, 1, 3);
    layout->addWidget(packing);
    QAbstractButton* clear = addButton(kClearUndo, "ｱﾝﾄﾞｩﾊﾞｯﾌｧのｸﾘｱ");
    layout->addWidget(clear, 0, Qt::AlignLeft);
    layout->addStretch();

    // clicked comes only from the user, not from setChecked, so showValues can set the box without
    // running this. The wait is kept while the box is off and comes back when it is ticked again.
    connect(compress, &QAbstractButton::clicked, this, [this](bool on) {
        compress_ = on;
        enableWait();
    });
    // Acts at once after the question, so cancelling the dialog does not bring the undo data back.
    connect(clear, &QAbstractButton::clicked, this, [this] {
        if (!askDialogQuestion(this,
                               QStringLiteral("アンドゥバッファをクリアします。よろしいですか？")))
            return;
        if (setupHooks().clearAllUndo) setupHooks().clearAllUndo();
    });
    // Both calls come last because they look up controls by id and use the slider, edit and bar
    // pointers filled in above.
    paintSwatches();
    showValues();
}

// Brings all controls in line with the members; used at construction and after a reset.
void CSetupMemDlg::showValues() {
    const int64_t kbs[3] = {undoKb_, displayKb_, drawingKb_};
    for (size_t i = 0; i < 3; ++i) {
        // The slider rounds down to a step while the text shows the exact value: 1000 KB sits at
        // step 3 but reads 0.98. The member keeps 1000 until the slider is moved.
        sliders_[i]->value[0] = int32_t(kbs[i] / kMemSliderUnitKb);
        sliders_[i]->update();
        edits_[i]->setText(memMegabytes(kbs[i]));
    }
    // A wait of 300 seconds sits at step 60. A stored 7 sits at step 1, yet the text and the value
    // written back stay 7 unless the slider moves.
    sliders_[3]->value[0] = wait_ / kMemWaitUnit;
    sliders_[3]->update();
    edits_[3]->setText(QString::number(wait_));
    if (auto* box = qobject_cast<QAbstractButton*>(item(kCompress))) box->setChecked(compress_);
    enableWait();
    redrawBar();
}

// Greys the wait's labels, slider and edit together while compression is off.
void CSetupMemDlg::enableWait() {
    for (int id : {kWaitLabel, kSecondsLabel, kWaitSlider, kWaitEdit})
        if (QWidget* w = item(id)) w->setEnabled(compress_);
}

void CSetupMemDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    // A slider also sends notices for painting its ramp; those are no change of value and must not
    // reach the members.
    if (hdr.kind == platform::NotifyKind::Slider && hdr.code != FCustomSimpleSlider::kPaintRamp) {
        const int32_t v = platform::notifyRecord<platform::SliderNotify>(hdr).value[0];
        switch (id) {
            case kUndoSlider:
                // From here on the value is a whole number of steps: position 64 gives 16384 KB,
                // shown as 16.00.
                undoKb_ = int64_t(v) * kMemSliderUnitKb;
                edits_[0]->setText(memMegabytes(undoKb_));
                break;
            case kDisplaySlider:
                displayKb_ = int64_t(v) * kMemSliderUnitKb;
                edits_[1]->setText(memMegabytes(displayKb_));
                break;
            case kDrawingSlider:
                drawingKb_ = int64_t(v) * kMemSliderUnitKb;
                edits_[2]->setText(memMegabytes(drawingKb_));
                break;
            case kWaitSlider:
                wait_ = v * kMemWaitUnit;
                edits_[3]->setText(QString::number(wait_));
                break;
            default:
                break;
        }
    }
    redrawBar();
}

// Sets 16 MB for undo, 5 MB for the display cache, 8 MB for drawing and compression after 300
// seconds. Only the page changes; the record waits for writeBack.
void CSetupMemDlg::resetDefaults() {
    undoKb_ = 16384;
    displayKb_ = 5120;
    drawingKb_ = 8192;
    compress_ = true;
    wait_ = 300;
    showValues();
}

// Reverses the constructor's conversions: the defaults are written as 16777216 bytes, 1280 units
// of 4 KB and 1024 units of 8 KB. The divisions drop any remainder, but slider values are
// multiples of 256 KB and divide evenly.
void CSetupMemDlg::writeBack(CZudRegist& regist) const {
    regist.undoMax = undoKb_ * 1024;
    regist.dispCache = int32_t(displayKb_ / 4);
    regist.drawCache = int32_t(drawingKb_ / 8);
    // With compression off the wait is not saved, as -1 takes its place.
    regist.pressTime = compress_ ? wait_ : -1;
}

// Paints the bar into an image of any given size without touching the page's state; setupUsageBar
// works out the four rectangles from the KB values.
QImage CSetupMemDlg::usageBarImage(int w, int h) const {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    const SetupUsageBar bar = setupUsageBar(w, h, totalKb_, undoKb_, displayKb_, drawingKb_);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // Painted in this order, so where rectangles overlap the later one covers the earlier, and the
    // installed memory lies underneath.
    const std::pair<const SetupRect*, QColor> parts[] = {{&bar.installed, kMemInstalled},
                                                         {&bar.undo, kMemUndo},
                                                         {&bar.display, kMemDisplay},
                                                         {&bar.drawing, kMemDrawing}};
    for (const auto& [rect, colour] : parts) {
        const QRect r = memRect(*rect);
        // An empty part is left out altogether; otherwise its outline would still leave a black
        // mark.
        if (r.width() <= 0 || r.height() <= 0) continue;
        painter.fillRect(r, colour);
        // A one-pixel outline reaches one pixel past the given width and height, so both are cut
        // by one to keep it on the edge of the filled area.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    return image;
}

void CSetupMemDlg::redrawBar() {
    bar_->setPixmap(QPixmap::fromImage(usageBarImage(bar_->width(), bar_->height())));
}

// Finds the swatches by control id, so it can run only after the ids are set.
void CSetupMemDlg::paintSwatches() {
    // The swatches, one pixel inside their borders.
    const std::pair<int, QColor> swatches[] = {{kInstalledSwatch, kMemInstalled},
                                               {kUndoSwatch, kMemUndo},
                                               {kDisplaySwatch, kMemDisplay},
                                               {kDrawingSwatch, kMemDrawing}};
    for (const auto& [id, colour] : swatches) {
        auto* swatch = qobject_cast<QLabel*>(item(id));
        if (!swatch) continue;
        QPixmap face(swatch->size());
        face.fill(palette().color(QPalette::Button));
        QPainter p(&face);
        // A 12 x 12 swatch gets a 10 x 10 field of colour with the button colour left around it.
        p.fillRect(face.rect().adjusted(1, 1, -1, -1), colour);
        // Painting has to end before the label takes the pixmap.
        p.end();
        swatch->setPixmap(face);
    }
}
