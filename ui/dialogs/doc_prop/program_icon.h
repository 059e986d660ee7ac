#pragma once
// The program's own icon (resource 129), drawn here: three overlapping discs of paint.

#include <QIcon>

QIcon programIcon();
