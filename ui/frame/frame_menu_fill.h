#pragma once
// The variable parts of the recorder, custom-tool and Filter menus, filled when they open.

#include <span>
#include <string>

#include "recorder/macro.h"
#include "ui/frame/frame_links.h"

class CMDIFrameWnd;
class QMenu;

// The menu text of a recorder: its name, then a tab and the key ("Shift+F5", "Ctrl+F12"; a
// modifier without a key in F2..F12 alone). UTF-8.
std::string recorderMenuText(const CMacro& recorder);

// Keeps the first fixed items and appends the variable ones; ids beyond each range's last are
// not given (those recorders, tools or plug-ins get no item).
void fillRecorderMenu(CMDIFrameWnd& frame, QMenu& menu, const MacroList& recorders);
void fillCustomToolMenu(CMDIFrameWnd& frame, QMenu& menu, std::span<const std::string> names);
void fillPluginMenu(CMDIFrameWnd& frame, QMenu& menu, std::span<const PluginMenuEntry> plugins);
