#pragma once
// A filter dialog's record described as data: which record field each control edits, its range,
// the edit's text limit and how a slider position maps to the field. Records are little-endian
// int32 fields led by the kind tag; real fields are IEEE singles kept in a field's bits.
//
// A block from outside (the dialog store, a recorder step) is taken only when it has the
// record's size and every field lies in the dialog's ranges (or, for a field that allows it, is
// at least a finite value); the record is untouched otherwise.

#include <cstdint>
#include <span>
#include <string_view>

enum class FilterFieldKind : uint8_t {
    Integer,  // decimal edit, optional slider
    Real,     // edit with one decimal ("%.1f"), optional slider; range in tenths
    Check,    // check box: 0 or 1
    Radio,    // radio buttons controlId + (value - minimum), one per value
    List,     // drop-down list: entry (value - minimum)
    Hidden,   // no control: only a loaded block's range check
};

// Slider position to and from a field's bits, for sliders not spaced one value per step.
struct FilterSliderMapping {
    int32_t minimum, maximum;  // the slider's range
    int32_t (*toPosition)(int32_t fieldBits);
    int32_t (*toField)(int32_t position);
};

struct FilterField {
    FilterFieldKind kind;
    int index;                                     // record field (0 is the tag)
    int32_t minimum, maximum;                      // Real: tenths of a unit
    int controlId = 0;                             // the edit or the check box
    int sliderId = 0;                              // 0: no slider
    int editLimit = 3;                             // characters the user can type
    const FilterSliderMapping* mapping = nullptr;  // null: the slider's position is the value
    bool compared = true;  // false: a change alone does not preview (a field nothing reads)
    // false: a loaded block may hold any finite value beyond the range (a blur radius the
    // engine limits itself); the controls then show it at their ends.
    bool loadsInRangeOnly = true;
};

// What a dialog's record is: its defaults (tag first) and its fields.
struct FilterRecordTable {
    std::span<const int32_t> defaults;
    std::span<const FilterField> fields;
    // Another block layout the dialog also takes (the older 8-byte blur block); null: none.
    bool (*loadOther)(std::span<int32_t> record, std::span<const uint8_t> block) = nullptr;
    // A check of the whole record beside the fields' own, for ranges that follow another field
    // (the glass values follow its type); null: none.
    bool (*fieldsInRange)(std::span<const int32_t> fields) = nullptr;

    int32_t recordBytes() const { return static_cast<int32_t>(defaults.size() * 4); }
    int32_t tag() const { return defaults.empty() ? 0 : defaults[0]; }
};

// A decimal integer from the front of the text (sign, digits; nothing readable: 0), held to the
// int32 range; what a typed edit gives before clamping.
int32_t parseFilterInteger(std::string_view text);
// A real number from the front of the text (nothing readable: 0).
double parseFilterReal(std::string_view text);

float filterFieldReal(int32_t bits);
int32_t filterRealBits(float value);

// Whether the field's bits lie in its range (reals: finite and within the tenths).
bool filterFieldInRange(const FilterField& field, int32_t bits);
// The field's bits for a typed text, clamped to its range.
int32_t filterFieldFromText(const FilterField& field, std::string_view text);
// The text an edit shows for the field's bits ("%d" or "%.1f").
std::string_view filterFieldText(const FilterField& field, int32_t bits, char (&buffer)[32]);
// The slider position for the field's bits and back.
int32_t filterSliderPosition(const FilterField& field, int32_t bits);
int32_t filterFieldFromSlider(const FilterField& field, int32_t position);
int32_t filterSliderMinimum(const FilterField& field);
int32_t filterSliderMaximum(const FilterField& field);

// The whole check of a loaded block; true and the record replaced, or false and the record
// unchanged. The tag must be the dialog's.
bool loadFilterRecord(const FilterRecordTable& sheet, std::span<int32_t> record,
                      std::span<const uint8_t> block);
// False unless the block has the record's size.
bool saveFilterRecord(const FilterRecordTable& sheet, std::span<const int32_t> record,
                      std::span<uint8_t> block);
