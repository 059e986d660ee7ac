/*
 * Shows a printed page on screen inside the image view's own frame. FZudPreviewView::start finds
 * the printer's page, hides the view and its sibling widgets, and puts the preview across their
 * grid; endPreview reverses this. Page geometry is held in printer pixels, and applyZoom turns it
 * into scaled_, which the scroll bars, innerPageRect and drawPage then read. A change of tile,
 * zoom or setup therefore updates the state first, then the zoom where sizes may differ, then the
 * buttons and page text. A registry of live previews lets other code find the one covering a view.
 */
#include "ui/print/zud_preview_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>

#include "app/print/page_setup_ranges.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "ui/print/page_decorations.h"
#include "ui/print/page_property_dlg.h"
#include "ui/print/preview_icons.h"
#include "ui/print/print_pages.h"
#include "ui/view/zud_view.h"

namespace {

using print_layout::Rect;
using print_layout::Size;

// Shown when start finds no grid to sit in or no printer page with a usable resolution.
constexpr char kPreviewFailedText[] = "ｺﾏﾝﾄﾞの実行に失敗しました。";
constexpr uint32_t kPrintCommand = 57607;
// The order is a contract: the row index is passed to selectZoom as the zoom choice and
// zoomChoice_ is set back as the row, so the list must stay in step with the preview_zoom
// constants. The last row, index 9, is the whole page.
const char* const kZoomRows[] = {"200%",
                                 "150%",
                                 "100%",
                                 "75%",
                                 "50%",
                                 "25%",
                                 "10%",
                                 "ﾍﾟｰｼﾞ幅を基準に",
                                 "ﾍﾟｰｼﾞ高さを基準に",
                                 "ﾍﾟｰｼﾞ全体を表示"};

// QPointer entries turn null when a preview is destroyed, so a leftover entry reads as absent
// instead of dangling.
std::vector<QPointer<FZudPreviewView>>& previewRegistry() {
    static std::vector<QPointer<FZudPreviewView>> previews;
    return previews;
}

// The host's stop message is an optional hook; with none installed the text is dropped silently.
void previewSay(const QString& text) {
    if (auto* stop = docHost().showStop) stop(text.toStdString(), "");
}

QRect previewQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// Uses left + width because QRect::right() is one less than that, while Rect's right and bottom
// are exclusive. A QRect at 10 with width 5 gives 10..15, not 10..14.
Rect previewRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Rectangles that do not overlap give a result whose right is below its left, or bottom below its
// top. It is not normalised, so the result has to be tested before it is painted.
Rect previewIntersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The control id becomes the object name, by which the button can be looked up. The accessible
// name is the caption without its mnemonic mark, and icon 0 means a text-only button.
QPushButton* previewButton(QWidget* bar, int id, const char* text, int icon) {
    auto* button = new QPushButton(QString::fromUtf8(text), bar);  // owned by the bar
    button->setObjectName(QString::number(id));
    button->setAccessibleName(QString::fromUtf8(text).remove(QLatin1Char('&')));
    if (icon) {
        button->setIcon(previewIcon(icon));
        button->setIconSize(QSize(kPreviewIconSide, kPreviewIconSide));
    }
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

// The page's scroll view: paints the page and turns scrolling and resizing into the preview's.
class PreviewPageArea : public QAbstractScrollArea {
  public:
    PreviewPageArea(FZudPreviewView& preview, QWidget* parent)
        : QAbstractScrollArea(parent), preview_(preview) {
        // drawPage fills the background itself, so an automatic fill would be painted twice.
        viewport()->setAutoFillBackground(false);
    }
    // Empty until the preview has stored its area pointer, because the handler runs applyZoom,
    // which uses that pointer.
    std::function<void()> resized;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        preview_.drawPage(painter, event->rect());
    }
    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        if (resized) resized();
    }
    // Repaints the whole viewport instead of shifting its pixels; drawPage reads the scroll bar
    // values anew through innerPageRect.
    void scrollContentsBy(int, int) override { viewport()->update(); }

  private:
    FZudPreviewView& preview_;
};

