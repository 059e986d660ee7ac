/*
 * Reads, holds and writes OLE property sets. A set writes its header and a table of section
 * offsets, each section a table of property offsets, and each property its type, value and
 * padding; reading follows the same offsets back. Values are held in stream form, so valueSize
 * serves both for measuring a caller's value and for bounding one in a stream. Writers reserve
 * their table, write the contents, then go back to fill in the offsets, so they depend on a stream
 * that can seek.
 */
#include "app/summary/property_set.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// How a value of one type is laid out.
enum class ValueForm { refused, fixed, counted, wide, blob };

// fixedSize counts only for the fixed form; the other forms carry their length in the value.
struct TypeLayout {
    ValueForm form;
    uint32_t fixedSize;
};

TypeLayout propertyTypeLayout(uint32_t type) {
    switch (type) {
        case kVtEmpty:
            return {ValueForm::fixed, 0};
        case kVtI2:
        case kVtBool:
            return {ValueForm::fixed, 2};
        case kVtI4:
        case kVtR4:
            return {ValueForm::fixed, 4};
        case kVtR8:
        case kVtCy:
        case kVtDate:
        case kVtI8:
        case kVtFiletime:
            return {ValueForm::fixed, 8};
        case kVtClsid:
            return {ValueForm::fixed, 16};
        case kVtBstr:
        case kVtLpstr:
        case kVtStream:
        case kVtStorage:
        case kVtStreamedObject:
        case kVtStoredObject:
        case kVtCf:
        case 73:
        case 74:
            return {ValueForm::counted, 0};
        case kVtLpwstr:
            return {ValueForm::wide, 0};
        case kVtBlob:
        case kVtBlobObject:
        case 75:
            return {ValueForm::blob, 0};
        default:
            return {ValueForm::refused, 0};
    }
}

// The low 12 bits hold the base type, so 0x101E is a vector of kVtLpstr (30). Any other high bit
// makes the type neither plain nor vector, and isKnownPropertyType refuses it.
bool isVectorType(uint32_t type) {
    return (type & ~0xFFFu) == kVtVector;
}

// Whether a type, plain or vector, has a value form. A vector of empties has none: its count
// could not be bounded by its bytes.
bool isKnownPropertyType(uint32_t type) {
    if (isVectorType(type)) {
        uint32_t base = type & 0xFFFu;
        return base != kVtEmpty && propertyTypeLayout(base).form != ValueForm::refused;
    }
    return (type & ~0xFFFu) == 0 && propertyTypeLayout(type).form != ValueForm::refused;
}

// Reads a 32-bit value at an offset of the value being measured; false beyond its bytes.
using PeekU32 = std::function<bool(uint64_t offset, uint32_t& value)>;

// Size of one element of a plain type starting at offset.
std::optional<uint64_t> elementSize(uint32_t type, uint64_t offset, const PeekU32& peek) {
    TypeLayout layout = propertyTypeLayout(type);
    uint32_t count = 0;
    switch (layout.form) {
        case ValueForm::refused:
            return std::nullopt;
        case ValueForm::fixed:
            return layout.fixedSize;
        case ValueForm::counted:
        case ValueForm::blob:
            if (!peek(offset, count)) return std::nullopt;
            // The count does not include its own 4 bytes. The sum is made in 64 bits so that a
            // count near the 32-bit limit cannot wrap to a small size.
            return 4 + static_cast<uint64_t>(count);
        case ValueForm::wide:
            if (!peek(offset, count)) return std::nullopt;
            // Wide text counts 2-byte units: a count of 3 takes 4 + 6 = 10 bytes.
            return 4 + 2 * static_cast<uint64_t>(count);
    }
    return std::nullopt;
}

