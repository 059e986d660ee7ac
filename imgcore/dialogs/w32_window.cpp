/*
 * Lets dialog code work with Windows-style handles, rectangles and control ids while Qt widgets do
 * the work. A W32Window caches a rectangle that goes stale when the widget is moved by other
 * means; position and size ask the widget again. Top-level windows are measured with their frame
 * and children without one. Frame margins seen on one window are kept for the whole program, so
 * that a later window can be placed before it has a frame.
 */
#include "imgcore/dialogs/w32_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char* kControlIdProperty = "imgcoreControlId";

RECT windowRectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The window rectangle in screen coordinates.
RECT windowScreenRect(const QWidget* w) {
    if (w->isWindow()) return windowRectOf(w->frameGeometry());
    return windowRectOf(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

QMargins windowFrameMargins(const QWidget& w) {
    // Null margins mean that there is no native window yet or that it has no frame so far.
    const QWindow* handle = w.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The frame a library window had last: the next ones are framed alike.
QMargins& keptWindowMargins() {
    static QMargins margins;
    return margins;
}

// The frame the window manager will give a window it has not framed yet: as it framed the
// library's windows before, else as its owner or any other framed window of the program.
QMargins expectedFrameMargins(const QWidget& w) {
    if (!keptWindowMargins().isNull()) return keptWindowMargins();
    for (const QWidget* owner = w.parentWidget(); owner; owner = owner->parentWidget())
        if (const QMargins m = windowFrameMargins(*owner->window()); !m.isNull()) return m;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &w && other->isVisible())
            if (const QMargins m = windowFrameMargins(*other); !m.isNull()) return m;
    return {};
}

}  // namespace

QWidget* widgetOf(HWND h) {
    // A plain cast can't tell whether the widget still exists, so handles of deleted widgets must
    // be dropped by their holders.
    return static_cast<QWidget*>(h);
}

HWND handleOf(QWidget* w) {
    return w;
}

int controlId(const QWidget* w) {
    if (!w) return 0;
    const QVariant v = w->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

void setControlId(QWidget* w, int id) {
    if (w) w->setProperty(kControlIdProperty, id);
}

QWidget* findControl(const QWidget* parent, int id) {
    if (!parent) return nullptr;
    // With duplicate ids the first child found wins, and id 0 matches the first child that carries
    // none.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (controlId(child) == id) return child;
    return nullptr;
}

POINT dialogToPixels(POINT base, POINT du) {
    // The factor 100 keeps two decimals through the integer division and the 50 rounds: base 7 and
    // 10 units give 7000 / 4 = 1750, plus 50, over 100 = 18 for 17.5.
    return {(base.x * du.x * 100 / 4 + 50) / 100, (base.y * du.y * 100 / 8 + 50) / 100};
}

POINT placeOnDesktopPoint(const RECT& d, int32_t w, int32_t h, POINT p) {
    if (d.width() <= 640 || d.height() <= 480) p = {d.left, d.top};
    // On a 1920 by 1080 desktop at (0, 0), a 400 by 300 window wanted at (1900, 500) overlaps and
    // moves to x 1888. Wanted at (2000, 500) it misses the desktop and is centred at (760, 390).
    // An overlapping window may still stick out on the left.
    if (p.x + w > d.left && p.y + h > d.top && p.x < d.right && p.y < d.bottom) {
        if (p.x + 32 >= d.right) p.x = d.right - 32;
        if (p.y <= d.top) p.y = d.top;
        if (p.y + 32 >= d.bottom) p.y = d.bottom - 32;
    } else {
        p = {(d.left + d.right - w) / 2, (d.top + d.bottom - h) / 2};
    }
    return p;
}

W32Window::W32Window(HWND h) : W32Wnd(h) {
    if (const QWidget* w = widgetOf(h)) rect = windowScreenRect(w);
}

W32Window W32Window::clientOf(HWND h) {
    // The constructor taking a handle is avoided because it would fill rect with the frame
    // included.
    W32Window out;
    out.hwnd = h;
    if (const QWidget* w = widgetOf(h))
        out.rect = windowRectOf(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    return out;
}

HWND W32Window::getDlgItem(int id) const {
    return findControl(widgetOf(hwnd), id);
}

HWND W32Window::getParent() const {
    const QWidget* w = widgetOf(hwnd);
    return w ? w->parentWidget() : nullptr;
}

// Besides answering, this records a framed window's margins, which expectedFrameMargins uses for
// later windows.
POINT W32Window::position() const {
    const QWidget* w = widgetOf(hwnd);
    if (!w) return {};
    if (w->isWindow())
        if (const QMargins m = windowFrameMargins(*w); !m.isNull()) keptWindowMargins() = m;
    const RECT r = windowScreenRect(w);
    return {r.left, r.top};
}

POINT W32Window::size() const {
    const QWidget* w = widgetOf(hwnd);
    if (!w) return {};
    const RECT r = windowScreenRect(w);
    return {r.width(), r.height()};
}

bool W32Window::move(const RECT& r, bool repaint) {
    QWidget* w = widgetOf(hwnd);
    if (!w || r.width() < 0 || r.height() < 0) return false;
    if (w->isWindow()) {
        // The rectangle is the window's with its frame; the frame keeps its own width. A
        // window's position is its frame's once the window manager has framed it; before, it is
        // the client area's, which then goes inside the frame the window is about to get.
        const QSize frame = w->frameGeometry().size() - w->size();
        QPoint at(r.left, r.top);
        // With expected margins of 8 left and 30 top, a request for (100, 100) puts the client
        // area at (108, 130).
        if (windowFrameMargins(*w).isNull()) {
            const QMargins m = expectedFrameMargins(*w);
            at += QPoint(m.left(), m.top());
        }
        w->move(at);
        // Qt's resize sets the client area, so the frame's share comes off: 400 wide with 16 of
        // frame leaves 384. Before framing the share is zero.
        w->resize(r.width() - frame.width(), r.height() - frame.height());
    } else {
        w->setGeometry(r.left, r.top, r.width(), r.height());
    }
    if (repaint) w->update();
    // This is the requested rectangle, even if size limits or the window manager gave the widget
    // another.
    rect = r;
    return true;
}

bool W32Window::moveTo(POINT p, bool repaint) {
    // The size comes from the cached rect. For a framed window that must be the framed rectangle,
    // since move takes the frame off again.
    return move({p.x, p.y, p.x + rect.width(), p.y + rect.height()}, repaint);
}

bool W32Window::moveLike(const W32Window& other, bool repaint) {
    return move(other.rect, repaint);
}

bool W32Window::resize(int32_t width, int32_t height, bool repaint) {
    QWidget* w = widgetOf(hwnd);
    if (!w || width < 0 || height < 0) return false;
    // Unlike move, this sets the size without the frame.
    w->resize(width, height);
    if (repaint) w->update();
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return true;
}

POINT W32Window::placeOnDesktop(POINT wanted) {
    const QWidget* w = widgetOf(hwnd);
    const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!w || !screen) return wanted;
    const RECT desktop = windowRectOf(screen->availableGeometry());
    const RECT now = windowScreenRect(w);
    const POINT p = placeOnDesktopPoint(desktop, now.width(), now.height(), wanted);
    // Refreshed first because moveTo takes its size from rect.
    rect = now;
    moveTo(p, false);
    return p;
}

POINT W32Window::dialogBaseUnits() const {
    const QWidget* w = widgetOf(hwnd);
    if (!w) return {};
    const QFontMetrics fm(w->font());
    // The average width of the Latin letters, as the system measures dialog fonts.
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves the width per letter pair, rounding up: 364 pixels / 26 = 14, and (14 + 1) / 2 = 7.
    return {(letters / 26 + 1) / 2, fm.height()};
}

POINT W32Window::dialogToPixels(POINT du) const {
    return ::dialogToPixels(dialogBaseUnits(), du);
}

// parent.rect has to be the client area on screen, as W32Dialog::dispatch sets it, or the offsets
// would include the frame. A missing control leaves hwnd null but keeps the id.
W32DlgCtl::W32DlgCtl(const W32Window& parent, int ctlId) : id(ctlId) {
    hwnd = parent.getDlgItem(ctlId);
    if (const QWidget* w = widgetOf(hwnd)) {
        const RECT r = windowScreenRect(w);
        rect = {r.left - parent.rect.left, r.top - parent.rect.top, r.right - parent.rect.left,
                r.bottom - parent.rect.top};
    }
}

// id stays 0 here, whatever id the control carries.
W32DlgCtl::W32DlgCtl(HWND control) {
    hwnd = control;
    const QWidget* w = widgetOf(control);
    if (!w) return;
    rect = windowRectOf(w->geometry());  // relative to the parent's client origin
}
