#pragma once
// The recorder book in the running program: the page loads the program's recorders, and while
// it lives the main frame's recording flag, the recordable commands, the function keys, the
// Recorder menu and the book's own steps reach it.

#include "ui/panel/book/book_box_pages.h"

class UZudEleMacro;

BookBoxPage makeRecorderBookPage(QWidget* parent);
// The book the program made, or null.
UZudEleMacro* recorderBook();
