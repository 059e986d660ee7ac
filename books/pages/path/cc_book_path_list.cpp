/*
 * Draws the bound document's paths as rows and turns clicks and typing into changes of that
 * document. The document root holds the paths; the widget keeps the current row, the top row and a
 * cache of thumbnails keyed by path address. Selecting and scrolling report through remember(), so
 * a document bound again gets its rows back. Painting merely copies finished images, so
 * refreshThumbnails has to be called repeatedly for pictures to appear. Paths should leave through
 * removePath, which drops the cached address before the caller gets the path.
 */
#include "books/pages/path/cc_book_path_list.h"

#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "books/pages/path/path_book_rules.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/stroke/view/view_icon.h"
#include "platform/controls/control_id.h"

using JQ::FStroke::Basis;
using pathbook::kRowHeight;

namespace {
constexpr int kPathThumbSize = 32;
// Chains drawn per thumbnail in one idle pass.
constexpr int32_t kPathThumbWork = 5;
const QColor kPathRowGrey(0xC0, 0xC0, 0xC0);
}  // namespace

// `path` is a lookup key and not ownership, so an entry has to go before its path is deleted.
// `image` stays null until the first conversion.
struct CcBookPathList::Thumbnail {
    Basis* path = nullptr;
    std::unique_ptr<JQ::FStroke::ViewIcon> icon;
    QImage image;
};

CcBookPathList::CcBookPathList(QWidget* parent) : QWidget(parent) {
    platform::setControlId(*this, kListId, QString());
    editor_ = new QLineEdit(this);
    platform::setControlId(*editor_, kNameEditId, QString());
    editor_->hide();
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
        Basis* path = currentPath();
        // updateNameEditor's setText also emits textChanged; without this test, moving to another
        // row would report the document as changed.
        if (settingEditor_ || !path) return;
        path->name = JQ::String(text.toUtf8().constData());
        if (documentChanged) documentChanged();
    });
}

CcBookPathList::~CcBookPathList() = default;

int32_t CcBookPathList::count() const {
    return document_ && document_->root ? document_->root->paths.count : 0;
}

Basis* CcBookPathList::pathAt(int32_t index) const {
    return index >= 0 && index < count() ? document_->root->paths[index] : nullptr;
}

int32_t CcBookPathList::visibleRowCount() const {
    return pathbook::visibleRows(height());
}

int32_t CcBookPathList::scrollMaximum() const {
    return pathbook::scrollFor(count(), visibleRowCount()).maximum;
}

void CcBookPathList::remember() {
    if (document_ && saveRows) saveRows(*document_, current_, top_);
}

void CcBookPathList::setDocument(ZudDocImageState* document) {
    if (document == document_) return;
    // The entries are keyed by addresses of the former document's paths.
    icons_.clear();
    document_ = document;
    const int32_t n = count();
    if (n > 0) {
        const auto [savedCurrent, savedTop] =
            savedRows ? savedRows(*document) : std::pair<int32_t, int32_t>{0, 0};
        // The path count may have shrunk while the document was unbound, so a saved row that no
        // longer exists falls back to 0: with 3 paths, a saved 5 becomes 0.
        current_ = savedCurrent >= 0 && savedCurrent < n ? savedCurrent : 0;
        top_ = savedTop >= 0 && savedTop < n ? savedTop : 0;
        remember();
    } else {
        current_ = -1;
        top_ = 0;
    }
    updateNameEditor();
    if (scrollChanged) scrollChanged();
    update();
}

void CcBookPathList::selectPath(int32_t index) {
    if (index < 0 || index >= count()) return;
    const int32_t old = current_;
    current_ = index;
    document_->root->currentPath = pathAt(index);
    remember();
    updateNameEditor();
    repaintRow(old);
    repaintRow(index);
}

// Takes ownership: with nowhere to put the path it is deleted, so the caller must not use it
// afterwards.
void CcBookPathList::addPath(Basis* path) {
    if (!document_ || !document_->root) {
        delete path;
        return;
    }
    if (!path) {
        path = new Basis();
        path->name = JQ::String(::kNewPathName);
    }
    document_->root->addPath(path);  // a path already listed stays where it is
    selectPath(count() - 1);
    if (scrollChanged) scrollChanged();
}

