// A file mapped read-only into memory for as long as its owner holds it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace PCD_FILE {

class PcdMappedFile {
  public:
    PcdMappedFile() = default;
    ~PcdMappedFile() { unmap(); }
    PcdMappedFile(const PcdMappedFile&) = delete;
    PcdMappedFile& operator=(const PcdMappedFile&) = delete;

    // False (nothing mapped) when the file cannot be opened or is empty.
    bool map(const char* path);
    void unmap();
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

  private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace PCD_FILE
