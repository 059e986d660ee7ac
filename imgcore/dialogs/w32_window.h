#pragma once
// Window records over Qt widgets: a window handle (HWND) is a QWidget*, and each control
// carries its numeric id so that a dialog finds it as the templates name it.
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/win_types.h"

class QWidget;

IMGCORE_API QWidget* widgetOf(HWND h);
IMGCORE_API HWND handleOf(QWidget* w);

// The numeric id a control carries (0 when none).
IMGCORE_API int controlId(const QWidget* w);
void setControlId(QWidget* w, int id);
// The child of parent that carries id, or null.
QWidget* findControl(const QWidget* parent, int id);

// Pixels of a size in dialog units for the given base units (the pixels of 4 horizontal and
// 8 vertical dialog units), rounded to the nearest pixel.
POINT dialogToPixels(POINT baseUnits, POINT dialogUnits);

// Where a window of width w and height h asked for at `wanted` goes on a desktop: a small
// desktop takes its top-left corner; a window overlapping the desktop is kept 32 pixels
// inside its right and bottom edges and below its top; one off the desktop is centred.
POINT placeOnDesktopPoint(const RECT& desktop, int32_t w, int32_t h, POINT wanted);

class W32Wnd {
  public:
    W32Wnd() = default;
    explicit W32Wnd(HWND h) : hwnd(h) {}
    HWND hwnd = nullptr;
};

// A window handle with a rectangle (screen coordinates when made from a handle).
class IMGCORE_API W32Window : public W32Wnd {
  public:
    W32Window() = default;
    explicit W32Window(HWND h);
    // The client area of h in screen coordinates.
    static W32Window clientOf(HWND h);

    HWND getDlgItem(int id) const;
    HWND getParent() const;
    POINT position() const;  // read anew
    POINT size() const;      // width, height read anew

    // Moves and sizes the window (parent coordinates for a child); keeps the rectangle on success.
    bool move(const RECT& r, bool repaint);
    bool moveTo(POINT p, bool repaint);
    bool moveLike(const W32Window& other, bool repaint);
    bool resize(int32_t width, int32_t height, bool repaint);
    bool resizeTo(const RECT& r, bool repaint) { return resize(r.width(), r.height(), repaint); }

    // Places the window on the screen's available area (see placeOnDesktopPoint); the point used.
    POINT placeOnDesktop(POINT wanted);

    // Pixels of 4 horizontal and 8 vertical dialog units in the window's font.
    POINT dialogBaseUnits() const;
    POINT dialogToPixels(POINT dialogUnits) const;

    RECT rect;
};

// One control of a dialog: its rectangle relative to the parent's client origin and its id.
class W32DlgCtl : public W32Window {
  public:
    W32DlgCtl() = default;
    W32DlgCtl(const W32Window& parent, int id);
    explicit W32DlgCtl(HWND control);
    int id = 0;
};