// Multiplies everything before the single division, so only one rounding occurs. At 600 printer
// dpi, 96 screen dpi and ratio 1/2, 4960 pixels give 476160 / 1200 = 396.8, hence 397. The
// products use 64 bits because length times dpi times numerator can pass 32.
int32_t previewScreenLength(int32_t printerPixels, int32_t screenDpi, int32_t printerDpi,
                            preview_zoom::Ratio ratio) {
    const int64_t d = int64_t(std::max(1, printerDpi)) * std::max(1, ratio.denominator);
    const int64_t p = int64_t(printerPixels) * screenDpi * ratio.numerator;
    // Integer division truncates toward zero, so a negative value is negated, rounded and negated
    // back. Adding half the divisor directly would turn -396.8 into -396, and the same length
    // would differ by a pixel on either side of zero.
    const int64_t r = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    return int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

// Takes its own copy of the view's page setup, so later changes reach the preview only through
// applyNewSetup. The layout must exist before buildBar, which adds the bar to it, and the bar
// comes before the page area so that it sits on top.
FZudPreviewView::FZudPreviewView(CZudView& view, const platform::PrinterPage& page, QWidget* parent)
    : QWidget(parent), view_(view), page_(page), record_(view.printPageSetup()) {
    setObjectName(QStringLiteral("FZudPreviewView"));
    auto* layout = new QVBoxLayout(this);  // owned by this widget
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildBar();
    area_ = new PreviewPageArea(*this, this);  // owned by this widget
    layout->addWidget(area_, 1);
    area_->resized = [this] { applyZoom(false); };
    // The background is the application workspace's colour.
    QPalette palette = area_->viewport()->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    area_->viewport()->setPalette(palette);
    previewRegistry().emplace_back(this);
    // The first zoom is computed without a message; later resizes use the same silent call, so
    // dragging the window does not raise one repeatedly.
    applyZoom(false);
    updateControls();
    displayPageNumber();
}

// The registry pointer to this object is not yet null while this destructor runs, hence the
// explicit comparison. Entries that are already null are swept out too.
FZudPreviewView::~FZudPreviewView() {
    auto& previews = previewRegistry();
    std::erase_if(previews, [this](const QPointer<FZudPreviewView>& p) {
        return p.isNull() || p.data() == this;
    });
}

void FZudPreviewView::buildBar() {
    auto* bar = new QWidget(this);  // owned by this widget
    bar->setObjectName(QString::number(kBarTemplate));
    QFont font = bar->font();
    font.setPointSize(9);
    bar->setFont(font);
    auto* row = new QHBoxLayout(bar);  // owned by the bar
    row->setContentsMargins(4, 2, 4, 2);
    previous_ = previewButton(bar, kPreviousPage, "前ﾍﾟｰｼﾞ(&P)", 406);
    next_ = previewButton(bar, kNextPage, "次ﾍﾟｰｼﾞ(&N)", 404);
    toggle_ = previewButton(bar, kToggle, "", 412);
    toggle_->setAccessibleName(QStringLiteral("全体表示"));
    zoomList_ = new QComboBox(bar);  // owned by the bar
    zoomList_->setObjectName(QString::number(kZoomList));
    for (const char* text : kZoomRows) zoomList_->addItem(QString::fromUtf8(text));
    // Filling the list and choosing its row come before the connections below. Otherwise the index
    // change would call selectZoom and applyZoom while area_ is still null.
    zoomList_->setCurrentIndex(zoomChoice_);
    print_ = previewButton(bar, kPrint, "印刷(&T)", 411);
    auto* setup = previewButton(bar, kPageSetup, "ﾍﾟｰｼﾞ設定(&S)", 0);
    auto* close = previewButton(bar, kClose, "閉じる(&C)", 0);
    close->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{previous_, next_, toggle_, zoomList_, print_,
                                                      setup, close})
        row->addWidget(w);
    row->addStretch(1);
    layout()->addWidget(bar);
    connect(previous_, &QPushButton::clicked, this, [this] { previousTile(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextTile(); });
    connect(toggle_, &QPushButton::clicked, this, [this] { toggleSinglePage(); });
    connect(zoomList_, &QComboBox::currentIndexChanged, this, [this](int r) { selectZoom(r); });
    connect(print_, &QPushButton::clicked, this, [this] { onPrint(); });
    connect(setup, &QPushButton::clicked, this, [this] { onPageSetup(); });
    connect(close, &QPushButton::clicked, this, [this] { endPreview(); });
}

// Everything that can fail is checked before the first widget is touched, so a false return leaves
// the frame as it was. The resolution must be at least 1 in both directions, since lengths are
// divided by it.
bool FZudPreviewView::start(CZudView& view) {
    QWidget* host = view.parentWidget();
    auto* grid = host ? qobject_cast<QGridLayout*>(host->layout()) : nullptr;
    const std::optional<platform::PrinterRecord> printer = platform::printerDeviceDefaults();
    std::optional<platform::PrinterPage> page;
    if (printer) page = platform::printerDirectory().page(*printer);
    if (!grid || !page || page->dpiX < 1 || page->dpiY < 1) {
        previewSay(QString::fromUtf8(kPreviewFailedText));
        return false;
    }
    auto* preview = new FZudPreviewView(view, *page, host);  // owned by the frame's client
    // The view and the frame's bars step aside while the preview holds the frame.
    for (QObject* child : host->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // The preview is already a child of the host, so it must skip itself. Widgets that are
        // already hidden are left out of hidden_, or endPreview would show something that was not
        // visible before.
        if (!widget || widget == preview || widget->isHidden() || widget->isWindow()) continue;
        preview->hidden_.emplace_back(widget);
        widget->hide();
    }
    // Spans the whole grid, so it covers every cell that the hidden widgets used.
    grid->addWidget(preview, 0, 0, std::max(1, grid->rowCount()), std::max(1, grid->columnCount()));
    preview->show();
    // A page and a bar need room a small document window lacks: the preview takes the
    // workspace, as the frame's only pane, until it ends.
    for (QWidget* w = host; w; w = w->parentWidget()) {
        auto* frame = qobject_cast<QMdiSubWindow*>(w);
        if (!frame) continue;
        // Only a window that was not maximised is remembered. One already maximised leaves
        // grownFrame_ null, and endPreview then keeps it maximised. The walk stops at the nearest
        // document window.
        if (!frame->isMaximized()) {
            preview->grownFrame_ = frame;
            frame->showMaximized();
        }
        break;
    }
    preview->print_->setFocus();
    return true;
}

// Matches by the view's address. A preview that has ended is no longer found, because endPreview
// removes it from the registry ahead of its deletion.
FZudPreviewView* FZudPreviewView::of(const CZudView& view) {
    for (const QPointer<FZudPreviewView>& p : previewRegistry())
        if (p && &p->view_ == &view) return p.data();
    return nullptr;
}

QWidget& FZudPreviewView::pageArea() const {
    return *area_->viewport();
}

// The size at 100% in screen pixels: one tile's sheet in single-page mode, the tiled area
// otherwise. The ratio stays 1/1 because setScaledSize needs the unscaled size to work out the
// zoom.
Size FZudPreviewView::unscaledSize() const {
    const Size paper{page_.width, page_.height};
    const Size dpi{page_.dpiX, page_.dpiY};
    Size sheet;
    // An empty sheet area still shows the paper, with the red cross.
    if (!print_layout::pageSheetArea(record_, singlePage_, paper, dpi, sheet)) sheet = paper;
    const int32_t screenX = std::max(1, logicalDpiX()), screenY = std::max(1, logicalDpiY());
    return {previewScreenLength(sheet.width, screenX, page_.dpiX, {1, 1}),
            previewScreenLength(sheet.height, screenY, page_.dpiY, {1, 1})};
}

// Measures the outer size of the scroll area, not the viewport, because the viewport shrinks when
// a scroll bar appears and the zoom would then depend on its own result.
void FZudPreviewView::applyZoom(bool tell) {
    const QSize client = area_->size();
    const int32_t barWidth = area_->verticalScrollBar()->sizeHint().width();
    const Size display = preview_zoom::displaySize({client.width(), client.height()}, barWidth,
                                                   zoomChoice_ == preview_zoom::kPageWidth);
    scaled_ = preview_zoom::setScaledSize(zoomChoice_, display, unscaledSize());
    // A fitted direction needs no scrolling: page width keeps just the vertical bar, page height
    // just the horizontal one, and the whole page neither. The percentage rows allow both.
    const bool scrolls = zoomChoice_ != preview_zoom::kWholePage;
    const bool horizontal = scrolls && zoomChoice_ != preview_zoom::kPageWidth;
    const bool vertical = scrolls && zoomChoice_ != preview_zoom::kPageHeight;
    area_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Read after the policies are set, since switching a bar off can enlarge the viewport. A
    // scroll area 1200 wide in an 800 wide port gives a range of 0..400; one that fits gives 0.
    const QSize port = area_->viewport()->size();
    QScrollBar* h = area_->horizontalScrollBar();
    QScrollBar* v = area_->verticalScrollBar();
    h->setRange(0, horizontal ? std::max(0, scaled_.scrollArea.width - port.width()) : 0);
    v->setRange(0, vertical ? std::max(0, scaled_.scrollArea.height - port.height()) : 0);
    h->setPageStep(std::max(1, scaled_.scrollPage.width));
    v->setPageStep(std::max(1, scaled_.scrollPage.height));
    h->setSingleStep(std::max(1, scaled_.scrollPage.width / 10));
    v->setSingleStep(std::max(1, scaled_.scrollPage.height / 10));
    // When the zoom had to be reduced, no list row describes the result, so the list shows none.
    // Signals are blocked because index -1 would reach selectZoom and replace the user's choice
    // with the whole page; zoomChoice_ keeps that choice.
    if (tell && scaled_.reduced) {
        zoomMessage_ = preview_zoom::reducedZoomMessage(scaled_.ratio);
        const QSignalBlocker quiet(zoomList_);
        zoomList_->setCurrentIndex(-1);
        previewSay(zoomMessage_);
    }
    area_->viewport()->update();
}

// The arrows work in single-page mode with more than one tile. With three tiles, numbered 0 to 2,
// previous is off at 0 and next is off at 2. The toggle's icon and name describe the mode a click
// switches to.
void FZudPreviewView::updateControls() {
    const int32_t count = printPageCount(record_);
    previous_->setEnabled(singlePage_ && count > 1 && tile_ > 0);
    next_->setEnabled(singlePage_ && count > 1 && tile_ < count - 1);
    toggle_->setEnabled(count > 1);
    toggle_->setIcon(previewIcon(singlePage_ ? 412 : 405));
    toggle_->setAccessibleName(singlePage_ ? QStringLiteral("全体表示")
                                           : QStringLiteral("1ﾍﾟｰｼﾞ表示"));
}

// The text is stored as well as shown, so statusText works even when the view is not inside a main
// window.
void FZudPreviewView::displayPageNumber() {
    statusText_ =
        preview_zoom::pageNumberText(tile_, print_layout::tileCounts(record_), singlePage_);
    if (auto* frame = qobject_cast<QMainWindow*>(view_.window()))
        frame->statusBar()->showMessage(statusText_);
}

// Repeats the button's enabling condition because the method can also be called directly. All
// tiles share one scaled size, so a repaint is enough and the zoom is not recomputed.
void FZudPreviewView::previousTile() {
    if (!singlePage_ || tile_ <= 0) return;
    --tile_;
    updateControls();
    displayPageNumber();
    area_->viewport()->update();
}

void FZudPreviewView::nextTile() {
    if (!singlePage_ || tile_ >= printPageCount(record_) - 1) return;
    ++tile_;
    updateControls();
    displayPageNumber();
    area_->viewport()->update();
}

// Leaving single-page mode needs at least two tiles and resets the tile to 0, so returning starts
// at the first page. The way back is open whatever the count.
void FZudPreviewView::toggleSinglePage() {
    if (singlePage_) {
        if (printPageCount(record_) < 2) return;
        singlePage_ = false;
        tile_ = 0;
    } else {
        singlePage_ = true;
    }
    applyZoom(true);
    // An earlier reduction may have blanked the list. When the chosen zoom fits again its row is
    // put back, with signals blocked so that selectZoom does not run a second time.
    if (!scaled_.reduced) {
        const QSignalBlocker quiet(zoomList_);
        zoomList_->setCurrentIndex(zoomChoice_);
    }
    updateControls();
    displayPageNumber();
}

void FZudPreviewView::selectZoom(int row) {
    zoomChoice_ = row >= 0 && row < preview_zoom::kWholePage ? row : preview_zoom::kWholePage;
    // Cleared before the zoom is applied, so a message left afterwards belongs to this choice.
    zoomMessage_.clear();
    applyZoom(true);
}

// Brings the record into its ranges before counting pages, since the count decides both the mode
// and the valid tile numbers.
void FZudPreviewView::applyNewSetup(const PageSetupData& record) {
    record_ = record;
    holdToSheetRanges(record_);
    const int32_t count = printPageCount(record_);
    // With one page the toggle is disabled, so staying in the tiled view would leave the user no
    // way out of it.
    if (count == 1) {
        singlePage_ = true;
        tile_ = 0;
    }
    // Keeps the position where possible: tile 5 becomes tile 3 when the new setup has four pages.
    tile_ = std::min(tile_, count - 1);
    // The printer may have changed with the sheet.
    if (const auto printer = platform::printerDeviceDefaults())
        if (const auto page = platform::printerDirectory().page(*printer))
            if (page->dpiX > 0 && page->dpiY > 0) page_ = *page;
    // Follows the printer update because the sheet size depends on page_. If no valid page was
    // found, the previous printer page stays in use.
    applyZoom(true);
    if (!scaled_.reduced) {
        const QSignalBlocker quiet(zoomList_);
        zoomList_->setCurrentIndex(zoomChoice_);
    }
    updateControls();
    displayPageNumber();
}

// Edits a copy of the view's setup, so cancelling the sheet changes nothing.
void FZudPreviewView::onPageSetup() {
    PageSetupData edited = view_.printPageSetup();
    if (!runPageSetupSheet(edited)) return;
    if (auto* doc = dynamic_cast<CZudDoc*>(view_.GetDocument())) {
        doc->applyPageSetup(edited);
        // Read back so that the preview shows what the view now reports after the document took
        // the change, rather than the dialog's raw values.
        edited = view_.printPageSetup();
    }
    applyNewSetup(edited);
}

// Printing starts from the restored frame, not from within the preview. The window is fetched
// first, so nothing of this object is used after endPreview has scheduled its deletion.
void FZudPreviewView::onPrint() {
    QWidget* frameWindow = view_.window();
    endPreview();
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(frameWindow)) frame->routeCommand(kPrintCommand);
}

