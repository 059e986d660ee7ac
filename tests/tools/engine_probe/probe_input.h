#pragma once
// Reading the probe's arguments and its stdin lines of numbers.

#include <string>
#include <vector>

namespace engine_probe {

// A whole decimal integer in [lo, hi].
bool parseInt(const std::string& text, long lo, long hi, long& out);
// A whole decimal number.
bool parseDouble(const std::string& text, double& out);
// The whitespace-separated words of the next non-blank stdin line; false at the end of input.
bool nextLine(std::vector<std::string>& words, int& lineNumber);
// The value of option "name=value" in arg, or null when arg is not that option.
const char* optionValue(const char* arg, const char* name);

}  // namespace engine_probe
