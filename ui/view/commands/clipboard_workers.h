#pragma once
// The clipboard commands of the Edit menu: cut, copy, paste (at the client centre, into the
// selection, into a new layer), clear and duplicate.

class CZudView;

int cutWorker(CZudView& view);
int copyWorker(CZudView& view);
int clearWorker(CZudView& view);
int duplicateWorker(CZudView& view);
// The clipboard's content centred on the document point under the client area's centre;
// intoSelection keeps it to the selection's shape.
int pasteWorker(CZudView& view, bool intoSelection);
// A new layer from the layer book and the paste into it, as one undo step.
bool canPasteIntoNewLayer(CZudView& view);
int pasteIntoNewLayerWorker(CZudView& view);
