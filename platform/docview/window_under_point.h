#pragma once
// What lies under a screen point in the main frame: a view, the frame's grey client area, the
// frame's own parts, or nothing of it. A child frame's caption, border or rulers count as
// nothing: the frame is the window there, not the grey area it stands on.

#include <QPoint>

class CMDIFrameWnd;
class CView;

struct WindowUnderPoint {
    enum class Kind { none, view, mdiClient, mainFrame };
    Kind kind = Kind::none;
    CView* view = nullptr;  // with kind view
};

// The frame, when given, is told apart from windows that are not the program's.
WindowUnderPoint windowUnderPoint(QPoint global, const CMDIFrameWnd* frame);
