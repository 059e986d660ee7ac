#pragma once
// Whether Esc is held down now: Qt gives the modifiers' state but not other keys', so the
// application's key events are watched from the first call on.

void watchEscapeKey();
bool recorderEscapeHeld();
