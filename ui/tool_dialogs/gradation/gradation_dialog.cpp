/*
 * Runs the part of a gradation dialog that doesn't depend on its kind: it builds the common
 * controls, renders the preview and palette cells into two images, and turns mouse, menu and
 * slider input into changes. Colour edits go into stops_; syncStops copies them to the evaluator
 * and the palette's current record, renderPreview redraws the image if that record changed, and
 * showPreview requests the repaint. placeCommon has to run before openCommon, which uses the
 * preview size and the check box made there. The palette, its current record and the last
 * previewed record live in the family state, which the dialog holds by reference.
 */
#include "ui/tool_dialogs/gradation/gradation_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "app/env/program_folder.h"
#include "platform/controls/menu_commands.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/param_file/param_file_io_window.h"
#include "ui/tool_dialogs/gradation/gradation_icons.h"

// The preview frame, the palette view and the stop bar: drawn by the dialog, and transparent
// to the mouse so that the dialog sees every press in its own coordinates.
class GradationFrameWidget : public QWidget {
  public:
    GradationFrameWidget(QWidget* parent, int id, std::function<void(QPainter&)> paint)
        : QWidget(parent), paint_(std::move(paint)) {
        setDialogItemId(*this, id);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter);
    }

  private:
    std::function<void(QPainter&)> paint_;
};

namespace {

// The palette's messages as the dialogs' own message boxes (a test's answerer when set).
class DialogPaletteAsker : public JQ::GradationPaletteAsker {
  public:
    explicit DialogPaletteAsker(QWidget* owner) : owner_(owner) {}
    void message(const std::string& text, const char* title, Icon icon) override {
        showDialogMessage(owner_, QString::fromStdString(text), QString::fromUtf8(title),
                          dialogIcon(icon));
    }
    bool ask(const std::string& text, const char* title, Icon icon, bool noIsDefault) override {
        return askDialogQuestion(owner_, QString::fromStdString(text), QString::fromUtf8(title),
                                 dialogIcon(icon), noIsDefault);
    }

  private:
    static DialogIcon dialogIcon(Icon icon) {
        return icon == Icon::stop ? DialogIcon::stop : DialogIcon::exclamation;
    }
    QWidget* owner_;
};

QColor buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// Colours carry 16 bits a channel; the high byte is the 8-bit screen value, so 0x80FF becomes
// 0x80. qRgb also sets the alpha to opaque.
QRgb highBytes(const JQ::GradationRgb& c) {
    return qRgb(c[0] >> 8, c[1] >> 8, c[2] >> 8);
}

}  // namespace

// family_ refers to state kept outside the dialog, so changes to the palette and the check box
// setting are made there in place, not in a copy.
GradationDialog::GradationDialog(int32_t templateId, JQ::GradationPalette::Family family,
                                 QWidget* parent)
    : CZudDialog(templateId, parent), family_(gradationFamily(family)) {}

void GradationDialog::setTarget(int32_t width, int32_t height) {
    // At least 1 each way, because documentFrameRect divides by the larger side.
    targetWidth_ = std::max(width, 1);
    targetHeight_ = std::max(height, 1);
}

QWidget* GradationDialog::item(int id) const {
    return dialogItem(*this, id);
}

JQ::GradationStop GradationDialog::makeStop(uint16_t r, uint16_t g, uint16_t b, int32_t position) {
    JQ::GradationStop s;
    s.red = r;
    s.green = g;
    s.blue = b;
    s.position = position;
    return s;
}

QPushButton* GradationDialog::iconButton(int id, int icon, QRect place, const char* text) {
    auto* button = new QPushButton(this);
    setDialogItemId(*button, id);
    // The template's text names the button for readers of the screen; the icon shows alone.
    button->setAccessibleName(QString::fromUtf8(text));
    button->setIcon(gradationIcon(icon));
    button->setIconSize(place.size() - QSize(4, 4));
    button->setGeometry(place);
    // Push buttons in a QDialog are auto-default, so Enter would press this one while it has the
    // focus. Turning that off leaves Enter to the default button, OK.
    button->setAutoDefault(false);
    return button;
}