// Size of a whole value (a vector: its count and every element); nullopt when it runs past
// limit bytes or the type is refused.
std::optional<uint64_t> valueSize(uint32_t type, const PeekU32& peek, uint64_t limit) {
    if (!isKnownPropertyType(type)) return std::nullopt;
    if (!isVectorType(type)) {
        std::optional<uint64_t> size = elementSize(type, 0, peek);
        if (!size || *size > limit) return std::nullopt;
        return size;
    }
    uint32_t elements = 0;
    if (!peek(0, elements)) return std::nullopt;
    uint64_t offset = 4;
    // Elements are measured back to back after the 4-byte count: three kVtI2 values take 4 + 6 =
    // 10 bytes. Since empties are refused, an element takes at least 2 bytes, and the limit check
    // ends the loop early however large the stored count is.
    for (uint32_t i = 0; i < elements; ++i) {
        std::optional<uint64_t> size = elementSize(type & 0xFFFu, offset, peek);
        if (!size) return std::nullopt;
        offset += *size;
        if (offset > limit) return std::nullopt;
    }
    return offset;
}

uint32_t loadPropertyU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void appendPropertyU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Longest name a dictionary entry holds, so that its length with the NUL fits in a byte.
constexpr size_t kMaxPropertyNameBytes = 254;

// Packs the kernel release with the major number in the lowest byte, the minor above it and 2 in
// the upper half: release "6.8.0" gives 0x00020806. If uname fails, both numbers stay 0.
uint32_t runningSystemVersion() {
    utsname names{};
    unsigned major = 0, minor = 0;
    if (uname(&names) == 0) {
        char* end = nullptr;
        major = static_cast<unsigned>(std::strtoul(names.release, &end, 10));
        if (end && *end == '.') minor = static_cast<unsigned>(std::strtoul(end + 1, nullptr, 10));
    }
    return (2u << 16) | ((minor & 0xFFu) << 8) | (major & 0xFFu);
}

}  // namespace

// ---- CProperty ----

CProperty::CProperty(uint32_t id, const void* value, uint32_t type) : id_(id), type_(type) {
    setValue(value);
}

void CProperty::assign(uint32_t id, const void* value, uint32_t type) {
    id_ = id;
    type_ = type;
    setValue(value);
}

// The old block is cleared before the source is read, so value must not point into this property's
// own block, as a pointer from value() does.
bool CProperty::setValue(const void* value) {
    block_.clear();
    if (!value || type_ == kVtEmpty) return true;
    if (!isKnownPropertyType(type_)) return false;
    const auto* source = static_cast<const uint8_t*>(value);
    if (!isVectorType(type_)) {
        switch (type_) {
            case kVtBstr:
            case kVtLpstr:
            case kVtStream:
            case kVtStorage:
            case kVtStreamedObject:
            case kVtStoredObject: {
                // A NUL-terminated 8-bit string: stored counted, its NUL included.
                size_t length = std::strlen(reinterpret_cast<const char*>(source)) + 1;
                appendPropertyU32(block_, static_cast<uint32_t>(length));
                block_.insert(block_.end(), source, source + length);
                return true;
            }
            case kVtLpwstr: {
                const auto* text = reinterpret_cast<const char16_t*>(value);
                // The count is in characters with the NUL, not bytes: "abc" gives count 4 and 8
                // bytes of text.
                size_t length = std::char_traits<char16_t>::length(text) + 1;
                appendPropertyU32(block_, static_cast<uint32_t>(length));
                const auto* bytes = reinterpret_cast<const uint8_t*>(text);
                block_.insert(block_.end(), bytes, bytes + 2 * length);
                return true;
            }
            // Blobs, kVtCf and the fixed types go on to the general copy below, as vectors do.
            // Where the form has a count, the source must already begin with it.
            default:
                break;
        }
    }
    // The source is the value form itself; it is trusted to be whole.
    PeekU32 peek = [source](uint64_t offset, uint32_t& v) {
        v = loadPropertyU32(source + offset);
        return true;
    };
    // A blob whose count is 5 measures 9 bytes, and all 9 are copied, count included.
    std::optional<uint64_t> size = valueSize(type_, peek, UINT32_MAX);
    if (!size) return false;
    block_.assign(source, source + *size);
    return true;
}

