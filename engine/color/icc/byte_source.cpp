/*
 * Serves bounded reads from a stdio file or a memory span; the file's size is measured once on
 * opening, and each read is checked against it and seeks for itself.
 */
#include "engine/color/icc/byte_source.h"

#include <cstring>

#include "base/files/regular_file.h"

namespace JQ {

IccFileSource::IccFileSource(const char* path) {
    if (path == nullptr) return;
    m_file = files::openRegularFile(path).release();
    if (m_file == nullptr) return;
    // If the end cannot be found the size stays 0, so reads of one byte or more fail.
    if (std::fseek(m_file, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_file);
        if (end > 0) m_size = static_cast<uint64_t>(end);
    }
}

IccFileSource::~IccFileSource() {
    if (m_file != nullptr) std::fclose(m_file);
}

bool IccFileSource::readAt(uint64_t offset, std::span<uint8_t> out) {
    // The offset is tested first, so the subtraction cannot wrap.
    if (m_file == nullptr || offset > m_size || out.size() > m_size - offset) return false;
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), m_file) == out.size();
}

bool IccMemorySource::readAt(uint64_t offset, std::span<uint8_t> out) {
    if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset) return false;
    if (!out.empty()) std::memcpy(out.data(), m_bytes.data() + offset, out.size());
    return true;
}

}  // namespace JQ
