#pragma once
// Numbers with one decimal held as tenths in an int (a font size of 12.5 is 125).

#include <QString>
#include <cstdint>
#include <optional>

#include "ui/dialogs/ddx/data_exchange.h"

// Reads at most the first 9 characters: blanks, digits (none: 0), then at the end, a point or a
// blank followed by nothing, one blank or one digit. Anything else, a sign included, is not a
// number; nor is a value beyond the int range (nine digits would overflow 32 bits).
std::optional<int32_t> parseTenths(const QString& text);
// "%ld.%01u" of value / 10 and value % 10.
QString tenthsText(int32_t tenths);

// Writes the value into the edit, or reads it back: text that is not a number fails the
// exchange without a message of its own.
void DDX_TextTenths(CDataExchange& dx, int id, int32_t& value);
// In both directions: a value outside minimum..maximum shows the bounds' message, is replaced by
// the nearer bound, which is written back into the control with its text selected, and fails
// the exchange.
void DDV_MinMaxTenths(CDataExchange& dx, int id, int32_t& value, int32_t minimum, int32_t maximum);
// "%s と %s の間の数値でなければなりま\nせん。最も近い数値で置き換えます。" with the bounds.
QString tenthsRangeMessage(int32_t minimum, int32_t maximum);
