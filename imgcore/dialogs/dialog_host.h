#pragma once
// What a program without Qt of its own (the probe, a batch tool) needs to run the library's
// dialogs: an application object for the run, and controls set and clicked by id.
#include <functional>
#include <string>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/win_types.h"

class QWidget;

// Runs body with a QApplication in place (made for the call when there is none); its answer.
IMGCORE_API int withDialogHost(const std::function<int()>& body);

// Sets a control as a user would: a combo's index, a check box's 0/1, a radio button (any
// value checks it), an edit's text. False when the control takes no value.
IMGCORE_API bool setControlValue(QWidget* control, const std::string& value);
// Clicks a button control; false for other controls.
IMGCORE_API bool clickControl(QWidget* control);
// Saves a picture of a window as PNG; false when it cannot be written.
IMGCORE_API bool grabWindow(HWND window, const std::string& path);
