/*
 * Typed parameter sets are moved between memory and a sectioned profile text. A header gives the
 * number of sections; each section gives a key count and a string with one type digit per key, and
 * the digit selects the class that parses that key. Writing produces the same layout from the sets
 * in memory, so the two directions must change together. After reading, matches looks for a set
 * whose chosen entries equal a list of expected values.
 */
#include "tools/params/files/param_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// A key holding exactly this text counts as missing, as the lookup's default.
constexpr const char* kProfileMissing = "PROFILE_ERROR_STRING";

// Reads the key's text within capacity; false when it is missing.
bool paramText(const ProfileFile& file, const std::string& section, const std::string& key,
               size_t capacity, std::string& out) {
    // The default text doubles as the missing mark, which lets callers tell an absent key from one
    // that holds other text.
    out = file.getString(section, key, kProfileMissing, capacity);
    return out != kProfileMissing;
}

std::string paramName(const char* stem, int32_t i) {
    char name[32];
    // The number is padded to four digits, so stem Section with index 3 gives Section0003; larger
    // numbers simply grow longer. Reading and writing both build their names here.
    std::snprintf(name, sizeof name, "%s%04d", stem, i);
    return name;
}

// atof's reading in the C form: leading blanks, a sign, the longest real prefix.
double paramAtof(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // The sign is consumed by hand because from_chars accepts no leading plus. For " -2.5mm" the
    // blank is skipped, the minus is remembered, 2.5 is parsed up to the letters and the result is
    // -2.5.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // Text without a number and values out of range both give 0, not an error.
    if (error != std::errc()) return 0;
    (void)end;
    // from_chars also accepts words such as inf and nan; they become 0 here.
    if (!std::isfinite(value)) return 0;
    return negative ? -value : value;
}

std::unique_ptr<CBaseParam> paramOfType(int32_t type) {
    switch (type) {
        case CBaseParam::kLong:
            return std::make_unique<CLongParam>();
        case CBaseParam::kDouble:
            return std::make_unique<CDoubleParam>();
        case CBaseParam::kString:
            return std::make_unique<CStringParam>();
        default:
            return nullptr;
    }
}

}  // namespace

int32_t CLongParam::read(const ProfileFile& file, const std::string& section,
                         const std::string& key) {
    std::string text;
    // Clearing first means a missing key leaves 0, not the value of an earlier read.
    value = 0;
    if (!paramText(file, section, key, 64, text)) return 0;
    value = profileAtol(text);
    return 1;
}

int32_t CLongParam::write(ProfileFile& file, const std::string& section,
                          const std::string& key) const {
    file.setString(section, key, std::to_string(value));
    return 1;
}

bool CLongParam::equals(const CBaseParam& other) const {
    const auto* o = dynamic_cast<const CLongParam*>(&other);
    // The cast makes the type part of the comparison: a long 1 does not equal a double 1.
    return o && o->value == value;
}

std::unique_ptr<CBaseParam> CLongParam::clone() const {
    return std::make_unique<CLongParam>(value);
}

int32_t CDoubleParam::read(const ProfileFile& file, const std::string& section,
                           const std::string& key) {
    std::string text;
    value = 0;
    if (!paramText(file, section, key, 100, text)) return 0;
    value = paramAtof(text);
    return 1;
}

int32_t CDoubleParam::write(ProfileFile& file, const std::string& section,
                            const std::string& key) const {
    // Fifteen significant digits in the C form, whatever the process locale.
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    // to_chars writes no terminating zero, so the length has to come from the returned end
    // pointer.
    file.setString(section, key, std::string_view(text, static_cast<size_t>(result.ptr - text)));
    return 1;
}

bool CDoubleParam::equals(const CBaseParam& other) const {
    const auto* o = dynamic_cast<const CDoubleParam*>(&other);
    // The comparison is exact, while writing keeps fifteen digits: 0.30000000000000004 is written
    // as 0.3 and no longer equals the original once read back.
    return o && o->value == value;
}

std::unique_ptr<CBaseParam> CDoubleParam::clone() const {
    return std::make_unique<CDoubleParam>(value);
}

int32_t CStringParam::read(const ProfileFile& file, const std::string& section,
                           const std::string& key) {
    if (!paramText(file, section, key, 1024, value)) {
        // The lookup has put the missing mark into value itself, so it must be cleared.
        value.clear();
        return 0;
    }
    return 1;
}

int32_t CStringParam::write(ProfileFile& file, const std::string& section,
                            const std::string& key) const {
    file.setString(section, key, value);
    return 1;
}

bool CStringParam::equals(const CBaseParam& other) const {
    const auto* o = dynamic_cast<const CStringParam*>(&other);
    return o && o->value == value;
}

std::unique_ptr<CBaseParam> CStringParam::clone() const {
    return std::make_unique<CStringParam>(value);
}

CParamSet::CParamSet(const CParamSet& other) {
    // Values are held by unique pointers, so each is cloned and the copy shares nothing with the
    // source.
    for (const auto& v : other.values_) values_.push_back(v->clone());
}

CParamSet& CParamSet::operator=(const CParamSet& other) {
    if (this != &other) {
        // Cloning into a temporary first leaves this set unchanged if a clone throws.
        CParamSet copy(other);
        values_ = std::move(copy.values_);
    }
    return *this;
}

