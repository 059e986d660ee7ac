#pragma once
// OLE property sets: a set of sections named by a 16-byte format id, each holding typed
// properties keyed by a 32-bit id and a dictionary of names. Stream form: byte order 0xFFFE,
// little-endian throughout. Values are kept exactly in their stream form (without the type and
// the padding).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/summary/property_stream.h"

using Fmtid = std::array<uint8_t, 16>;

// Variant type numbers the model knows; a vector of a type adds kVtVector.
enum PropertyType : uint32_t {
    kVtEmpty = 0,
    kVtI2 = 2,
    kVtI4 = 3,
    kVtR4 = 4,
    kVtR8 = 5,
    kVtCy = 6,
    kVtDate = 7,
    kVtBstr = 8,
    kVtBool = 11,
    kVtI8 = 20,
    kVtLpstr = 30,
    kVtLpwstr = 31,
    kVtFiletime = 64,
    kVtBlob = 65,
    kVtStream = 66,
    kVtStorage = 67,
    kVtStreamedObject = 68,
    kVtStoredObject = 69,
    kVtBlobObject = 70,
    kVtCf = 71,
    kVtClsid = 72,
    kVtVector = 0x1000,
};

class CProperty {
  public:
    // Stores id and type, then the value as setValue does.
    CProperty(uint32_t id, const void* value, uint32_t type);
    void assign(uint32_t id, const void* value, uint32_t type);
    // The value from its source form (see property_set.cpp); a null value or type 0 leaves no
    // value. False for a refused type.
    bool setValue(const void* value);
    // The value's bytes as a caller uses them (counted texts without their count, blobs with
    // it); null for a refused type or a vector. size may be null.
    const void* value(uint32_t* size) const;
    bool writeTo(PropertyStream& stream) const;
    // False when the value cannot be read; the property is then left empty (type 0).
    bool readFrom(PropertyStream& stream);

    uint32_t id() const { return id_; }
    uint32_t type() const { return type_; }
    // The value block in stream form.
    const std::vector<uint8_t>& block() const { return block_; }

  private:
    uint32_t id_;
    uint32_t type_;
    std::vector<uint8_t> block_;
};

class CPropertySection {
  public:
    CPropertySection() : fmtid_{} {}
    explicit CPropertySection(const Fmtid& fmtid) : fmtid_(fmtid) {}

    const Fmtid& fmtid() const { return fmtid_; }
    void setFmtid(const Fmtid& fmtid) { fmtid_ = fmtid; }
    // Re-assigns an existing id in place or appends a new property; true whenever the property
    // exists afterwards.
    bool setProperty(uint32_t id, const void* value, uint32_t type);
    CProperty* find(uint32_t id) const;
    const void* propertyValue(uint32_t id, uint32_t* size) const;
    void appendProperty(std::unique_ptr<CProperty> property);
    void removeAll();
    // Names are keyed lower-case; false when the name is there already.
    bool addName(uint32_t id, std::string_view name);

    bool writeTo(PropertyStream& stream);
    bool readFrom(PropertyStream& stream);
    bool writeDictionary(PropertyStream& stream) const;
    bool readDictionary(PropertyStream& stream);

    const std::vector<std::unique_ptr<CProperty>>& properties() const { return properties_; }
    const std::unordered_map<std::string, uint32_t>& names() const { return names_; }
    const std::string& sectionName() const { return sectionName_; }
    void setSectionName(std::string name) { sectionName_ = std::move(name); }
    uint32_t size() const { return size_; }
    uint32_t count() const { return count_; }

  private:
    Fmtid fmtid_;
    uint32_t size_ = 0;
    uint32_t count_ = 0;
    std::vector<std::unique_ptr<CProperty>> properties_;
    std::unordered_map<std::string, uint32_t> names_;
    std::string sectionName_;
};

class CPropertySet {
  public:
    CPropertySet();

    void setFormat(uint16_t format) { format_ = format; }
    void setSystemVersion(uint32_t version) { osVersion_ = version; }
    void setClassId(const Fmtid& classId) { classId_ = classId; }
    CPropertySection* findSection(const Fmtid& fmtid) const;
    // The section found, or a new one appended.
    CPropertySection* sectionFor(const Fmtid& fmtid);
    void appendSection(std::unique_ptr<CPropertySection> section);
    void removeAll();

    bool writeTo(PropertyStream& stream);
    // Replaces header and sections. False for a short header or an entry table beyond the
    // stream; a section, property or dictionary that cannot be read is kept with what it read
    // (a property without a value) and reading goes on.
    bool readFrom(PropertyStream& stream);

    const std::vector<std::unique_ptr<CPropertySection>>& sections() const { return sections_; }
    uint16_t byteOrder() const { return byteOrder_; }
    uint16_t format() const { return format_; }
    uint32_t systemVersion() const { return osVersion_; }

  private:
    uint16_t byteOrder_ = 0xFFFE;
    uint16_t format_ = 0;
    uint32_t osVersion_;
    Fmtid classId_{};
    uint32_t sectionCount_ = 0;
    std::vector<std::unique_ptr<CPropertySection>> sections_;
};