void FZudPreviewView::endPreview() {
    for (const QPointer<QWidget>& widget : hidden_)
        if (widget) widget->show();
    // Emptied so that a second call shows nothing again.
    hidden_.clear();
    if (auto* frame = qobject_cast<QMainWindow*>(view_.window()))
        frame->statusBar()->clearMessage();
    // deleteLater keeps the object alive until the event loop runs, and until then the view would
    // still seem to have a preview.
    std::erase_if(previewRegistry(), [this](const QPointer<FZudPreviewView>& p) {
        return p.isNull() || p.data() == this;
    });
    hide();
    // Restored once the bar is out of the frame's layout, so the window's old size fits again.
    if (grownFrame_ && grownFrame_->isMaximized()) {
        // The window is shrunk only if it is still maximised; a user who already restored it keeps
        // that size. The layout is activated at once so that its minimum size no longer counts the
        // preview.
        if (QWidget* host = parentWidget(); host && host->layout()) {
            host->layout()->removeWidget(this);
            host->layout()->activate();
        }
        grownFrame_->showNormal();
    }
    grownFrame_.clear();
    // A preview without a parent is a window of its own: it is merely hidden, and deleting it
    // stays with whoever created it.
    if (parentWidget()) {
        view_.setFocus();
        deleteLater();
    }
}