void GradationDialog::placeCommon(QRect preview, QRect paletteView, QPoint okAt, int gap) {
    // The preview becomes the largest square centred in its frame; the image sits 2 pixels in.
    const int m = std::min(preview.width(), preview.height());
    // A preview place of 200 x 180 gives m = 180, a square moved 10 pixels to the right, and a
    // previewSize_ of 176.
    const QRect square(preview.left() + (preview.width() - m) / 2,
                       preview.top() + (preview.height() - m) / 2, m, m);
    // The dialog is the parent and so owns the widget; no pointer is kept, and later code finds it
    // by its id.
    new GradationFrameWidget(this, kIdPreview,
                             [this](QPainter& p) { paintPreviewFrame(p, *item(kIdPreview)); });
    item(kIdPreview)->setGeometry(square);
    previewSize_ = std::max(m - 4, 1);

    // Three rows, for example, give 3 * 32 + 2 = 98 pixels; the width of 128 holds the four
    // columns of cells.
    const int viewHeight = paletteRows() * kCell + 2;
    new GradationFrameWidget(this, kIdPaletteView,
                             [this](QPainter& p) { paintPaletteView(p, *item(kIdPaletteView)); });
    item(kIdPaletteView)->setGeometry(paletteView.left(), paletteView.top(), 128, viewHeight);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    setDialogItemId(*scroll_, kIdPaletteScroll);
    // The bar overlaps the last two pixel columns of the view; paintPaletteView clips its drawing
    // short of them.
    scroll_->setGeometry(paletteView.left() + 126, paletteView.top() - 2, 16, viewHeight);
    scroll_->setRange(0, paletteScrollEnd());
    scroll_->setPageStep(2);
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int row) { scrollPalette(row); });

    documentSize_ = new QCheckBox(QString::fromUtf8("ﾄﾞｷｭﾒﾝﾄｻｲｽﾞを表示"), this);
    setDialogItemId(*documentSize_, kIdDocumentSize);
    documentSize_->setGeometry(preview.left(), square.bottom() + 8 + gap, 180, 20);
    // The setChecked in openCommon can fire this too; it then only writes back the value it was
    // given and requests a repaint.
    connect(documentSize_, &QCheckBox::toggled, this, [this](bool on) {
        family_.showDocumentSize = on;
        showPreview();
    });

    struct ButtonRow {
        int id;
        const char* text;
        QPoint at;
    };
    const int below = square.bottom() + 34 + gap;
    for (const ButtonRow& b :
         {ButtonRow{kIdOk, "OK", okAt}, ButtonRow{kIdCancel, "ｷｬﾝｾﾙ", okAt + QPoint(0, 30)},
          ButtonRow{kIdDefaults, "初期設定", QPoint(preview.left(), below)},
          ButtonRow{kIdFile, "ﾌｧｲﾙ", QPoint(preview.left() + 90, below)}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        setDialogItemId(*button, b.id);
        button->setGeometry(b.at.x(), b.at.y(), 80, 24);
        button->setAutoDefault(false);
        if (b.id == kIdOk) {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { accept(); });
        } else if (b.id == kIdCancel) {
            connect(button, &QPushButton::clicked, this, [this] { reject(); });
        } else if (b.id == kIdFile) {
            connect(button, &QPushButton::clicked, this, [this] { openPaletteFile(); });
        }
    }
    // The window ends 16 pixels right of the scroll bar and 16 below the cancel button.
    const QRect cancel = item(kIdCancel)->geometry();
    // QRect::right() and bottom() give the last pixel inside, so 17 is needed to leave 16 free. A
    // bar at 200 with width 16 has right() 215, and a window 232 wide leaves pixels 216 to 231.
    setFixedSize(std::max(scroll_->geometry().right(), cancel.right()) + 17,
                 std::max(cancel.bottom(), item(kIdFile)->geometry().bottom()) + 17);
}

