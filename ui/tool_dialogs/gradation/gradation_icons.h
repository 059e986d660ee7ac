#pragma once
// Our pictures for the gradation dialogs' icon buttons (resources 286 to 298): simple arrows
// and marks drawn at 32 x 32.

#include <QIcon>

QIcon gradationIcon(int resourceId);
