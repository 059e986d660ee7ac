#pragma once
// How a check from outside finds a control: its object name is its control or command id in
// decimal ("1809") and its accessible name the text it shows. Every window that gives its
// controls ids names them through these calls, so the rule holds in one place.

#include <QString>
#include <cstdint>

class QAction;
class QObject;
class QWidget;

namespace platform {

// Names the control by its id (ids of 0 or less, the static items, stay unnamed) and gives it
// the text as accessible name; an empty text leaves the accessible name alone.
void setControlId(QWidget& control, int id, const QString& text);
// The same with the text the widget shows itself (a button's, a label's, a group's title).
void setControlId(QWidget& control, int id);
// A command action: named by its command id; its accessible name (the dynamic property
// "accessibleName", read like a widget's) follows its text as the text changes.
void setControlId(QAction& action, uint32_t id);
// The id in the object's name; 0 when the name is not a decimal id.
int controlIdOf(const QObject& object);
// The text as shown: the part before a tab (the accelerator column), without '&' mnemonic marks
// ("&&" stands for one '&').
QString shownTextOf(const QString& text);

}  // namespace platform
