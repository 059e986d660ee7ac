/*
 * Converts a recorder list to and from one block of bytes: header, count, then the records in list
 * order. Loading and saving only add the disk access around readRecorderBytes and
 * recorderFileBytes, so the format is decided in those two.
 */
#include "recorder/recorder_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/env/env_file_header.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "platform/files/replacing_file.h"
#include "recorder/macro_byte_io.h"

namespace {

// The fixed bytes of a recorder record.
constexpr size_t kMinRecorderRecord = 22;
// A recorder file larger than this is not read.
constexpr uintmax_t kMaxRecorderFile = 256u << 20;

}  // namespace

bool readRecorderBytes(std::span<const uint8_t> bytes, MacroList& list) {
    if (bytes.size() < kEnvFileHeaderSize) return false;
    if (!acceptsEnvFileHeader(bytes.first<kEnvFileHeaderSize>(), kRecorderTag)) return false;
    MacroByteReader in(bytes.subspan(kEnvFileHeaderSize));
    try {
        const int32_t count = in.getInt();
        // Bounds the count by what the remaining bytes could hold before anything is allocated:
        // 100 bytes left allow at most 100 / 22 = 4 records.
        if (count < 0 || size_t(count) > in.remaining() / kMinRecorderRecord) return false;
        for (int32_t i = 0; i < count; ++i) {
            // Added before it is read, so a record that breaks off stays in the list with the
            // steps it already has.
            list.push_back(std::make_unique<CMacro>());
            list.back()->read(in);
        }
    } catch (JQ::Err) {
        return false;
    }
    return true;
}

bool loadRecorderFile(const std::filesystem::path& path, MacroList& list) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxRecorderFile) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    return readRecorderBytes(bytes, list);
}

std::vector<uint8_t> recorderFileBytes(const MacroList& list) {
    const EnvFileHeader header = makeEnvFileHeader(kRecorderTag);
    MacroByteWriter out;
    out.bytes.assign(header.begin(), header.end());
    out.putInt(static_cast<int32_t>(list.size()));
    for (const auto& recorder : list) recorder->write(out);
    // The move is spelled out because a member of a local is not moved implicitly on return.
    return std::move(out.bytes);
}

bool saveRecorderFile(const std::filesystem::path& path, const MacroList& list) {
    platform::ReplacingFile file(path);
    if (!file.isOpen()) return false;
    const std::vector<uint8_t> bytes = recorderFileBytes(list);
    // A short write leaves before commit, which is the step that puts the new file in place.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.file()) != bytes.size()) return false;
    return file.commit();
}