void GradationDialog::openCommon() {
    documentSize_->setChecked(family_.showDocumentSize);
    preview_ = QImage(previewSize_, previewSize_, QImage::Format_RGB32);
    preview_.fill(Qt::black);
    // Room for 4 columns by 25 rows, 100 cells in all; drawPaletteCells stops at the same count so
    // that no cell falls outside the image.
    paletteImage_ = QImage(4 * kCell, 25 * kCell, QImage::Format_RGB32);
    paletteImage_.fill(Qt::black);

    JQ::GradationPalette& palette = family_.palette;
    palette.folder = envFolder().string() + "/";
    DialogPaletteAsker asker(this);
    // The palette must be loaded before the cells are drawn and before the stops are taken from
    // its current slot below.
    palette.loadPaletteAuto(asker);
    drawPaletteCells(true);

    gradation_.width = previewSize_;
    gradation_.height = previewSize_;
    int registered = 0;
    for (const JQ::GradationParam& slot : palette.slots) registered += slot.used ? 1 : 0;
    if (registered > 0) {
        // The index is kept only while it is below the number of used slots. With 5 used, 4 stays,
        // while 5 or a negative index falls back to 0.
        if (palette.currentIndex < 0 || palette.currentIndex >= registered)
            palette.currentIndex = 0;
        stops_ = palette.slots[static_cast<size_t>(palette.currentIndex)].stops;
    } else {
        stops_ = defaultStops();
    }
    palette.current.type = familyType();
    palette.current.previewStep = 1;
    // The last previewed record is in the family state, but preview_ has just been filled with
    // black. Overwriting the type with -1 makes that record differ from the current one; otherwise
    // renderPreview could skip the first drawing.
    family_.lastPreviewed.type = -1;
}

bool GradationDialog::dialogPointInItem(int id, int x, int y) const {
    const QWidget* control = item(id);
    if (!control) return false;
    const QRect g = control->geometry();
    // The far edges count as inside: a control at 10 with width 20 takes x from 10 to 30, though
    // its last pixel is 29. Touching controls can therefore both claim a point, which
    // mousePressEvent settles by order.
    return x >= g.left() && x <= g.left() + g.width() && y >= g.top() && y <= g.top() + g.height();
}

// stops_ is the working copy. The evaluator draws from its own stops, while renderPreview decides
// by the record whether to draw, so both need the new stops before a render.
void GradationDialog::syncStops() {
    gradation_.stops = stops_;
    family_.palette.current.stops = stops_;
}

void GradationDialog::renderPreview() {
    JQ::GradationParam& current = family_.palette.current;
    // The comparison is on the palette's record, but the colours come from gradation_. A change
    // made to gradation_ alone therefore draws nothing.
    if (samePreview(current, family_.lastPreviewed)) return;
    family_.lastPreviewed = current;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = previewSize_;
    // Step 4 evaluates one colour for each block of 4 x 4 pixels, a coarse picture that keeps up
    // with a slider drag. The inner limits cut blocks at the edge: with n = 174 the last one
    // starts at 172 and is 2 pixels wide.
    const int step = current.previewStep == 4 ? 4 : 1;
    for (int y = 0; y < n; y += step) {
        for (int x = 0; x < n; x += step) {
            const QRgb colour = highBytes(gradation_.colorAt(x, y));
            for (int by = y; by < std::min(y + step, n); ++by) {
                auto* row = reinterpret_cast<QRgb*>(preview_.scanLine(by));
                for (int bx = x; bx < std::min(x + step, n); ++bx) row[bx] = colour;
            }
        }
    }
    ++previewRenders_;
    QApplication::restoreOverrideCursor();
}

// The frame widget shows the image, but the swatches are painted on the dialog itself, so both
// need an update.
void GradationDialog::showPreview() {
    if (QWidget* frame = item(kIdPreview)) frame->update();
    update();
}

// Fits the target's longer side to the visible preview and centres the shorter one. With
// previewSize_ 176 the side is 175, so a 500 x 250 target gives h = 87 and the frame {1, 45, 175,
// 87}.
QRect GradationDialog::documentFrameRect() const {
    if (!family_.showDocumentSize) return {};
    const int side = previewSize_ - 1;
    if (targetWidth_ > targetHeight_) {
        const int h = targetHeight_ * side / targetWidth_;
        return {1, 1 + (side - h) / 2, side, h};
    }
    const int w = targetWidth_ * side / targetHeight_;
    return {1 + (side - w) / 2, 1, w, side};
}

