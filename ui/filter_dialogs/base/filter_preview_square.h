#pragma once
// The sunken square a filter dialog draws its preview in.

class QLabel;
class QWidget;

// Gives the dialog's item id the sunken frame with its picture at the top left; null when the
// item is not a label.
QLabel* framePreviewSquare(QWidget& dialog, int id);

// Makes the frame square in the middle of its template rectangle and returns the side.
int centerPreviewSquare(QWidget& frame);
