/*
 * Holds INI text as vectors of sections and entries in file order, with maps from lower-case names
 * to indexes for lookups. parse fills both through the append helpers, the getters go through
 * find, and bytes turns the vectors back into text. Repeated sections and keys stay in the vectors
 * and are written out again, though lookups see only the first of each. Comment lines, lines
 * without '=' and lines before the first section aren't kept, so they vanish when a loaded file is
 * saved.
 */
#include "tools/params/files/profile_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/files/regular_file.h"
#include "base/files/replacing_file.h"

namespace {

bool profileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view profileTrim(std::string_view s) {
    while (!s.empty() && profileBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && profileBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Plain ASCII arithmetic instead of tolower, so the process locale has no effect and bytes above
// 0x7F pass unchanged.
char profileLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string profileKeyOf(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = profileLower(c);
    return key;
}

// A value is stored up to its first line break: one key, one line.
std::string_view profileOneLine(std::string_view value) {
    const size_t cut = value.find_first_of("\r\n");
    return cut == std::string_view::npos ? value : value.substr(0, cut);
}

}  // namespace

// The sizes are compared first because this form of std::equal reads b for as many bytes as a has.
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

// Reading stops at the first byte that isn't a digit, so "-12px" gives -12 and a text without
// digits gives 0.
int32_t profileAtol(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps the next multiplication far inside int64, however
        // many digits follow. The extra 1 above INT32_MAX lets "-2147483648" come out exactly;
        // without the sign the final clamp gives 2147483647.
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The old contents go first, so after a failed load the object is empty and has answers false.
bool ProfileFile::load(const std::string& path) {
    sections_.clear();
    firstSection_.clear();
    const auto bytes = files::readRegularFile(path, kMaxFileBytes);
    if (!bytes) return false;
    return parse(std::string(bytes->begin(), bytes->end()));
}

bool ProfileFile::parse(std::string_view bytes) {
    sections_.clear();
    firstSection_.clear();
    if (bytes.size() > kMaxFileBytes) return false;
    Section* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        // CR, LF and CRLF all end a line, so no value holds a line break.
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        // A refusal clears what was parsed so far: callers see a whole file or an empty one.
        if (end - start > kMaxLineBytes) {
            sections_.clear();
            firstSection_.clear();
            return false;
        }
        const std::string_view line = profileTrim(bytes.substr(start, end - start));
        // After CRLF the next pass starts on the LF and finds an empty line, which is skipped.
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Without a closing bracket the rest of the line is the name, and text after the
            // bracket is ignored: "[Header" and "[Header] x" both give "Header".
            const size_t close = line.find(']');
            const std::string_view name = profileTrim(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            // Appending can move the vector's sections, so the pointer is taken afresh from each
            // new one.
            current = &appendSection(name);
            continue;
        }
        // The first '=' splits the line: "a=b=c" is key "a" with value "b=c".
        const size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        appendEntry(*current, profileTrim(line.substr(0, eq)), profileTrim(line.substr(eq + 1)));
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
    // A new file replaces the old one only when whole: a failed save keeps the last good file.
    return files::replaceFileContents(path, bytes());
}

// The map holds indexes, which stay valid when the vector grows. The returned reference lasts only
// until the next section is appended.
ProfileFile::Section& ProfileFile::appendSection(std::string_view name) {
    sections_.push_back(Section{std::string(name), {}, {}});
    // Only the first section of a name counts.
    firstSection_.try_emplace(profileKeyOf(name), sections_.size() - 1);
    return sections_.back();
}

void ProfileFile::appendEntry(Section& section, std::string_view key, std::string_view value) {
    section.entries.push_back(Entry{std::string(key), std::string(value)});
    // Only the first key of a name counts.
    section.firstEntry.try_emplace(profileKeyOf(key), section.entries.size() - 1);
}

const ProfileFile::Section* ProfileFile::findSection(std::string_view section) const {
    const auto it = firstSection_.find(profileKeyOf(profileTrim(section)));
    return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

const ProfileFile::Entry* ProfileFile::find(std::string_view section, std::string_view key) const {
    // Only the first section of a name counts, as only its first key does.
    const Section* s = findSection(section);
    if (!s) return nullptr;
    const auto it = s->firstEntry.find(profileKeyOf(profileTrim(key)));
    return it == s->firstEntry.end() ? nullptr : &s->entries[it->second];
}

// capacity counts a terminating zero as a C buffer would: 5 gives at most 4 bytes and 0 gives an
// empty text. The default is cut in the same way.
std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view def, size_t capacity) const {
    const Entry* e = find(section, key);
    const std::string_view value = e ? std::string_view(e->value) : def;
    if (capacity == 0) return {};
    return std::string(value.substr(0, capacity - 1));
}

// The default covers only a missing key; a value without digits reads as 0.
int32_t ProfileFile::getInt(std::string_view section, std::string_view key, int32_t def) const {
    const Entry* e = find(section, key);
    return e ? profileAtol(e->value) : def;
}

bool ProfileFile::has(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

void ProfileFile::setString(std::string_view section, std::string_view key,
                            std::string_view value) {
    // Cut before trimming, so that blanks in front of the line break go too: "a \nb" is stored as
    // "a".
    const std::string stored(profileTrim(profileOneLine(value)));
    const Section* found = findSection(section);
    // findSection returns a const pointer; its offset in the vector gives the same section for
    // writing.
    Section& target = found ? sections_[static_cast<size_t>(found - sections_.data())]
                            : appendSection(profileTrim(section));
    const auto it = target.firstEntry.find(profileKeyOf(profileTrim(key)));
    if (it != target.firstEntry.end()) {
        target.entries[it->second].value = stored;
        return;
    }
    appendEntry(target, profileTrim(key), stored);
}
