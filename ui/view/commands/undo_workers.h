#pragma once
// Undo (57643) and Redo (57644) on the undo ring of the view's document.

class CZudView;

// A step on the ring or a pending edit action.
bool canUndoCommand(CZudView& view);
bool canRedoCommand(CZudView& view);
// A pending edit action (a float being transformed) is committed instead of undoing: answers
// not applicable then, so nothing is recorded and the next Undo undoes a step.
int undoWorker(CZudView& view);
int redoWorker(CZudView& view);
