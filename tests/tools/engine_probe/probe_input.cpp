/*
 * Parses option text and numbers strictly, and reads stdin lines and whole files for the probe's
 * subcommands.
 */
#include "tests/tools/engine_probe/probe_input.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine_probe {

bool parseInt(const std::string& text, long lo, long hi, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno, which must be cleared first. out is written even
    // when the result is false.
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && out >= lo && out <= hi;
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

bool nextLine(std::vector<std::string>& words, int& lineNumber) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
        // Blank lines count too, so lineNumber matches the input.
        ++lineNumber;
        std::istringstream in(buffer);
        words.clear();
        for (std::string w; in >> w;) words.push_back(w);
        if (!words.empty()) return true;
    }
    return false;
}

const char* optionValue(const char* arg, const char* name) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return nullptr;
    // Points into arg; "name=" gives an empty string, not null.
    return arg + n + 1;
}

bool readWholeFile(const char* path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The size is checked only after everything is in memory.
    return !in.bad() && out.size() <= 0x7FFFFFFF;
}

}  // namespace engine_probe
