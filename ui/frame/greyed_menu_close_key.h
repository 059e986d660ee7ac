#pragma once
// The menu bar greys while a filter's run goes on after its dialog, and the keys of its items go
// with it; 閉じる's key stays, as the document window's × does: the run is cancelled and the
// document closes (asking first about unsaved changes).

#include <cstdint>

class CMDIFrameWnd;

// Gives the frame a key of its own for the command, live only while its menu bar is greyed (two
// live actions on one key would make Qt run neither).
void keepCloseKeyWhileMenusGrey(CMDIFrameWnd& frame, uint32_t closeCommand, const char* key);
