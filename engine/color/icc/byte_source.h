#pragma once
// Bounded random-access bytes that a profile is read from: a file or a memory span.
// Every read names its absolute offset; a read that would pass the end fails and reads nothing.

#include <cstdint>
#include <cstdio>
#include <span>

namespace JQ {

class IccByteSource {
  public:
    virtual ~IccByteSource() = default;
    virtual uint64_t size() const = 0;
    // Fills out from offset; false (nothing read) when fewer bytes remain or the read fails.
    virtual bool readAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

// A file opened "rb" for the life of the object and closed by its destructor on every path.
class IccFileSource final : public IccByteSource {
  public:
    explicit IccFileSource(const char* path);
    ~IccFileSource() override;
    IccFileSource(const IccFileSource&) = delete;
    IccFileSource& operator=(const IccFileSource&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    uint64_t size() const override { return m_size; }
    bool readAt(uint64_t offset, std::span<uint8_t> out) override;

  private:
    std::FILE* m_file = nullptr;
    uint64_t m_size = 0;
};

// Bytes the caller keeps alive (fuzz input, a profile embedded in an image).
class IccMemorySource final : public IccByteSource {
  public:
    explicit IccMemorySource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    uint64_t size() const override { return m_bytes.size(); }
    bool readAt(uint64_t offset, std::span<uint8_t> out) override;

  private:
    std::span<const uint8_t> m_bytes;
};

}  // namespace JQ
