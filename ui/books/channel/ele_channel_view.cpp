#include "ui/books/channel/ele_channel_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/icon/cache_icon.h"
#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"
#include "ui/books/book_page.h"
#include "ui/books/channel/channel_rows.h"
#include "ui/books/channel/uzud_ele_channel.h"
#include "ui/books/rowlist/flag_bitmaps.h"
#include "ui/controls/button_edges.h"

namespace {

constexpr QRgb kChannelRowSeparator = 0xC0C0C0;
// The cell column with the visibility box.
constexpr int kChannelCellRight = 21;

void channelRaisedEdge(QPainter& painter, const QRect& r) {
    drawEdgePair(painter, r, platform::sysColor(platform::COLOR_BTNHIGHLIGHT),
                 platform::sysColor(platform::COLOR_BTNSHADOW));
}
void channelSunkenEdge(QPainter& painter, const QRect& r) {
    drawEdgePair(painter, r, platform::sysColor(platform::COLOR_BTNSHADOW),
                 platform::sysColor(platform::COLOR_BTNHIGHLIGHT));
}
JQ::Pinsel::Engine* channelEngine() {
    return docHost().engine ? docHost().engine() : nullptr;
}

}  // namespace

CEleChannelView::CEleChannelView(UZudEleChannel& page, QWidget* parent)
    : QWidget(parent), page_(page) {
    platform::setControlId(*this, kControlId, QString());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CEleChannelView::~CEleChannelView() {
    releaseIcons();
}

int32_t CEleChannelView::channelCount() const {
    return channelrows::channelCount(layer_);
}

JQ::FBitmap* CEleChannelView::currentChannel() const {
    return channelrows::channelAt(layer_, current_);
}

// --- the shown layer and the current row ---

void CEleChannelView::setLayer(ZudDocImageState* document, int32_t index) {
    if (document == document_ && index == layerIndex_ && document) {
        JQ::FBitmap* folder = document->folder;
        const bool same =
            folder && index >= 0 && index < folder->childCount() && folder->child(index) == layer_;
        if (same) return;
    }
    if (!document && !document_) return;
    releaseIcons();
    document_ = document;
    JQ::FBitmap* folder = document ? document->folder : nullptr;
    if (folder && index >= 0 && index < folder->childCount()) {
        layer_ = folder->child(index);
        layerIndex_ = index;
        document->selectLayer(index, 0);
    } else {
        layer_ = nullptr;
        layerIndex_ = 0;
    }
    current_ = 0;
    top_ = 0;
    deferredRefresh_ = false;
    update();
    page_.refreshPage();
}

void CEleChannelView::selectRow(int32_t row) {
    if (!layer_) {
        update();
        return;
    }
    current_ = std::clamp(row, 0, std::max(channelCount() - 1, 0));
    update();
    if (document_) document_->selectLayer(layerIndex_, current_);
}

void CEleChannelView::setTopRow(int32_t row) {
    if (row == top_) return;
    top_ = row;
    update();
}

bool CEleChannelView::updateIcons(int32_t budget) {
    if (deferredRefresh_) {
        deferredRefresh_ = false;
        update();
        page_.refreshPage();
        return true;
    }
    const int32_t n = channelCount();
    for (int32_t row = top_; row < n; ++row) {
        const int y = (row - top_) * channelrows::kRowHeight;
        if (y >= height()) break;
        JQ::FBitmap* plane = channelrows::channelAt(layer_, row);
        if (!plane) continue;
        if (iconOf(plane)->update(budget) == 0) continue;
        repaint(QRect(24, y + 3, 32, 32));
        break;
    }
    return true;
}

void CEleChannelView::onMaskAttached(JQ::FBitmap* layer) {
    if (!layer || layer != layer_) return;
    update();
    if (!deferredRefresh_) selectRow(current_);
    page_.refreshPage();
}

void CEleChannelView::onMaskDetached(JQ::FBitmap* layer, int32_t row) {
    if (!layer || layer != layer_ || row < 0 || row >= channelCount()) return;
    dropIconOf(channelrows::channelAt(layer_, row));
    const channelrows::DetachOutcome out = channelrows::currentAfterDetach(row, current_);
    current_ = out.current;
    if (JQ::Pinsel::Engine* engine = channelEngine()) {
        if (out.target == channelrows::DetachOutcome::Target::wholeLayer)
            engine->target = layer_;
        else if (out.target == channelrows::DetachOutcome::Target::channel1)
            engine->target = layer_->plane(0);
    }
    deferredRefresh_ = true;
}

void CEleChannelView::toggleVisibility(int32_t row) {
    JQ::FBitmap* plane = channelrows::channelAt(layer_, row);
    if (!plane) return;
    plane->setVisible(!plane->visible);
    if (document_) document_->setModifiedFlag();
    repaintCell(row);
}

void CEleChannelView::reapplyTarget() {
    if (document_ && layer_) document_->selectLayer(layerIndex_, current_);
}

// --- thumbnails ---

JQ::FBitmap::CacheIcon* CEleChannelView::iconOf(JQ::FBitmap* plane) {
    for (const auto& icon : icons_)
        for (int32_t i = 0; i < plane->views.count; ++i)
            if (plane->views[i] == icon.get()) return icon.get();
    auto icon = std::make_unique<JQ::FBitmap::CacheIcon>(plane, 32, 32);
    plane->addView(icon.get(), false);
    icons_.push_back(std::move(icon));
    return icons_.back().get();
}

void CEleChannelView::dropIconOf(JQ::FBitmap* plane) {
    if (!plane) return;
    for (auto it = icons_.begin(); it != icons_.end(); ++it)
        if (plane->removeView(it->get(), false, false)) {
            icons_.erase(it);
            return;
        }
}

void CEleChannelView::releaseIcons() {
    for (int32_t row = 0; layer_ && row < channelCount(); ++row)
        if (JQ::FBitmap* plane = channelrows::channelAt(layer_, row))
            for (const auto& icon : icons_) plane->removeView(icon.get(), false, false);
    icons_.clear();
}

// --- drawing ---

void CEleChannelView::repaintRow(int32_t row) {
    const int y = (row - top_) * channelrows::kRowHeight;
    update(QRect(0, y - 1, width(), channelrows::kRowHeight + 2));
}

void CEleChannelView::repaintCell(int32_t row) {
    const int y = (row - top_) * channelrows::kRowHeight;
    update(QRect(0, y, kChannelCellRight + 1, channelrows::kRowHeight));
}

void CEleChannelView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!layer_) return;
    painter.setFont(font());
    const int32_t n = channelCount();
    for (int32_t row = top_; row < n; ++row) {
        const int y = (row - top_) * channelrows::kRowHeight;
        if (y >= height()) break;
        drawRow(painter, row, y);
    }
}

