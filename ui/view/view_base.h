#pragma once
// The framework view the image view derives from.
#include <QWidget>

using CZudViewBase = QWidget;