int32_t FZudPreviewView::toScreenX(int32_t x) const {
    return previewScreenLength(x, std::max(1, logicalDpiX()), page_.dpiX, scaled_.ratio);
}

int32_t FZudPreviewView::toScreenY(int32_t y) const {
    return previewScreenLength(y, std::max(1, logicalDpiY()), page_.dpiY, scaled_.ratio);
}

// Combines the last applyZoom result with the current scroll position. Scrolling right by 50 moves
// the page's left edge 50 pixels to the left.
QRect FZudPreviewView::innerPageRect() const {
    const int dx = area_->horizontalScrollBar()->value();
    const int dy = area_->verticalScrollBar()->value();
    return QRect(scaled_.page.left - dx, scaled_.page.top - dy, scaled_.scaled.width,
                 scaled_.scaled.height);
}

// Draws a line at the end of each column and row except the last, so three columns get two lines.
// The positions go through the same scaling as the page, which keeps them aligned at any zoom.
void FZudPreviewView::drawTileSeams(QPainter& painter, const QRect& inner) const {
    const Size tiles = print_layout::tileCounts(record_);
    const Size paper{page_.width, page_.height};
    const Size dpi{page_.dpiX, page_.dpiY};
    painter.save();
    painter.setPen(QPen(QColor(127, 127, 127), 1, Qt::DotLine));
    for (int32_t column = 0; column + 1 < tiles.width; ++column) {
        const int32_t x =
            inner.left() +
            toScreenX(print_layout::tileContentEnd(record_, false, paper, dpi, {column, 0}).left);
        painter.drawLine(x, inner.top(), x, inner.bottom());
    }
    for (int32_t row = 0; row + 1 < tiles.height; ++row) {
        const int32_t y =
            inner.top() +
            toScreenY(print_layout::tileContentEnd(record_, false, paper, dpi, {0, row}).top);
        painter.drawLine(inner.left(), y, inner.right(), y);
    }
    painter.restore();
}

