#pragma once
// The one way the dialogs ask the user for a colour. The program's colour-choice dialog fills
// the seam at start-up (ui/colour); where nothing is installed, as in tests of single dialogs,
// Qt's colour dialog stands in. Tests install a fake.

#include <functional>
#include <optional>

#include "app/native/doc_file_info.h"

class QWidget;

// The colour chosen starting from `current`; none when the user cancelled.
using ColorChooser = std::function<std::optional<ColorSpec>(QWidget* owner, const ColorSpec&)>;

void setColorChooser(ColorChooser chooser);
bool colorChooserInstalled();
std::optional<ColorSpec> chooseColor(QWidget* owner, const ColorSpec& current);
