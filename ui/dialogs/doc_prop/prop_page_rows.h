#pragma once
// The rows the properties pages are made of: a label and the control with its id beside it.

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

// Adds "label  control" as the next row of the grid; the control gets its id.
void addPropRow(QGridLayout& grid, const QString& label, QWidget& control, int id);
// A static text control with its id, for the value side of a row.
QLabel* makePropStatic(QWidget& page, int id);