// The pointer leads into the block and holds only until the value is next set or read.
const void* CProperty::value(uint32_t* size) const {
    if (!isKnownPropertyType(type_) || isVectorType(type_)) return nullptr;
    static const uint8_t kNoBytes = 0;
    TypeLayout layout = propertyTypeLayout(type_);
    // An empty value still returns a non-null pointer, to one zero byte, so null is left to mean a
    // refused type or a vector.
    if (block_.empty()) {
        if (size) *size = 0;
        return &kNoBytes;
    }
    switch (layout.form) {
        case ValueForm::counted:
            if (size) *size = loadPropertyU32(block_.data());
            return block_.data() + 4;
        case ValueForm::wide:
            // The size is given in bytes, so the stored character count is doubled.
            if (size) *size = 2 * loadPropertyU32(block_.data());
            return block_.data() + 4;
        case ValueForm::blob:
            // The size is the count of payload bytes, while the pointer stays on the count; the
            // payload begins 4 bytes further on.
            if (size) *size = loadPropertyU32(block_.data());
            return block_.data();
        default:
            if (size) *size = static_cast<uint32_t>(block_.size());
            return block_.data();
    }
}

// The padding fills the value up to a multiple of 4 and is not part of the block: 10 bytes get 2
// more, 8 bytes get none.
bool CProperty::writeTo(PropertyStream& stream) const {
    static const uint8_t kPadding[3] = {0, 0, 0};
    return stream.writeU32(type_) && stream.write(block_.data(), block_.size()) &&
           stream.write(kPadding, (4 - block_.size() % 4) % 4);
}

bool CProperty::readFrom(PropertyStream& stream) {
    // A value that cannot be read leaves the property empty, so that it writes back well-formed.
    const auto fail = [this] {
        type_ = kVtEmpty;
        block_.clear();
        return false;
    };
    block_.clear();
    if (!stream.readU32(type_)) return fail();
    const uint64_t start = stream.position();
    PeekU32 peek = [&](uint64_t offset, uint32_t& v) { return stream.peekU32(start + offset, v); };
    // The size is measured by peeking and held to what the stream can supply before the block is
    // allocated, so a false count cannot ask for a huge buffer. Trailing padding is not consumed;
    // the section reader seeks to each property by its offset.
    std::optional<uint64_t> size = valueSize(type_, peek, stream.readable());
    if (!size) return fail();
    block_.resize(*size);
    if (!stream.read(block_.data(), *size)) return fail();
    return true;
}

// ---- CPropertySection ----

bool CPropertySection::setProperty(uint32_t id, const void* value, uint32_t type) {
    if (CProperty* existing = find(id)) {
        existing->assign(id, value, type);
        return true;
    }
    appendProperty(std::make_unique<CProperty>(id, value, type));
    return true;
}

// Returns the first match. appendProperty does not look for duplicates, so a later property with
// the same id stays hidden here but is still written.
CProperty* CPropertySection::find(uint32_t id) const {
    for (const auto& property : properties_)
        if (property->id() == id) return property.get();
    return nullptr;
}

const void* CPropertySection::propertyValue(uint32_t id, uint32_t* size) const {
    CProperty* property = find(id);
    return property ? property->value(size) : nullptr;
}

void CPropertySection::appendProperty(std::unique_ptr<CProperty> property) {
    properties_.push_back(std::move(property));
    ++count_;
}

// Clears the properties only; the dictionary names and the section name stay.
void CPropertySection::removeAll() {
    properties_.clear();
    count_ = 0;
}

// The name is cut before it is lower-cased, and the first id wins: after "Title", adding "TITLE"
// returns false and changes nothing.
bool CPropertySection::addName(uint32_t id, std::string_view name) {
    std::string key(name.substr(0, kMaxPropertyNameBytes));
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return names_.emplace(std::move(key), id).second;
}

