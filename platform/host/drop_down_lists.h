#pragma once
// Every combo box of the program opens its list below the field, as the desktop's drop-down
// lists do. Qt's own style lays a closed list's entries over the field instead, which hides the
// field exactly when the list has one entry and makes the click that closes it seem lost.
// The same style lets a check box or radio button take a click anywhere in its rectangle.

class QApplication;

void installDropDownLists(QApplication& application);
// Whether the application's style opens the lists below their fields.
bool dropDownListsInstalled();