void CEleChannelView::drawRow(QPainter& painter, int32_t row, int32_t y) {
    JQ::FBitmap* plane = channelrows::channelAt(layer_, row);
    const int w = width();
    const QColor face = platform::sysColor(platform::COLOR_BTNFACE);
    painter.fillRect(QRect(0, y + 37, w, 1), QColor(kChannelRowSeparator));
    painter.setPen(Qt::black);
    if (row == current_) {
        painter.setBrush(face);
        painter.drawRect(QRect(0, y, w - 2, 37));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, y, kChannelCellRight, 37));
        channelRaisedEdge(painter, QRect(22, y + 1, w - 24, 36));
    } else {
        painter.fillRect(QRect(22, y, w - 23, 36), Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, y, kChannelCellRight, 37));
    }
    channelRaisedEdge(painter, QRect(1, y + 1, 20, 36));
    painter.setPen(platform::sysColor(platform::COLOR_WINDOWTEXT));
    painter.drawText(QPoint(60, y + 13 + painter.fontMetrics().ascent()),
                     QString::fromUtf8(channelrows::channelName(layer_, row)));
    channelSunkenEdge(painter, QRect(4, y + 4, 14, 14));
    painter.drawImage(QPoint(5, y + 5), rowFlagBitmap(plane && plane->visible));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(23, y + 2, 33, 33));
    if (plane) drawThumbnail(painter, *plane, y);
}

void CEleChannelView::drawThumbnail(QPainter& painter, JQ::FBitmap& plane, int32_t y) {
    int32_t w = 0;
    int32_t h = 0;
    const uint8_t* planar = iconOf(&plane)->getIcon(w, h, 0);
    if (!planar || w <= 0 || h <= 0) return;
    QImage picture(w, h, QImage::Format_RGB32);
    const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (int32_t row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(row) * static_cast<size_t>(w) + x;
            line[x] = qRgb(planar[i], planar[area + i], planar[2 * area + i]);
        }
    }
    painter.drawImage(QPoint(24, y + 3), picture);
}

// --- mouse ---

void CEleChannelView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    const int32_t row = rowAtY(p.y());
    if (!layer_ || p.y() < 0 || row >= channelCount()) return;
    pressed_ = true;
    if (p.x() >= 0 && p.x() <= kChannelCellRight) {
        toggleVisibility(row);
        visibilityDragRow_ = row;
    } else {
        visibilityDragRow_ = -1;
    }
    grabMouse();
}

void CEleChannelView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || visibilityDragRow_ < 0 || !layer_) return;
    const QPoint p = event->position().toPoint();
    if (p.x() < 0 || p.x() > kChannelCellRight) return;
    const int32_t n = channelCount();
    const int32_t to = std::clamp(rowAtY(std::max(p.y(), 0)), 0, n - 1);
    JQ::FBitmap* start = channelrows::channelAt(layer_, visibilityDragRow_);
    if (!start) return;
    const int step = to >= visibilityDragRow_ ? 1 : -1;
    for (int32_t row = visibilityDragRow_ + step; row != to + step; row += step) {
        JQ::FBitmap* plane = channelrows::channelAt(layer_, row);
        if (plane && plane->visible != start->visible) {
            plane->setVisible(start->visible != 0);
            repaintCell(row);
        }
    }
}

void CEleChannelView::mouseReleaseEvent(QMouseEvent* event) {
    if (parentWidget() && parentWidget()->hasFocus()) BookPage::giveFocusBack();
    if (event->button() == Qt::RightButton) {
        const int32_t row = rowAtY(event->position().toPoint().y());
        if (layer_ && event->position().y() >= 0 && row < channelCount()) selectRow(row);
        page_.popupMenu(event->globalPosition().toPoint());
        BookPage::giveFocusBack();
        return;
    }
    if (event->button() != Qt::LeftButton || !layer_ || !pressed_) return;
    pressed_ = false;
    releaseMouse();
    if (visibilityDragRow_ >= 0) {
        visibilityDragRow_ = -1;
        reapplyTarget();
        return;
    }
    const int32_t n = channelCount();
    const int32_t row = std::clamp(rowAtY(std::max(event->position().toPoint().y(), 0)), 0, n - 1);
    if (row == current_) return;
    const int32_t old = current_;
    current_ = row;
    if ((old - top_) * channelrows::kRowHeight < height()) repaintRow(old);
    repaintRow(row);
    if (document_) document_->selectLayer(layerIndex_, row);
    BookPage::giveFocusBack();
}
