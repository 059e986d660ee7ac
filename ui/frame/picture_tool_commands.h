#pragma once
// The main frame's picture tools that open a wizard over the current layer and place its picture
// as a floating selection of the active document: 3D text (33702), 3D mapping (33703) and the
// fractal (33704).

#include <cstdint>

class CZudMainFrame;
class DocImageState;
class QWidget;
class UZudPinsel;

inline constexpr uint32_t kTextCommand = 33702;
inline constexpr uint32_t kMappingCommand = 33703;
inline constexpr uint32_t kFractalCommand = 33704;

// The fractal's dialog stands above this library: the program installs how the command runs
// it (false when nothing was placed). Without one the command is greyed.
using FractalCommandRunner = bool (*)(UZudPinsel& engine, DocImageState* document, QWidget* parent);
void setFractalCommandRunner(FractalCommandRunner runner);
bool fractalCommandRunnerInstalled();
bool runFractal(UZudPinsel& engine, DocImageState* document, QWidget* parent);

// The picture tools rule: the engine's current layer is a visible RGB or CMYK layer.
bool pictureToolEnabled(const UZudPinsel& engine);
// The mapping wizard over the engine's current layer; after "完了" its picture becomes a float of
// the document (none without a document). False when nothing was placed.
bool runMappingCommand(UZudPinsel& engine, DocImageState* document, QWidget* parent);

// The 3D text wizard over the engine's current layer; after "完了" its letters become a float of
// the document (none without a document, or when nothing was drawn). False when nothing was
// placed.
bool run3DText(UZudPinsel& engine, DocImageState* document, QWidget* parent);

void registerPictureToolCommands(CZudMainFrame& frame);
