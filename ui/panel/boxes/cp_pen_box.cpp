/*
 * Switches between seven stacked pen pages by the kind number of the brush handed to it. A tool
 * change stores the brush and list, picks the page by kind, attaches both to it, hides the other
 * pages and then shows it. The pages hold the box as their host, through which their preset and
 * reinstall requests reach the command panel model. The static row helpers find a page's controls
 * by id and set their font, place and starting range.
 */
#include "ui/panel/boxes/cp_pen_box.h"

#include <QLineEdit>
#include <QMouseEvent>

#include "app/env/program_folder.h"
#include "platform/controls/control_id.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/art/panel_font.h"
#include "ui/panel/pen/cp_pen_bitmap_box.h"
#include "ui/panel/pen/cp_pen_flood_box.h"
#include "ui/panel/pen/cp_pen_image_box.h"
#include "ui/panel/pen/cp_pen_tip_page.h"
#include "ui/panel/pen/pen_panel_font.h"

CpPenBox::CpPenBox(JQ::CCommandPanel& model, QWidget* parent) : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
    auto* soft = new CpPenBrushBox(this);
    auto* hard = new CpPenHardBox(this);
    auto* line = new CpPenLineBox(this);
    auto* air = new CpPenAirBox(this);
    bitmapPage_ = new CpPenBitmapBox(this);
    floodPage_ = new CpPenFloodBox(this);
    imagePage_ = new CpPenImageBox(this, (getProgramFolder() / "Image").string() + "/");
    tipPages_[0] = soft;
    tipPages_[1] = air;
    tipPages_[2] = hard;
    tipPages_[3] = line;
    // The order is the brush kind minus one, which pageOfKind relies on; tipPages_ has an order of
    // its own and serves just to set the host.
    pages_ = {soft, air, bitmapPage_, hard, line, imagePage_, floodPage_};
    for (CpPenTipPage* page : tipPages_) page->setHost(this);
    floodPage_->setHost(this);
    bitmapPage_->setHost(this);
    imagePage_->setHost(this);
    // Qt shows a child together with its parent unless it was hidden explicitly, so without this
    // the pages would all appear with the box.
    for (QWidget* page : pages_)
        if (page) page->hide();
}

CpPenBox::~CpPenBox() = default;

bool CpPenBox::penSampleFilesAvailable() const {
    return model_.penPresetAsking() != nullptr;
}

void CpPenBox::reinstallTool() {
    model_.reinstallTool();
}

QWidget* CpPenBox::pageOfKind(int32_t kind) const {
    // The range is tested before the cast, since kind 0 would otherwise turn into a huge index;
    // kind 3 gives pages_[2], the bitmap page.
    return kind >= 1 && kind <= 7 ? pages_[static_cast<size_t>(kind - 1)] : nullptr;
}

QWidget* CpPenBox::shownPage() const {
    // isHidden reads a page's own state, so the answer holds even while the box itself is not on
    // screen.
    for (QWidget* page : pages_)
        if (page && !page->isHidden()) return page;
    return nullptr;
}

void CpPenBox::toolChanged(int32_t, JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) {
    // The pointers are kept but not owned, and currentBrush and currentList hand them out until
    // the next change.
    brush_ = brush;
    list_ = list;
    QWidget* shown = brush ? pageOfKind(brush->kind) : nullptr;
    if (auto* tip = dynamic_cast<CpPenTipPage*>(shown))
        tip->attachBrush(brush, list);
    else if (shown && shown == bitmapPage_)
        bitmapPage_->attachBrush(brush, list);
    else if (shown && shown == imagePage_)
        imagePage_->attachBrush(brush, list);
    else if (shown && shown == floodPage_)
        floodPage_->attachBrush(brush, list);
    // With no brush, or a kind outside 1 to 7, shown is null and the loop hides all the pages.
    for (QWidget* page : pages_)
        if (page && page != shown) page->hide();
    if (shown) shown->show();
}

void CpPenBox::penToolChanged(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) {
    toolChanged(0, brush, list);
}

void CpPenBox::resizeEvent(QResizeEvent*) {
    // The constructor gives the pages no geometry, so hidden ones are sized here too and a later
    // switch needs no layout.
    for (QWidget* page : pages_)
        if (page) page->setGeometry(0, 0, width(), height());
}

void CpPenBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) restoreMainFocus();
}

namespace {

QWidget* penControl(QWidget& page, int id) {
    return page.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void placePenControl(QWidget& page, int id, QRect r, QPoint origin) {
    QWidget* control = penControl(page, id);
    if (!control) return;
    control->setFont(panelFont());
    // Moves without resizing: the preview at {2, 4, 71, 71} with origin (10, 20) lands at {12, 24,
    // 71, 71}.
    control->setGeometry(r.translated(origin));
}

void setPenSliderRange(QWidget& page, int id, int32_t low, int32_t high, int32_t position) {
    // A missing control, or one of another class, makes the cast null and is left alone. The
    // fields are written directly, so update is needed to repaint.
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(penControl(page, id))) {
        slider->minimum = low;
        slider->maximum = high;
        slider->value[0] = position;
        slider->update();
    }
}

}  // namespace

void CpPenBox::placePresetList(QWidget& page, int listId, int scrollBarId, QPoint origin) {
    placePenControl(page, listId, {76, 4, 143, 71}, origin);
    placePenControl(page, scrollBarId, {219, 7, 16, 65}, origin);
}

void CpPenBox::placePreview(QWidget& page, int previewId, QPoint origin) {
    placePenControl(page, previewId, {2, 4, 71, 71}, origin);
}

void CpPenBox::placeDiameterRow(QWidget& page, int labelId, int editId, int unitId, int sliderId,
                                QPoint origin) {
    placePenControl(page, labelId, {5, 80, 26, 12}, origin);
    placePenControl(page, editId, {182, 83, 27, 20}, origin);
    placePenControl(page, unitId, {211, 90, 25, 12}, origin);
    placePenControl(page, sliderId, {2, 94, 177, 11}, origin);
    setPenSliderRange(page, sliderId, 1, 500, 1);
}

void CpPenBox::placeStepRow(QWidget& page, int labelId, int sliderId, int editId, QPoint origin) {
    // The edit ends at x 144 and the density label starts at 154, so both rows fit side by side on
    // one page.
    placePenControl(page, labelId, {5, 111, 56, 12}, origin);
    placePenControl(page, sliderId, {2, 125, 113, 11}, origin);
    placePenControl(page, editId, {117, 114, 27, 20}, origin);
    setPenSliderRange(page, sliderId, 0, 100, 25);
}

void CpPenBox::placeDensityRow(QWidget& page, int labelId, int editId, int spinId, int percentId,
                               QPoint origin) {
    placePenControl(page, labelId, {154, 118, 26, 12}, origin);  // ends before the edit
    placePenControl(page, editId, {182, 114, 27, 20}, origin);
    placePenControl(page, spinId, {210, 114, 16, 20}, origin);
    placePenControl(page, percentId, {229, 118, 16, 21}, origin);
    if (auto* spin = dynamic_cast<FCustomSpin*>(penControl(page, spinId))) {
        spin->minimum = 0;
        spin->maximum = 100;
        spin->value = 50;
        spin->update();
    }
}
