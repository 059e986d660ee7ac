#pragma once
// Profile (INI) files as the parameter preset files use them: "[Section]" lines and
// "key=value" lines. Sections and keys are found without regard to ASCII case, the first
// match wins, blanks around names and values are trimmed, CR, LF and CRLF end lines and CRLF
// is written. Texts are bytes (CP932 as stored).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ProfileFile {
  public:
    // Files beyond these are refused: presets are small, and a damaged file must not make
    // the reader hold or scan arbitrary amounts.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    static constexpr size_t kMaxLineBytes = size_t{64} << 10;

    // Reads the file (replacing what is held); false when it cannot be read or is refused.
    bool load(const std::string& path);
    // Reads the file's bytes; false when refused.
    bool parse(std::string_view bytes);
    // Writes every section in order, CRLF lines; false when the file cannot be written.
    bool save(const std::string& path) const;
    std::string bytes() const;

    // The key's value, or def when the section or key is missing; at most capacity - 1 bytes.
    std::string getString(std::string_view section, std::string_view key, std::string_view def,
                          size_t capacity) const;
    // The key's value as a whole number (leading blanks, a sign, digits; saturating), or def
    // when the key is missing.
    int32_t getInt(std::string_view section, std::string_view key, int32_t def) const;
    bool has(std::string_view section, std::string_view key) const;
    // Replaces the key's value, or appends the key (and its section) at the end. A value is
    // written up to its first line break.
    void setString(std::string_view section, std::string_view key, std::string_view value);

  private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        // Lower-case key -> index of its first entry: a lookup costs the same in any file.
        std::unordered_map<std::string, size_t> firstEntry;
    };
    const Section* findSection(std::string_view section) const;
    const Entry* find(std::string_view section, std::string_view key) const;
    Section& appendSection(std::string_view name);
    static void appendEntry(Section& section, std::string_view key, std::string_view value);
    std::vector<Section> sections_;
    // Lower-case section name -> index of the first section of that name.
    std::unordered_map<std::string, size_t> firstSection_;
};

// Whether two names are equal without regard to ASCII case.
bool profileNamesEqual(std::string_view a, std::string_view b);
// The text with ASCII letters in capitals (other bytes, CP932 among them, unchanged).
std::string asciiCapitals(std::string_view text);
// atol's reading of a text (leading blanks, a sign, digits), saturating to int32.
int32_t profileAtol(std::string_view text);
