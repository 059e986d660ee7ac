#pragma once
// Small helpers over a dialog's controls found by id.

#include <cstdint>
#include <string_view>

class QWidget;

// Writes the value in decimal into the dialog's edit with the id (as the filter dialogs do).
void setItemInt(QWidget& dialog, int id, int32_t value);
// A decimal integer as the run time's atoi reads it: blanks, a sign, digits; anything else
// ends it, no digits give 0, and values beyond 32 bits saturate.
int32_t readItemInt(std::string_view text);
