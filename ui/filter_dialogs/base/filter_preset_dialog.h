#pragma once
// The preset file button of the filter dialogs with their own records.

#include <functional>

class CParamFileIODlg;
class QWidget;
struct ParamFileData;

// Takes a file the dialog refuses (apply returns false and sets its flag) as broken data.
using FilterPresetApply = std::function<bool(const ParamFileData& file, bool& refused)>;

// Runs the preset file dialog over model; a loaded file goes to apply, and a refused one is
// reported in a message box.
void runFilterPresetDialog(CParamFileIODlg& model, QWidget* parent, const FilterPresetApply& apply);
