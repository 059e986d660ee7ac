/*
 * Builds the fixed header, and checks a given one by comparing it with a freshly built header for
 * the same tag.
 */
#include "app/env/env_file_header.h"

#include <algorithm>
#include <cstring>

EnvFileHeader makeEnvFileHeader(const char (&tag)[4]) {
    EnvFileHeader header{};
    std::memcpy(header.data(), "Corvane", 8);
    std::memcpy(header.data() + 8, tag, 4);
    header[16] = static_cast<uint8_t>(kEnvFileVersion >> 8);
    header[17] = static_cast<uint8_t>(kEnvFileVersion & 0xFF);
    return header;
}

bool acceptsEnvFileHeader(std::span<const uint8_t, kEnvFileHeaderSize> header,
                          const char (&tag)[4]) {
    const EnvFileHeader expected = makeEnvFileHeader(tag);
    // Covers the name, the tag and the four zero bytes after it; the version is compared apart, so
    // 0x00FF passes and 0x0101 does not.
    if (!std::equal(header.begin(), header.begin() + 16, expected.begin())) return false;
    const unsigned version = header[16] * 256u + header[17];
    return version <= kEnvFileVersion;
}
