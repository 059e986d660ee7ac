#pragma once
// Our own 16 x 16 pictures of the main tool bar's buttons.

#include <cstdint>

#include <QIcon>

QIcon mainToolBarIcon(uint32_t command);
