#pragma once
// The small images of the recorder book's row controls and step rows, drawn here, and the
// accessible names of the controls.

#include <QIcon>
#include <QString>

QIcon macroControlImage(int imageId);
QString macroControlText(int controlId);
