/*
 * Chooses a cursor in two steps: viewCursorNumber reduces the view's state to a number, and
 * viewCursorOf turns that number into a Qt cursor. The number comes from the first rule that
 * applies, from busy down to the current tool, and a tool's own number often serves as the
 * cursor's. Several numbers share one picture, and a number without a picture of its own falls
 * back to the cross.
 */
#include "ui/view/view_cursors.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>

namespace {

bool cursorIn(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool cursorBetween(int32_t id, int32_t first, int32_t last) {
    return id >= first && id <= last;
}

// Reached for a nonzero state only. An unlisted state gives the arrow and does not fall through to
// the tool's cursor.
int32_t cursorOfEngineState(int32_t state) {
    switch (state) {
        case 2:
            return 520;
        case 3:
            return 521;
        case 4:
            return kCursorWait;
        case 7:
        case 8:
            return 2614;
        case 9:
            return 1958;
        case 10:
            return 1959;
        case 1026:
            return 1952;
        case 1027:
            return 1953;
        case 1028:
            return 1951;
        case 1029:
            return 1950;
        default:
            return kCursorArrow;
    }
}

int32_t cursorOfTool(const ViewCursorQuery& q) {
    const int32_t id = q.toolId;
    // The sub-tool's number counts only inside its own tool's range: tool 2616 with sub-tool 2630
    // gives 2630, but with 2741 it gives the arrow.
    const auto sub = [&](int32_t first, int32_t last) {
        return cursorBetween(q.subToolId, first, last) ? q.subToolId : kCursorArrow;
    };
    if (cursorIn(id, {2591, 2592, 2593, 2604, 2614, 2615})) return id;
    // Tool 2603 stands in both lists. With eraserOperation 0 it is caught here and follows the
    // brush preference; with any other value it falls to the selection test below.
    const bool brushLike = cursorIn(id, {2600, 2601, 2602, 2605, 2607, 2620, 2659}) ||
                           cursorBetween(id, 2761, 2765) || (id == 2603 && q.eraserOperation == 0);
    if (brushLike) return q.brushCursorPlain ? kCursorCross : id;
    const bool selectionLike = cursorIn(id, {2490, 2491, 2594, 2613, 2603}) ||
                               cursorBetween(id, 2586, 2590) || cursorBetween(id, 2597, 2599);
    if (selectionLike) return q.selectionCursorPlain ? kCursorCross : id;
    if (id == 2612) return q.brushCursorPlain ? kCursorCross : q.hosePatternsReady ? 2612 : 2767;
    if (id == 2616) return sub(2628, 2636);
    if (id == 2740) return sub(2741, 2744);
    if (id == 2760) return q.brushCursorPlain ? kCursorCross : sub(2761, 2765);
    return kCursorArrow;
}

// A 32 x 32 picture with its hot spot, drawn in black over a white halo.
QCursor drawnCursor(int hotX, int hotY, void (*draw)(QPainter&)) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The same strokes are drawn twice, 3 wide in white and then 1 wide in black, which leaves a
    // white edge on either side of the line. A draw function must therefore not set a pen of its
    // own.
    painter.setPen(QPen(Qt::white, 3));
    draw(painter);
    painter.setPen(QPen(Qt::black, 1));
    draw(painter);
    painter.end();
    return QCursor(pixmap, hotX, hotY);
}

void drawCross(QPainter& p) {
    // The arms stop short of 15, 15, so the pixel under the hot spot stays visible.
    p.drawLine(15, 4, 15, 12);
    p.drawLine(15, 18, 15, 26);
    p.drawLine(4, 15, 12, 15);
    p.drawLine(18, 15, 26, 15);
}

void drawLoupe(QPainter& p) {
    p.drawEllipse(4, 4, 14, 14);
    p.drawLine(16, 16, 26, 26);
}

void drawBrush(QPainter& p) {
    p.drawEllipse(9, 9, 12, 12);
    p.drawPoint(15, 15);
}

// The image hose ready to stamp: the cross with a scatter of stamps.
void drawHose(QPainter& p) {
    drawCross(p);
    p.drawRect(20, 20, 2, 2);
    p.drawRect(26, 19, 2, 2);
    p.drawRect(22, 26, 2, 2);
}

// The image hose whose next press only builds its patterns: the cross with an empty frame.
void drawHoseUnbuilt(QPainter& p) {
    drawCross(p);
    p.drawRect(20, 20, 8, 8);
}

void drawDropper(QPainter& p) {
    p.drawLine(2, 29, 20, 11);
    p.drawRect(19, 5, 7, 7);
}

}  // namespace

int32_t viewCursorNumber(const ViewCursorQuery& q) {
    // The order is the rule: a busy view shows the wait cursor even when inactive, and a nonzero
    // engine state hides the tool's cursor.
    if (q.busy) return kCursorWait;
    if (!q.active) return kCursorArrow;
    if (q.engineState != 0) return cursorOfEngineState(q.engineState);
    if (q.toolId == 0) return kCursorArrow;
    return cursorOfTool(q);
}

QCursor viewCursorOf(int32_t number) {
    switch (number) {
        case kCursorWait:
            return QCursor(Qt::WaitCursor);
        case kCursorArrow:
            return QCursor(Qt::ArrowCursor);
        case kCursorCross:
            return drawnCursor(15, 15, drawCross);
        case 2614:
            // The hot spot is the middle of the lens: 4 + 14 / 2 = 11.
            return drawnCursor(11, 11, drawLoupe);
        case 2615:
            return QCursor(Qt::OpenHandCursor);
        case 2613:
            return drawnCursor(2, 29, drawDropper);
        case 2600:
        case 2603:
            return drawnCursor(15, 15, drawBrush);
        case 2612:
            return drawnCursor(15, 15, drawHose);
        case 2767:
            return drawnCursor(15, 15, drawHoseUnbuilt);
        case 520:
        case 521:
            return QCursor(Qt::SizeAllCursor);
        default:
            return drawnCursor(15, 15, drawCross);
    }
}
