#pragma once
// The icon of a document window (the document type's icon resource), drawn here: a sheet with a
// turned-down corner carrying the program's three discs of paint.

#include <QIcon>

QIcon documentIcon();