void GradationDialog::paintPreviewFrame(QPainter& p, const QWidget& frame) const {
    p.fillRect(frame.rect(), buttonFace());
    p.setPen(Qt::darkGray);
    // QPainter::drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and
    // height, hence the -1; without it the right and bottom lines would fall outside the widget.
    p.drawRect(frame.rect().adjusted(0, 0, -1, -1));
    // The image's last row and column are not shown. documentFrameRect uses the same side and the
    // same offset of 1, so the dotted frame lies on the picture; change them together.
    const int side = previewSize_ - 1;
    p.drawImage(QPoint(1, 1), preview_, QRect(0, 0, side, side));
    const QRect doc = documentFrameRect();
    // Besides the switched-off case, the frame is empty when the short side rounds down to 0, as
    // for 1000 x 5 at side 175.
    if (doc.isEmpty()) return;
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(doc.adjusted(0, 0, -1, -1));
}

// Draws a raised edge 3 pixels outside the place and the colour 3 pixels inside it. The background
// is filled first, so a swatch without a stop still loses its old colour.
void GradationDialog::paintSwatch(QPainter& p, QRect r, int stop) const {
    const QRect outer = r.adjusted(-3, -3, 3, 3);
    p.fillRect(outer, buttonFace());
    p.setPen(Qt::white);
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(Qt::black);
    p.drawLine(outer.topRight(), outer.bottomRight());
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    // A palette set may hold fewer stops than the family reads: that swatch stays empty.
    if (stop < 0 || stop >= static_cast<int>(stops_.size())) return;
    const JQ::GradationStop& s = stops_[static_cast<size_t>(stop)];
    p.fillRect(r.adjusted(3, 3, -3, -3), QColor(s.red >> 8, s.green >> 8, s.blue >> 8));
}

void GradationDialog::paintEvent(QPaintEvent* event) {
    CZudDialog::paintEvent(event);
    QPainter p(this);
    const std::vector<int> ids = swatchIds();
    // The position in swatchIds is the stop index, here and in mouseReleaseEvent, so the order of
    // the ids decides which colour is shown and edited.
    for (size_t i = 0; i < ids.size(); ++i)
        if (QWidget* place = item(ids[i])) paintSwatch(p, place->geometry(), static_cast<int>(i));
    paintExtras(p);
}

// Draws one slot into the palette image; index 6 is column 2, row 1, at pixel (64, 32). It uses
// gradation_ as its evaluator and overwrites the kind, stops, parameters and size, so the caller
// has to save and restore them.
void GradationDialog::drawPaletteCell(int index) {
    const JQ::GradationParam& slot = family_.palette.slots[static_cast<size_t>(index)];
    const int left = (index % 4) * kCell, top = (index / 4) * kCell;
    if (!slot.used) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) paletteImage_.setPixel(left + x, top + y, 0xFFFFFFFF);
        return;
    }
    gradation_.kind = JQ::gradationKind(slot.type, slot.subType);
    gradation_.stops = slot.stops;
    gradation_.param1 = slot.param1;
    gradation_.param2 = slot.param2;
    gradation_.width = kCell;
    gradation_.height = kCell;
    for (int y = 0; y < kCell; ++y) {
        auto* row = reinterpret_cast<QRgb*>(paletteImage_.scanLine(top + y));
        for (int x = 0; x < kCell; ++x) row[left + x] = highBytes(gradation_.colorAt(x, y));
    }
}

void GradationDialog::drawPaletteCells(bool all) {
    // The cells are drawn with the dialog's own evaluator. Without this copy gradation_ would be
    // left holding the last cell's gradation at 32 x 32, and the preview and the result after OK
    // would use it.
    const JQ::ToolGradation kept = gradation_;
    const auto count = static_cast<int>(std::min<size_t>(family_.palette.slots.size(), 100));
    if (all) {
        for (int i = 0; i < count; ++i) drawPaletteCell(i);
    } else if (family_.palette.currentIndex >= 0 && family_.palette.currentIndex < count) {
        drawPaletteCell(family_.palette.currentIndex);
    }
    gradation_ = kept;
}

void GradationDialog::showPaletteView() {
    if (QWidget* view = item(kIdPaletteView)) view->update();
}

