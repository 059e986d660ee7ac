#pragma once
// The main frame's "ﾌﾗｸﾀﾙ(&F)..." (33704): the fractal dialog over the document with the two
// drawing colours; after "完了" its final picture becomes a float of the document.

class DocImageState;
class QWidget;
class UZudPinsel;

// False when the dialog was cancelled or nothing was placed.
bool runFractalDialog(UZudPinsel& engine, DocImageState* document, QWidget* parent);
