#pragma once
// The Tools menu's gradation commands: a gradation dialog runs, and what it designed becomes a
// float over the target layer. The dialogs live above the frame; the program installs them.

#include <cstdint>
#include <functional>
#include <memory>

#include "tools/params/gradation/tool_gradation.h"

class QWidget;
class CZudMainFrame;
class UZudPinsel;
class DocImageState;

inline constexpr uint32_t kGradationMultiCommand = 33705;
inline constexpr uint32_t kGradationFourCommand = 35140;
// 35166..35169: the two-colour shapes 0..3.
inline constexpr uint32_t kGradationTwoFirstCommand = 35166;
inline constexpr uint32_t kGradationTwoLastCommand = 35169;

// Runs the command's dialog modally for a target of width x height; the evaluator it leaves
// after OK, null after anything else.
using GradationDialogRunner = std::function<std::unique_ptr<JQ::ToolGradation>(
    uint32_t command, int32_t targetWidth, int32_t targetHeight, QWidget* parent)>;
void setGradationDialogRunner(GradationDialogRunner runner);
bool hasGradationDialogRunner();

// Enabled for an RGB or CMYK target layer that is visible (and dialogs to run).
bool gradationCommandEnabled(const UZudPinsel& engine);
// The whole command: the dialog, the render centred on the target, the float placed into the
// document (none: nothing placed). True when a float was placed.
bool runGradationCommand(uint32_t command, UZudPinsel& engine, DocImageState* document,
                         QWidget* parent);
// The rows of the frame's command table for the commands above.
void registerGradationCommands(CZudMainFrame& frame);
