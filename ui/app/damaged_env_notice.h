#pragma once
// The one message after the main window shows that names every damaged Env file found while
// the program started, and where each was kept.

class QWidget;

// Shows the message (modal to the main window without waiting, so start-up goes on) when any
// file was noted; the notes are then cleared, so a file is named once. It keeps the keyboard
// when the window manager focuses the main window after it. The box's objectName is
// kDamagedEnvNoticeName.
void showDamagedEnvFilesNotice(QWidget* mainWindow);

inline constexpr const char* kDamagedEnvNoticeName = "damagedEnvFiles";