Basis* CcBookPathList::removePath(int32_t index) {
    Basis* path = pathAt(index);
    if (!path) return nullptr;
    dropThumbnail(path);
    // The root must not keep pointing at a path the caller may delete; selectPath below sets the
    // pointer again when a path is left.
    if (document_->root->currentPath == path) document_->root->currentPath = nullptr;
    document_->root->removePath(path);
    // count() is already the reduced number here. Removing index 4 of five paths while it is
    // current gives min(4, 3) = 3.
    current_ = pathbook::currentAfterRemove(index, current_, count());
    top_ = std::min(top_, scrollMaximum());
    if (current_ >= 0) selectPath(current_);
    // selectPath is skipped once no path is left, so the -1 is stored here.
    remember();
    updateNameEditor();
    if (scrollChanged) scrollChanged();
    update();
    return path;
}

void CcBookPathList::insertPath(int32_t index, Basis* path) {
    if (!path) return;
    if (!document_ || !document_->root) {
        delete path;
        return;
    }
    // Settled before the insertion, while count() is still the append position. With 3 paths, 1
    // stays 1, while -1 and 7 both give 3.
    const int32_t at = index >= 0 && index < count() ? index : count();
    document_->root->insertPath(at, path);
    selectPath(at);
    if (scrollChanged) scrollChanged();
    update();
}

void CcBookPathList::setPathShown(int32_t index, bool shown) {
    Basis* path = pathAt(index);
    if (!path) return;
    path->setShown(shown ? 1 : 0);
    if (documentChanged) documentChanged();
    repaintRow(index);
}

void CcBookPathList::updateNameEditor() {
    // Brings current_ back into range if the document has fewer paths than at the last call; an
    // empty document gives -1, which hides the editor.
    current_ = std::min(current_, count() - 1);
    const int32_t row = current_ - top_;
    if (current_ < 0 || row < 0 || row >= visibleRowCount()) {
        editor_->hide();
        return;
    }
    settingEditor_ = true;
    const char* name = currentPath()->pathName();
    editor_->setText(QString::fromUtf8(name ? name : ""));
    settingEditor_ = false;
    // Lines the editor up with the names drawRow paints at x 60; visible row 2 puts it at y 2 * 37
    // + 12 = 86.
    editor_->setGeometry(60, row * kRowHeight + 12, width() - 66, 16);
    editor_->show();
}

void CcBookPathList::setTopIndex(int32_t top) {
    top = std::clamp(top, 0, scrollMaximum());
    if (top == top_) return;
    top_ = top;
    remember();
    updateNameEditor();
    update();
}

void CcBookPathList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size starts the list at the top again.
    top_ = 0;
    remember();
    updateNameEditor();
    if (scrollChanged) scrollChanged();
}

// Finds or creates the path's entry. Entries are held by pointer, so the returned reference
// survives growth of icons_, though not dropThumbnail or the binding of another document.
CcBookPathList::Thumbnail& CcBookPathList::thumbnailOf(Basis* path) {
    for (auto& t : icons_)
        if (t->path == path) return *t;
    auto made = std::make_unique<Thumbnail>();
    made->path = path;
    const int32_t w = document_ && document_->root ? document_->root->width : 0;
    const int32_t h = document_ && document_->root ? document_->root->height : 0;
    made->icon =
        std::make_unique<JQ::FStroke::ViewIcon>(path, kPathThumbSize, kPathThumbSize, w, h);
    icons_.push_back(std::move(made));
    return *icons_.back();
}

void CcBookPathList::dropThumbnail(Basis* path) {
    std::erase_if(icons_, [path](const auto& t) { return t->path == path; });
}

bool CcBookPathList::refreshThumbnails() {
    bool drawn = false;
    for (int32_t row = 0; row < visibleRowCount(); ++row) {
        Basis* path = pathAt(top_ + row);
        if (!path) break;
        Thumbnail& t = thumbnailOf(path);
        // A zero answer skips the row only when it already has an image; a new entry falls through
        // and gets its first picture regardless.
        if (t.icon->render(kPathThumbWork) == 0 && !t.image.isNull()) continue;
        // The picture is three planes of width x height bytes.
        const JQ::FStroke::ViewIcon& icon = *t.icon;
        QImage image(icon.width, icon.height, QImage::Format_RGB32);
        const uint8_t* planes = icon.picture.data();
        // The planes follow one another as red, green and blue. At 32 x 32 a plane is 1024 bytes,
        // so pixel (1, 2) has i = 65 and reads bytes 65, 1089 and 2113.
        const size_t plane = static_cast<size_t>(icon.width) * icon.height;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) {
                const size_t i = static_cast<size_t>(y) * icon.width + x;
                image.setPixel(x, y, qRgb(planes[i], planes[plane + i], planes[2 * plane + i]));
            }
        t.image = std::move(image);
        update(24, row * kRowHeight + 3, kPathThumbSize, kPathThumbSize);
        drawn = true;
    }
    return drawn;
}

