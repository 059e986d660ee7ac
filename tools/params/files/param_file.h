#pragma once
// Named sets of dialog parameters kept in profile files under Env/ (gradation palettes .YGR,
// fractals .YFR, lighting .YLT, ...): a description, two flags and a list of sets of typed
// values. The owning dialog decides what the values mean and checks the description.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/params/files/profile_file.h"

// One value of a set.
class CBaseParam {
  public:
    enum Type : int32_t { kLong = 0, kDouble = 1, kString = 2 };
    virtual ~CBaseParam() = default;
    virtual int32_t type() const = 0;
    // 1 when the key was found and read; 0 (the value cleared) when it is missing.
    virtual int32_t read(const ProfileFile& file, const std::string& section,
                         const std::string& key) = 0;
    virtual int32_t write(ProfileFile& file, const std::string& section,
                          const std::string& key) const = 0;
    // Equal type and value.
    virtual bool equals(const CBaseParam& other) const = 0;
    virtual std::unique_ptr<CBaseParam> clone() const = 0;
};

class CLongParam : public CBaseParam {
  public:
    int32_t value = 0;
    explicit CLongParam(int32_t v = 0) : value(v) {}
    int32_t type() const override { return kLong; }
    int32_t read(const ProfileFile& file, const std::string& section,
                 const std::string& key) override;
    int32_t write(ProfileFile& file, const std::string& section,
                  const std::string& key) const override;
    bool equals(const CBaseParam& other) const override;
    std::unique_ptr<CBaseParam> clone() const override;
};

class CDoubleParam : public CBaseParam {
  public:
    double value = 0;
    explicit CDoubleParam(double v = 0) : value(v) {}
    int32_t type() const override { return kDouble; }
    // The C form of a real whatever the process locale; a non-finite result reads 0.
    int32_t read(const ProfileFile& file, const std::string& section,
                 const std::string& key) override;
    // "%.15g".
    int32_t write(ProfileFile& file, const std::string& section,
                  const std::string& key) const override;
    bool equals(const CBaseParam& other) const override;
    std::unique_ptr<CBaseParam> clone() const override;
};

class CStringParam : public CBaseParam {
  public:
    std::string value;  // CP932 bytes
    explicit CStringParam(std::string v = {}) : value(std::move(v)) {}
    int32_t type() const override { return kString; }
    int32_t read(const ProfileFile& file, const std::string& section,
                 const std::string& key) override;
    int32_t write(ProfileFile& file, const std::string& section,
                  const std::string& key) const override;
    bool equals(const CBaseParam& other) const override;
    std::unique_ptr<CBaseParam> clone() const override;
};

// A set of values; it owns them.
class CParamSet {
  public:
    CParamSet() = default;
    CParamSet(const CParamSet& other);
    CParamSet& operator=(const CParamSet& other);
    CParamSet(CParamSet&&) noexcept = default;
    CParamSet& operator=(CParamSet&&) noexcept = default;

    // Appends the value; returns its index.
    int32_t add(std::unique_ptr<CBaseParam> value);
    int32_t count() const { return static_cast<int32_t>(values_.size()); }
    CBaseParam* at(int32_t i) const;
    const CLongParam* longAt(int32_t i) const;
    const CDoubleParam* doubleAt(int32_t i) const;
    const CStringParam* stringAt(int32_t i) const;

  private:
    std::vector<std::unique_ptr<CBaseParam>> values_;
};

// The sets of one file.
class CParamPackage {
  public:
    CParamSet& addSet();
    void clear() { sets_.clear(); }
    int32_t count() const { return static_cast<int32_t>(sets_.size()); }
    CParamSet& at(int32_t i) { return sets_.at(static_cast<size_t>(i)); }
    const CParamSet& at(int32_t i) const { return sets_.at(static_cast<size_t>(i)); }

  private:
    std::vector<CParamSet> sets_;
};

// Expected values and, for each, the index of the value of a file's set it is compared with.
struct CParamCheck {
    CParamSet expected;
    std::vector<int32_t> indexes;
};

// The contents of one file.
struct ParamFileData {
    int32_t setCount = 0;
    std::string description;
    int32_t system = 0;
    int32_t hidden = 0;
    CParamPackage sets;

    // 1 when the whole file was read, else 0 (the sets read so far stay).
    int32_t read(const std::string& path);
    // The same from a parsed file.
    int32_t read(const ProfileFile& file);
    // 1 when written; 0 (the old file as it was) when the path is a folder or the file cannot be
    // written whole.
    int32_t write(const std::string& path) const;
    void writeTo(ProfileFile& file) const;
    // Whether a set of the file holds every expected value of the check at its index.
    bool matches(const CParamCheck& check) const;
};