// Paints from back to front: background, page frame, seams, image, decorations. Each layer covers
// the one before it.
void FZudPreviewView::drawPage(QPainter& painter, const QRect& visible) {
    const QRect port = area_->viewport()->rect();
    painter.fillRect(visible, area_->viewport()->palette().color(QPalette::Window));
    const QRect inner = innerPageRect();
    // The page's frame: a 2-pixel outline, a 3-pixel shadow right and below, white inside.
    painter.fillRect(inner.adjusted(3, 3, 5, 5), palette().color(QPalette::Shadow));
    // Covers the inner part of the shadow. The shadow reaches 5 pixels beyond the page and this
    // outline 2, which leaves 3 visible.
    painter.fillRect(inner.adjusted(-2, -2, 2, 2), palette().color(QPalette::WindowText));
    painter.fillRect(inner, Qt::white);

    const Size paper{page_.width, page_.height};
    const Size dpi{page_.dpiX, page_.dpiY};
    Size sheet;
    const bool hasSheet = print_layout::pageSheetArea(record_, singlePage_, paper, dpi, sheet);
    if (!singlePage_ && hasSheet) drawTileSeams(painter, inner);

    print_layout::PageLayout layout;
    const Size offset{page_.offsetX, page_.offsetY};
    // A failed sheet area skips the layout call, and either failure ends in the red cross over the
    // empty page.
    if (!hasSheet ||
        !print_layout::layoutPrintPage(record_, singlePage_, paper, dpi, offset, tile_, layout)) {
        painter.save();
        painter.setPen(QPen(QColor(255, 0, 0), 5, Qt::SolidLine));
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
        painter.restore();
        return;
    }
    // Converts edges, not widths, so two rectangles that share an edge in printer pixels also
    // share it on screen, without a gap or overlap from rounding.
    auto toScreen = [&](const Rect& r) {
        return Rect{inner.left() + toScreenX(r.left), inner.top() + toScreenY(r.top),
                    inner.left() + toScreenX(r.right), inner.top() + toScreenY(r.bottom)};
    };
    const Rect image = toScreen(layout.image);
    // Limits the image to the layout's clip, the page and the visible viewport, so a strongly
    // zoomed image is not drawn far outside the window.
    const Rect clip = previewIntersect(previewIntersect(toScreen(layout.clip), previewRect(inner)),
                                       previewRect(port));
    const Rect source{0, 0, record_.imageWidth, record_.imageHeight};
    Rect visibleDest, visibleSource;
    if (!print_layout::clipScaledRect(clip, image, source, visibleDest, visibleSource)) return;
    painter.save();
    painter.setClipRect(previewQRect(clip));
    // The override cursor is a stack, so this must be matched by the restore after the loop; an
    // exit in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const preview_zoom::Band& band :
         preview_zoom::previewImageBands(clip, image, source, visibleDest, visibleSource)) {
        painter.save();
        // Intersects with the outer clip instead of replacing it, so a band cannot paint past the
        // page. The inner save and restore drop this clip before the next band.
        painter.setClipRect(previewQRect(band.destination), Qt::IntersectClip);
        view_.drawImageToDevice(
            painter,
            {band.destination.left, band.destination.top, band.destination.right,
             band.destination.bottom},
            {band.source.left, band.source.top, band.source.right, band.source.bottom}, false);
        painter.restore();
    }
    QApplication::restoreOverrideCursor();
    painter.restore();

    // The decorations at the printer's resolution scaled like the page, so their millimetre
    // sizes follow the zoom; drawn relative to the page's corner.
    const Size screenDpi{std::max(1, toScreenX(page_.dpiX)), std::max(1, toScreenY(page_.dpiY))};
    auto fromCorner = [&](const Rect& r) {
        return Rect{r.left - inner.left(), r.top - inner.top(), r.right - inner.left(),
                    r.bottom - inner.top()};
    };
    painter.save();
    // Set before the translation, because a clip rectangle is read in the painter's coordinates at
    // that moment and this one is in viewport coordinates.
    painter.setClipRect(inner.intersected(port));
    painter.translate(inner.topLeft());
    // Destination rectangles are made relative to the page corner to match the translation, while
    // source rectangles stay in image pixels. The resolution is one printer inch on screen: 600
    // dpi shown at 96 dpi and ratio 1/2 gives 48, and at least 1 for tiny zooms.
    const PageDecorationArea area{screenDpi, {inner.width(), inner.height()}, fromCorner(image),
                                  source,    fromCorner(visibleDest),         visibleSource};
    drawPageDecorations(painter, record_, area);
    painter.restore();
}