void CcBookPathList::repaintRow(int32_t index) {
    const int32_t row = index - top_;
    if (index < 0 || row < 0 || row >= visibleRowCount()) return;
    // One extra pixel line, because a row's bottom border lies on the first line of the row below.
    update(0, row * kRowHeight, width(), kRowHeight + 1);
}

void CcBookPathList::drawRow(QPainter& p, int32_t row) {
    const int32_t index = top_ + row;
    const int top = row * kRowHeight;
    const int bottom = top + kRowHeight - 1;
    const int w = width();
    Basis* path = pathAt(index);
    // Rows share that border line, so the row under the current one has to draw it in black, or
    // its own grey would cut the frame.
    const bool aboveIsCurrent = index - 1 == current_ && current_ >= 0;
    if (!path) {
        p.fillRect(0, top, w, kRowHeight, Qt::white);
        // True only for the first empty row, which draws the bottom border of the last path.
        if (pathAt(index - 1)) {
            p.setPen(Qt::black);
            p.drawLine(0, top, aboveIsCurrent ? w : 22, top);
            if (!aboveIsCurrent) {
                p.setPen(kPathRowGrey);
                p.drawLine(22, top, w, top);
            }
        }
        return;
    }
    const QPalette& pal = palette();
    // The flag column: framed, raised, with a sunken box holding the shown mark.
    p.fillRect(0, top, 23, kRowHeight, pal.button());
    p.setPen(Qt::black);
    p.drawRect(0, top, 22, kRowHeight);
    p.setPen(pal.light().color());
    p.drawLine(1, top + 1, 20, top + 1);
    p.drawLine(1, top + 1, 1, bottom);
    p.setPen(pal.dark().color());
    p.drawRect(4, top + 4, 13, kRowHeight - 8);
    if (path->shown) {
        p.setPen(Qt::black);
        p.drawRect(5, top + 12, 11, 11);
        p.drawLine(7, top + 17, 10, top + 20);
        p.drawLine(10, top + 20, 14, top + 14);
    }
    const bool current = index == current_;
    // The current row's name is not painted, since the editor lies over it.
    if (current) {
        p.fillRect(23, top + 1, w - 23, kRowHeight - 1, pal.button());
        p.setPen(Qt::black);
        p.drawRect(22, top, w - 23, kRowHeight);
    } else {
        p.fillRect(23, top + 1, w - 23, kRowHeight - 1, Qt::white);
        p.setPen(aboveIsCurrent ? QColor(Qt::black) : kPathRowGrey);
        p.drawLine(22, top, w, top);
        p.setPen(kPathRowGrey);
        p.drawLine(22, top + kRowHeight, w, top + kRowHeight);
        p.setPen(Qt::black);
        const char* name = path->pathName();
        p.drawText(60, top + 13 + p.fontMetrics().ascent(), QString::fromUtf8(name ? name : ""));
    }
    p.setPen(Qt::black);
    p.drawRect(23, top + 2, 33, 33);
    for (const auto& t : icons_)
        if (t->path == path && !t->image.isNull()) p.drawImage(24, top + 3, t->image);
}

void CcBookPathList::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    // Top to bottom matters, as each row paints over the line it shares with the row above.
    for (int32_t row = 0; row < visibleRowCount(); ++row) drawRow(p, row);
}

void CcBookPathList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // y = 80 with top_ = 3 gives 3 + 80 / 37 = 5. A click below the last path finds none and is
    // ignored.
    const int32_t index = top_ + event->position().toPoint().y() / kRowHeight;
    Basis* path = pathAt(index);
    if (!path) return;
    if (event->position().x() < pathbook::kFlagColumnWidth)
        setPathShown(index, path->shown == 0);
    else
        selectPath(index);
}
