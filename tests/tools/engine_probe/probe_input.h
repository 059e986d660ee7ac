#pragma once
// Reading the probe's arguments and its stdin lines of numbers.

#include <cstdint>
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
// The whole file; false when it cannot be read or passes 2 GB (the memory archives count in
// int32).
bool readWholeFile(const char* path, std::vector<uint8_t>& out);

}  // namespace engine_probe