bool CPropertySection::writeTo(PropertyStream& stream) {
    // Makes sure a property with id 0 exists to give the dictionary its table entry. This must
    // come before the count is taken; its value is never written, since writeDictionary stands in
    // for it below.
    setProperty(0, nullptr, kVtEmpty);
    size_ = 0;
    count_ = static_cast<uint32_t>(properties_.size());
    const uint64_t start = stream.position();
    // The size is not known yet, so this first write holds its place until the end.
    if (!stream.writeU32(size_) || !stream.writeU32(count_)) return false;
    uint64_t entry = stream.position();
    // Leaves room for one id and offset pair per property. Offsets count from the section's start:
    // with 2 properties the first value lies at 8 + 16 = 24.
    stream.seek(entry + 8ull * count_);
    for (const auto& property : properties_) {
        const uint64_t at = stream.position();
        bool written = property->id() == 0 ? writeDictionary(stream) : property->writeTo(stream);
        if (!written) return false;
        const uint64_t end = stream.position();
        stream.seek(entry);
        if (!stream.writeU32(property->id()) || !stream.writeU32(static_cast<uint32_t>(at - start)))
            return false;
        entry += 8;
        stream.seek(end);
    }
    const uint64_t end = stream.position();
    size_ = static_cast<uint32_t>(end - start);
    stream.seek(start);
    bool ok = stream.writeU32(size_) && stream.writeU32(count_);
    // Leaves the stream behind the section, where the set's writer places the next one.
    stream.seek(end);
    return ok;
}

bool CPropertySection::readFrom(PropertyStream& stream) {
    removeAll();
    const uint64_t start = stream.position();
    uint32_t size = 0, count = 0;
    if (!stream.readU32(size) || !stream.readU32(count)) return false;
    size_ = size;
    // Each entry takes 8 bytes, so a count the stream cannot hold is refused before the loop. The
    // 64-bit product is needed: 8 * 0x20000000 would wrap to 0 in 32 bits.
    if (8ull * count > stream.remaining()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Reading a value moves the stream elsewhere, so each entry is sought afresh from its
        // index.
        stream.seek(start + 8 + 8ull * i);
        uint32_t id = 0, offset = 0;
        if (!stream.readU32(id) || !stream.readU32(offset)) return false;
        stream.seek(start + offset);
        // A property or dictionary that cannot be read is kept with what it read, and reading
        // goes on with the next entry.
        if (id == 0) {
            readDictionary(stream);
            continue;
        }
        auto property = std::make_unique<CProperty>(id, nullptr, kVtEmpty);
        property->readFrom(stream);
        appendProperty(std::move(property));
    }
    return true;
}

// The section name goes first under id 0, hence the count of one more than the names. An entry for
// "abc" has length 4 with its NUL and takes 4 + 4 + 4 = 12 bytes. The other names follow in the
// map's order, which is unspecified.
bool CPropertySection::writeDictionary(PropertyStream& stream) const {
    auto writeEntry = [&stream](uint32_t id, std::string_view name) {
        std::string_view cut = name.substr(0, kMaxPropertyNameBytes);
        const uint8_t nul = 0;
        return stream.writeU32(id) && stream.writeU32(static_cast<uint32_t>(cut.size() + 1)) &&
               stream.write(cut.data(), cut.size()) && stream.write(&nul, 1);
    };
    if (!stream.writeU32(static_cast<uint32_t>(names_.size() + 1))) return false;
    if (!writeEntry(0, sectionName_)) return false;
    for (const auto& [name, id] : names_)
        if (!writeEntry(id, name)) return false;
    return true;
}