// Returns the new entry's index, 0 for the first. The pointer must not be null, since copying and
// writing call through the entries unchecked.
int32_t CParamSet::add(std::unique_ptr<CBaseParam> value) {
    values_.push_back(std::move(value));
    return count() - 1;
}

CBaseParam* CParamSet::at(int32_t i) const {
    // An index out of range gives null, and the typed getters pass that through their casts; they
    // therefore return null for a bad index and for a wrong type alike.
    return i >= 0 && i < count() ? values_[static_cast<size_t>(i)].get() : nullptr;
}

const CLongParam* CParamSet::longAt(int32_t i) const {
    return dynamic_cast<const CLongParam*>(at(i));
}

const CDoubleParam* CParamSet::doubleAt(int32_t i) const {
    return dynamic_cast<const CDoubleParam*>(at(i));
}

const CStringParam* CParamSet::stringAt(int32_t i) const {
    return dynamic_cast<const CStringParam*>(at(i));
}

CParamSet& CParamPackage::addSet() {
    sets_.emplace_back();
    return sets_.back();
}

int32_t ParamFileData::read(const std::string& path) {
    std::error_code error;
    // The error-code overloads report file system errors without throwing. A missing path, a
    // directory or a failed load returns 0 before any field is changed.
    if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error))
        return 0;
    ProfileFile file;
    if (!file.load(path)) return 0;
    return read(file);
}

int32_t ParamFileData::read(const ProfileFile& file) {
    // Fields are overwritten as they are read, so a return of 0 can leave new header values and a
    // partly filled list of sets. Without SecNum the count is 0 and the read succeeds with no
    // sets.
    setCount = file.getInt("Header", "SecNum", 0);
    system = file.has("Header", "System") ? 1 : 0;
    hidden = file.has("Header", "NoDisp") ? 1 : 0;
    description = file.getString("Header", "Description", "", 1024);
    sets.clear();
    for (int32_t i = 0; i < setCount; ++i) {
        CParamSet& set = sets.addSet();
        const std::string section = paramName("Section", i);
        // The default of -1 separates a missing KeyNum, which refuses the file, from a stated 0,
        // which passes this test.
        const int32_t keyNum = file.getInt(section, "KeyNum", -1);
        if (keyNum < 0) return 0;
        const std::string types =
            file.getString(section, "Check", kProfileMissing, static_cast<size_t>(keyNum) + 1);
        // The type string must hold exactly one character for each key; the loop below indexes it
        // by key number.
        if (types.size() != static_cast<size_t>(keyNum)) return 0;
        for (int32_t j = 0; j < keyNum; ++j) {
            const char c = types[static_cast<size_t>(j)];
            // A character that is not a digit is looked up as type 0.
            std::unique_ptr<CBaseParam> value = paramOfType(c >= '0' && c <= '9' ? c - '0' : 0);
            if (!value) return 0;
            const int32_t found = value->read(file, section, paramName("Key", j));
            // The value joins the set before its result is tested, so a key that was not found
            // still leaves a default entry behind.
            set.add(std::move(value));
            if (!found) return 0;
        }
    }
    return 1;
}

void ParamFileData::writeTo(ProfileFile& file) const {
    file.setString("Header", "Description", description);
    // The flags are written only when set because reading tests for the key's presence, not its
    // text.
    if (system) file.setString("Header", "System", "");
    if (hidden) file.setString("Header", "NoDisp", "");
    // The count comes from the sets actually held, not from setCount, which keeps the number last
    // read from a header.
    file.setString("Header", "SecNum", std::to_string(sets.count()));
    for (int32_t i = 0; i < sets.count(); ++i) {
        const CParamSet& set = sets.at(i);
        const std::string section = paramName("Section", i);
        file.setString(section, "KeyNum", std::to_string(set.count()));
        // Each type takes one character, offset from '0', so type codes must stay within 0 to 9
        // for the reader to recover them.
        std::string types;
        for (int32_t j = 0; j < set.count(); ++j)
            types += static_cast<char>('0' + set.at(j)->type());
        file.setString(section, "Check", types);
        for (int32_t j = 0; j < set.count(); ++j)
            set.at(j)->write(file, section, paramName("Key", j));
    }
}

int32_t ParamFileData::write(const std::string& path) const {
    ProfileFile file;
    writeTo(file);
    // The whole file is made anew beside the old one and put in its place only when written and
    // on the disk, so a failure (a full disk among them) keeps the previous file as it was.
    return file.save(path) ? 1 : 0;
}

bool ParamFileData::matches(const CParamCheck& check) const {
    // An empty list of expected values matches even when there are no sets.
    if (check.expected.count() == 0) return true;
    for (int32_t i = 0; i < sets.count(); ++i) {
        const CParamSet& set = sets.at(i);
        bool all = true;
        for (int32_t j = 0; j < check.expected.count() && all; ++j) {
            // Expected value j is compared with the set's entry at indexes[j]. With two expected
            // values and indexes {3}, the second gets -1, at returns null and no set can match.
            const int32_t index = static_cast<size_t>(j) < check.indexes.size()
                                      ? check.indexes[static_cast<size_t>(j)]
                                      : -1;
            const CBaseParam* value = set.at(index);
            all = value && value->equals(*check.expected.at(j));
        }
        // One set has to satisfy the whole list; matches spread over several sets do not count.
        if (all) return true;
    }
    return false;
}
