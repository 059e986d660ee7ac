#pragma once
// Small host helpers of the window layer: fonts by their Japanese face names, shortcut
// (symbolic link) resolution and the fixed-drive question.
#include <string>

#include "imgcore/core/fixed_drive.h"

class QFont;

// A font of the face at `points` (the Japanese faces through their IPA substitutes).
QFont createPointFont(const char* face, int points);

// The target of a symbolic link (followed to its end); "" when it is no link or its target
// is missing.
std::string resolveShortcut(const std::string& path);