bool CPropertySection::readDictionary(PropertyStream& stream) {
    uint32_t count = 0;
    if (!stream.readU32(count)) return false;
    if (8ull * count > stream.remaining()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, length = 0;
        if (!stream.readU32(id) || !stream.readU32(length)) return false;
        // Checked before the string is allocated, so its size cannot exceed what the stream still
        // holds.
        if (length > stream.remaining()) return false;
        std::string name(length, '\0');
        if (!stream.read(name.data(), length)) return false;
        name.resize(std::strlen(name.c_str()));  // up to the NUL, when there is one
        // Only a first entry with id 0 is the section name, kept in its own case; the others pass
        // through addName, which lower-cases them and drops repeats.
        if (i == 0 && id == 0)
            sectionName_ = name;
        else
            addName(id, name);
    }
    return true;
}

// ---- CPropertySet ----

CPropertySet::CPropertySet() : osVersion_(runningSystemVersion()) {}

CPropertySection* CPropertySet::findSection(const Fmtid& fmtid) const {
    for (const auto& section : sections_)
        if (section->fmtid() == fmtid) return section.get();
    return nullptr;
}

// The set owns the section. The pointer stays valid while more sections are added, as the vector
// moves only the owning pointers, and ends with removeAll or readFrom.
CPropertySection* CPropertySet::sectionFor(const Fmtid& fmtid) {
    if (CPropertySection* found = findSection(fmtid)) return found;
    appendSection(std::make_unique<CPropertySection>(fmtid));
    return sections_.back().get();
}

void CPropertySet::appendSection(std::unique_ptr<CPropertySection> section) {
    sections_.push_back(std::move(section));
    ++sectionCount_;
}

void CPropertySet::removeAll() {
    sections_.clear();
    sectionCount_ = 0;
}

bool CPropertySet::writeTo(PropertyStream& stream) {
    sectionCount_ = static_cast<uint32_t>(sections_.size());
    const uint64_t start = stream.position();
    if (!stream.writeU16(byteOrder_) || !stream.writeU16(format_) || !stream.writeU32(osVersion_) ||
        !stream.write(classId_.data(), classId_.size()) || !stream.writeU32(sectionCount_))
        return false;
    if (sections_.empty()) return true;
    uint64_t entry = stream.position();
    // The header takes 2 + 2 + 4 + 16 + 4 = 28 bytes and each table entry 20, a format id and an
    // offset from the set's start. With one section, its data begins at 48.
    stream.seek(entry + 20ull * sectionCount_);
    for (const auto& section : sections_) {
        const uint64_t at = stream.position();
        if (!section->writeTo(stream)) return false;
        const uint64_t end = stream.position();
        stream.seek(entry);
        if (!stream.write(section->fmtid().data(), 16) ||
            !stream.writeU32(static_cast<uint32_t>(at - start)))
            return false;
        entry += 20;
        stream.seek(end);
    }
    return true;
}

bool CPropertySet::readFrom(PropertyStream& stream) {
    // The old sections go first, so a failed read does not bring them back; header fields read
    // before the failure keep their new values.
    removeAll();
    const uint64_t start = stream.position();
    uint32_t count = 0;
    if (!stream.readU16(byteOrder_) || !stream.readU16(format_) || !stream.readU32(osVersion_) ||
        !stream.read(classId_.data(), classId_.size()) || !stream.readU32(count))
        return false;
    if (20ull * count > stream.remaining()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        stream.seek(start + 28 + 20ull * i);
        Fmtid fmtid{};
        uint32_t offset = 0;
        if (!stream.read(fmtid.data(), fmtid.size()) || !stream.readU32(offset)) return false;
        // Sections are found by offset alone, so they may lie in the stream in another order than
        // in the table.
        stream.seek(start + offset);
        // A section that cannot be read is kept with what it read; the next one is read still.
        auto section = std::make_unique<CPropertySection>(fmtid);
        section->readFrom(stream);
        appendSection(std::move(section));
    }
    sectionCount_ = count;
    return true;
}
