#pragma once
// The custom menu's add and organise commands and the panel popup's update, over the shelf and
// the command panel. The dialogs run through a runner so that tests can drive them; the
// program's runners run them modally.

#include <cstddef>
#include <functional>

#include "ui/custom_tools/custom_icon_dialog.h"

class CCustomEdit;
class CCustomStat;
class CustomToolShelf;
class QWidget;

namespace JQ {
class CCommandPanel;
}

// Answers what DoModal answers (CZudDialog::kIdOk after OK).
using CustomStatRunner = std::function<int(CCustomStat&)>;
using CustomEditRunner = std::function<int(CCustomEdit&)>;

struct CustomToolCommandContext {
    CustomToolShelf& shelf;
    JQ::CCommandPanel& panel;
    CustomIconSources sources;
    QWidget* parent = nullptr;  // the dialogs' parent
    CustomStatRunner runStat;   // empty: modal
    CustomEditRunner runEdit;   // empty: modal
};

// The command panel's current tool as a new custom tool, with a panel of its own when the dialog
// gave an icon. False when cancelled, without a current tool, or when its panel cannot be made
// (nothing is added then).
bool addCustomTool(const CustomToolCommandContext& context);
// The tool at index recorded again from the command panel, renamed, its button given, changed
// or taken away. False when cancelled, without a current tool or for an index past the list.
bool updateCustomTool(const CustomToolCommandContext& context, size_t index);
// The organise dialog; after "閉じる" every panel repaints. False when it was not confirmed.
bool organiseCustomTools(const CustomToolCommandContext& context);