void GradationDialog::paintPaletteView(QPainter& p, const QWidget& view) const {
    const int w = view.width(), h = view.height();
    p.fillRect(view.rect(), buttonFace());
    p.save();
    // Leaves a one-pixel border at the left and top and two pixels at the right and bottom, where
    // the scroll bar overlaps the view.
    p.setClipRect(QRect(QPoint(1, 1), QPoint(w - 3, h - 3)));
    // Scrolling only moves the source rectangle: with firstRow_ 3 it starts at y = 96, and no cell
    // is rendered again.
    p.drawImage(QPoint(0, 0), paletteImage_, QRect(0, firstRow_ * kCell, 4 * kCell, h));
    p.setPen(Qt::black);
    for (int x = 0; x <= 96; x += kCell) p.drawLine(x, 0, x, h - 1);
    for (int y = 0; y <= (paletteRows() - 1) * kCell; y += kCell) p.drawLine(0, y, w - 1, y);
    const int index = family_.palette.currentIndex;
    const int row = index / 4 - firstRow_;
    // The index needs its own test, since -1 / 4 is 0 in C++ and would pass as the first row.
    // Index 14 with firstRow_ 2 gives row 1, column 2, and a mark at (65, 33); a current cell
    // scrolled out of view gets none.
    if (index >= 0 && row >= 0 && row < paletteRows())
        p.drawRect((index % 4) * kCell + 1, row * kCell + 1, kCell - 2, kCell - 2);
    p.restore();
}

void GradationDialog::scrollPalette(int row) {
    row = std::clamp(row, 0, paletteScrollEnd());
    // setValue emits valueChanged, which calls this method again. The values are equal by then, so
    // the inner call goes no deeper.
    if (scroll_ && scroll_->value() != row) scroll_->setValue(row);
    firstRow_ = row;
    showPaletteView();
}

std::optional<GradationColour> GradationDialog::chooseColour(GradationColour start) {
    if (chooser_) return chooser_(this, start);
    // The program's colour choice (installed at start-up), else the platform's colour dialog.
    const std::optional<ColorSpec> chosen =
        chooseColor(this, ColorSpec::rgb(start[0], start[1], start[2]));
    if (!chosen) return std::nullopt;
    // Clamps before narrowing, since 0x10000 cast straight to uint16_t would wrap to 0.
    auto channel = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); };
    return GradationColour{channel(chosen->red), channel(chosen->green), channel(chosen->blue)};
}

void GradationDialog::editStopColour(int index) {
    if (index < 0 || index >= static_cast<int>(stops_.size())) return;
    // The reference stays in use while the colour choice is open, so nothing may resize or replace
    // stops_ until the new channels are written.
    JQ::GradationStop& s = stops_[static_cast<size_t>(index)];
    const std::optional<GradationColour> chosen = chooseColour({s.red, s.green, s.blue});
    // Cancelling leaves the stop, the record and the preview as they were.
    if (!chosen) return;
    s.red = (*chosen)[0];
    s.green = (*chosen)[1];
    s.blue = (*chosen)[2];
    syncStops();
    renderPreview();
    showPreview();
}

void GradationDialog::registerParam() {
    DialogPaletteAsker asker(this);
    if (!family_.palette.registerParam(asker)) return;
    // Redraws the current slot's cell alone, which relies on the palette's currentIndex naming the
    // slot that was just filled.
    drawPaletteCells(false);
    showPaletteView();
}

void GradationDialog::deletePaletteEntry() {
    DialogPaletteAsker asker(this);
    family_.palette.deletePaletteEntry(&asker);
    // All cells are redrawn whatever the outcome. stops_ and the preview are left alone, so the
    // gradation being edited stays.
    drawPaletteCells(true);
    showPaletteView();
}

void GradationDialog::resetPalette() {
    DialogPaletteAsker asker(this);
    family_.palette.resetPalette(asker);
    drawPaletteCells(true);
    showPaletteView();
}

