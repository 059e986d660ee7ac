#include "tools/params/files/profile_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

bool profileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view profileTrim(std::string_view s) {
    while (!s.empty() && profileBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && profileBlank(s.back())) s.remove_suffix(1);
    return s;
}

char profileLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A value is stored up to its first line break: one key, one line.
std::string_view profileOneLine(std::string_view value) {
    const size_t cut = value.find_first_of("\r\n");
    return cut == std::string_view::npos ? value : value.substr(0, cut);
}

}  // namespace

bool profileNamesEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return profileLower(x) == profileLower(y);
           });
}

std::string asciiCapitals(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int32_t profileAtol(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool ProfileFile::load(const std::string& path) {
    sections_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.size() > kMaxFileBytes) return false;
    }
    if (in.bad()) return false;
    return parse(bytes);
}

bool ProfileFile::parse(std::string_view bytes) {
    sections_.clear();
    if (bytes.size() > kMaxFileBytes) return false;
    Section* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        // CR, LF and CRLF all end a line, so no value holds a line break.
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        if (end - start > kMaxLineBytes) {
            sections_.clear();
            return false;
        }
        const std::string_view line = profileTrim(bytes.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            const std::string_view name = profileTrim(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            sections_.push_back(Section{std::string(name), {}});
            current = &sections_.back();
            continue;
        }
        const size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        current->entries.push_back(Entry{std::string(profileTrim(line.substr(0, eq))),
                                         std::string(profileTrim(line.substr(eq + 1)))});
    }
    return true;
}

std::string ProfileFile::bytes() const {
    std::string out;
    for (const Section& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const Entry& e : s.entries) out += e.key + "=" + e.value + "\r\n";
    }
    return out;
}

bool ProfileFile::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string text = bytes();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

const ProfileFile::Entry* ProfileFile::find(std::string_view section, std::string_view key) const {
    // Only the first section of a name counts, as only its first key does.
    for (const Section& s : sections_) {
        if (!profileNamesEqual(s.name, profileTrim(section))) continue;
        for (const Entry& e : s.entries)
            if (profileNamesEqual(e.key, profileTrim(key))) return &e;
        return nullptr;
    }
    return nullptr;
}

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view def, size_t capacity) const {
    const Entry* e = find(section, key);
    const std::string_view value = e ? std::string_view(e->value) : def;
    if (capacity == 0) return {};
    return std::string(value.substr(0, capacity - 1));
}

int32_t ProfileFile::getInt(std::string_view section, std::string_view key, int32_t def) const {
    const Entry* e = find(section, key);
    return e ? profileAtol(e->value) : def;
}

bool ProfileFile::has(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

void ProfileFile::setString(std::string_view section, std::string_view key,
                            std::string_view value) {
    const std::string stored(profileTrim(profileOneLine(value)));
    Section* target = nullptr;
    for (Section& s : sections_)
        if (profileNamesEqual(s.name, profileTrim(section))) {
            target = &s;
            break;
        }
    if (!target) {
        sections_.push_back(Section{std::string(profileTrim(section)), {}});
        target = &sections_.back();
    }
    for (Entry& e : target->entries)
        if (profileNamesEqual(e.key, profileTrim(key))) {
            e.value = stored;
            return;
        }
    target->entries.push_back(Entry{std::string(profileTrim(key)), stored});
}
