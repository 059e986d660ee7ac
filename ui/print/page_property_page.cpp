/*
 * Holds what both setup pages need: their own copy of the record and printer, the paper list, the
 * thumbnail and the conversions between edits and record lengths. load copies the data in, repairs
 * unusable image values, lets the derived page fill its controls through showValues and then
 * brings the paper list in line with the printer. From then on the derived page changes `record_`
 * and calls redraw, until store copies the record out again.
 */
#include "ui/print/page_property_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "ui/print/page_thumbnail.h"
#include "ui/print/print_paper_combo_box.h"

PagePropertyPage::PagePropertyPage(QWidget* parent) : QWidget(parent) {
    // A plain widget inside the sheet's tab area: Return and Esc reach the sheet.
    paperList_ = new FPrintPaperComboBox(this);
    paperList_->setObjectName(QString::number(kPaperList));
    paperList_->setAccessibleName(QStringLiteral("用紙ｻｲｽﾞ(&S):"));
    thumbnail_ = new PageThumbnail(this);
    imageSize_ = new QLabel(this);
    imageSize_->setObjectName(QString::number(kImageSize));
}

// Occupies three grid rows starting at `row`.
void PagePropertyPage::addCommonRows(QGridLayout* grid, int row) {
    grid->addWidget(thumbnail_, row, 0, 1, 2);
    grid->addWidget(imageSize_, row + 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Pixels"), this), row + 1, 1);
    // The caption's mnemonic leads to the list (and is shown underlined, not as "&").
    auto* paperCaption = new QLabel(QStringLiteral("用紙ｻｲｽﾞ(&S):"), this);
    paperCaption->setBuddy(paperList_);
    grid->addWidget(paperCaption, row + 2, 0);
    grid->addWidget(paperList_, row + 2, 1);
}

void PagePropertyPage::load(const PageSetupData& record, const FPrinterInfo& printer) {
    // The old names are taken before the printer copy is replaced; showPaperList compares them
    // with the new ones to decide whether to refill the list.
    const std::string previousDriver = printer_.driverName();
    const std::string previousPort = printer_.portName();
    record_ = record;
    printer_ = printer;
    printer_.appPrintableOffset(margins_.width, margins_.height);
    // Width and height become at least 1 and a resolution below 1 becomes 72. The repaired values
    // stay in the page's record and leave with store.
    record_.imageWidth = std::max(record_.imageWidth, 1);
    record_.imageHeight = std::max(record_.imageHeight, 1);
    if (record_.imageResolution < 1) record_.imageResolution = 72;
    loading_ = true;
    showValues();
    imageSize_->setText(
        QString::asprintf("%4dx%4d", int(record_.imageWidth), int(record_.imageHeight)));
    showPaperList(previousDriver, previousPort);
    loading_ = false;
    redraw();
}

void PagePropertyPage::store(PageSetupData& record) const {
    record = record_;
}

page_geometry::Image PagePropertyPage::image() const {
    return {record_.imageWidth, record_.imageHeight, record_.imageResolution};
}

page_geometry::Size PagePropertyPage::sheetArea() const {
    // Tile counts are held to 1 to 999 for this calculation only, so a count of 0 is treated as 1
    // and the record is not altered.
    return page_geometry::sheetArea(
        {record_.paperWidth, record_.paperHeight}, std::clamp(record_.tilesAcross, 1, 999),
        std::clamp(record_.tilesDown, 1, 999), {record_.tileMarginAcross, record_.tileMarginDown});
}

// Uses the record's paper, tiles and printed size and the page's margins, so these must be up to
// date before the call.
void PagePropertyPage::placeImage() {
    const page_geometry::Size printed{record_.printedWidth, record_.printedHeight};
    const page_geometry::Point place = page_geometry::positionFor(
        record_.positionPreset, sheetArea(), margins_, printed, {record_.left, record_.top});
    record_.left = place.left;
    record_.top = place.top;
    // The thumbnail shows the image where it prints.
    redraw();
}

void PagePropertyPage::readPaper() {
    int32_t w = 0, h = 0;
    // If the printer gives no dimensions, the record keeps its previous paper size.
    if (!printer_.paperDimensions(w, h)) return;
    if (!printer_.isPortrait()) std::swap(w, h);
    record_.paperWidth = w;
    record_.paperHeight = h;
}

void PagePropertyPage::showPaperList(const std::string& previousDriver,
                                     const std::string& previousPort) {
    if (paperList_->count() == 0 || previousDriver != printer_.driverName() ||
        previousPort != printer_.portName())
        paperList_->fill(printer_.deviceName(), printer_.portName());
    // When the printer's paper is not in the list, the first entry is selected and also written to
    // the printer copy, so that list, printer and record name the same paper. An empty list
    // changes nothing and is disabled.
    if (!paperList_->selectPaperId(printer_.paperId()) && paperList_->count() > 0) {
        paperList_->setCurrentIndex(0);
        printer_.setPaperId(paperList_->selectedPaperId());
        readPaper();
    }
    paperList_->setEnabled(paperList_->count() > 0);
}

void PagePropertyPage::redraw() {
    thumbnail_->setLayout(record_, margins_, decoratedThumbnail_);
}

void PagePropertyPage::showMillimetres(QLineEdit* edit, int32_t hundredths) {
    // For example, 2540 is shown as 25 and 2550 as 26.
    edit->setText(QString::number(std::lround(hundredths / 100.0)));
}

bool PagePropertyPage::readNumber(const QLineEdit* edit, int32_t& value) {
    bool ok = false;
    const qlonglong v = edit->text().trimmed().toLongLong(&ok);
    if (!ok) return false;
    // The limit is 21474836 either way, so callers can multiply by 100 and stay within 32 bits. On
    // failure `value` is left untouched.
    value = int32_t(std::clamp<qlonglong>(v, INT32_MIN / 100, INT32_MAX / 100));
    return true;
}