// The same model goes through all three steps: the palette prepares it, the file window works on
// it, and afterFileDialog reads it together with the window's result. Unless the palette was
// replaced, the cells and the scroll position stay as they are.
void GradationDialog::openPaletteFile() {
    CParamFileIODlg model;
    CParamCheck check;
    family_.palette.prepareFileDialog(model, check);
    const int32_t result = runParamFileDialog(model, this);
    DialogPaletteAsker asker(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool replaced = family_.palette.afterFileDialog(result, model, asker);
    QApplication::restoreOverrideCursor();
    if (!replaced) return;
    scrollPalette(0);
    drawPaletteCells(true);
    showPaletteView();
}

void GradationDialog::selectPaletteCell(int x, int y) {
    const QRect view = item(kIdPaletteView)->geometry();
    const int32_t index =
        JQ::GradationPalette::cellIndexAt(x, y, view.left(), view.top(), firstRow_);
    // Nothing changes when the palette refuses the index. Otherwise the stops are copied from the
    // record first, because afterCellSelected, by default applyFamily, may already work from them.
    if (!family_.palette.selectPaletteCell(index)) return;
    stops_ = family_.palette.current.stops;
    afterCellSelected();
    showPaletteView();
}

void GradationDialog::paletteMenu(QPoint at) {
    QMenu menu(this);
    menu.setObjectName(QString::number(kIdPaletteMenu));
    QAction* remove = menu.addAction(QString::fromUtf8("削除"));
    remove->setObjectName(QString::number(kIdPaletteDelete));
    // The menu acts on the current slot, not on the cell under the pointer.
    const JQ::GradationPalette& palette = family_.palette;
    const bool currentUsed = palette.currentIndex >= 0 &&
                             palette.currentIndex < static_cast<int>(palette.slots.size()) &&
                             palette.slots[static_cast<size_t>(palette.currentIndex)].used;
    remove->setEnabled(currentUsed);
    menu.addSeparator();
    QAction* reset = menu.addAction(QString::fromUtf8("初期値に戻す"));
    reset->setObjectName(QString::number(kIdPaletteReset));
    platform::onMenuCommand(*remove, *this, [this] { deletePaletteEntry(); });
    platform::onMenuCommand(*reset, *this, [this] { resetPalette(); });
    // exec returns only after the menu has closed, so the menu can live on the stack.
    menu.exec(mapToGlobal(at + QPoint(2, 2)));
}

void GradationDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return CZudDialog::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    // The derived dialog sees the press first; if it takes it, no common control is noted as
    // pressed.
    if (extraPress(at)) return;
    pressedOn_ = 0;
    std::vector<int> ids = swatchIds();
    ids.push_back(kIdPaletteView);
    // There is no early exit, so the last match wins. The palette view was added last and
    // therefore beats a swatch whose inclusive edge touches it.
    for (int id : ids)
        if (dialogPointInItem(id, at.x(), at.y())) pressedOn_ = id;
}

void GradationDialog::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (extraRightRelease(at)) return;
        if (dialogPointInItem(kIdPaletteView, at.x(), at.y())) paletteMenu(at);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (extraRelease(at)) return;
    // Clears the pressed control before acting, so one press leads to at most one action. A click
    // counts only if the release is over the control that was pressed; 0 stands for none.
    const int pressed = std::exchange(pressedOn_, 0);
    if (!pressed || !dialogPointInItem(pressed, at.x(), at.y())) return;
    if (pressed == kIdPaletteView) {
        selectPaletteCell(at.x(), at.y());
        return;
    }
    const std::vector<int> ids = swatchIds();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == pressed) editStopColour(static_cast<int>(i));
}

void GradationDialog::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (hdr.kind != platform::NotifyKind::Slider) return;
    // Code 1 asks for the ramp's picture and carries no value.
    if (hdr.code == 1) return;
    // The cast relies on the kind test above, as only slider notices have this layout.
    const auto& n = reinterpret_cast<const platform::SliderNotify&>(hdr);
    // Set before sliderValue, so a render started from there already uses the right step: 1 for
    // code 10, the end of a drag, and 4 for the other codes.
    family_.palette.current.previewStep = hdr.code == 10 ? 1 : 4;
    sliderValue(id, n.value[0]);
    // A drag that ends on the value its edit already shows changes no text, so no change handler
    // draws the fine preview: it is drawn here (the record's step differs, so it renders once).
    if (hdr.code == 10) {
        renderPreview();
        showPreview();
    }
}
