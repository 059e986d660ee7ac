#pragma once
// The path book as the book box's path tab: the page, its recorded steps and the path records'
// take-out and put-back through the main frame's shell.

#include "ui/panel/book/book_box_pages.h"

BookBoxPage makePathBookPage(QWidget* parent);
