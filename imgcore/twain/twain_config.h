#pragma once
// The profile the scanner setup keeps its choices in, in place of WIN.INI:
// $XDG_CONFIG_HOME/imgcore/win.ini (else ~/.config/...). Section "Twain" holds
// "Default Source" (the manager module's path) and the manager's "Default Device".
// Header-only: the client and the source manager module share it.
#include <sys/stat.h>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/regular_file.h"
#include "base/files/replacing_file.h"

inline std::string twainProfileDir() {
    std::string dir;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        dir = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        dir = std::string(h) + "/.config";
    } else {
        return {};
    }
    return dir + "/imgcore";
}

inline std::string twainProfilePath() {
    const std::string dir = twainProfileDir();
    return dir.empty() ? std::string() : dir + "/win.ini";
}

// The profile's lines; none when it is missing, too large or not a regular file (a pipe in its
// place must not block the scanner setup).
inline std::vector<std::string> twainProfileLines(const std::string& path) {
    constexpr uint64_t kMaxProfileBytes = 1 << 20;
    std::vector<std::string> lines;
    const auto bytes = files::readRegularFile(path, kMaxProfileBytes);
    if (!bytes) return lines;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::string twainTrim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The value of key in section (case as written), or "" when missing.
inline std::string twainProfileString(const char* section, const char* key) {
    std::string current;
    for (std::string line : twainProfileLines(twainProfilePath())) {
        line = twainTrim(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
        } else if (current == section) {
            const auto eq = line.find('=');
            if (eq != std::string::npos && twainTrim(line.substr(0, eq)) == key)
                return twainTrim(line.substr(eq + 1));
        }
    }
    return {};
}

// Sets key in section, keeping every other line; false when the file cannot be written.
inline bool twainWriteProfileString(const char* section, const char* key,
                                    const std::string& value) {
    const std::string path = twainProfilePath();
    if (path.empty()) return false;
    std::vector<std::string> lines = twainProfileLines(path);
    const std::string entry = std::string(key) + "=" + value;
    std::string current;
    int sectionEnd = -1;
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        const std::string t = twainTrim(lines[i]);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            current = t.substr(1, t.size() - 2);
            if (current == section) sectionEnd = int(i) + 1;
        } else if (current == section) {
            sectionEnd = int(i) + 1;
            const auto eq = t.find('=');
            if (eq != std::string::npos && twainTrim(t.substr(0, eq)) == key) {
                lines[i] = entry;
                done = true;
            }
        }
    }
    if (!done) {
        if (sectionEnd < 0) {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + sectionEnd, entry);
        }
    }
    const std::string dir = twainProfileDir();
    const auto slash = dir.rfind('/');
    if (slash != std::string::npos) ::mkdir(dir.substr(0, slash).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    std::string text;
    for (const auto& l : lines) text += l + '\n';
    // The choices of the last good write stay until the new file is whole.
    return files::replaceFileContents(path, text);
}
