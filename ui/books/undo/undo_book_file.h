#pragma once
// Snapshot files of the undo book (.VUB): a 1076-byte header of fixed text fields (magic, version,
// the file's own path, two kept strings, the display name), then a native image stream. Files come
// from a folder anyone can write to, so every read is bounded and a bad file gives no snapshot.
// The path stored in a header is never acted on: rewriting and deleting use the path where the
// folder search found the file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace JQ {
class FBitmap;
}

namespace undobook {

inline constexpr size_t kMagicSize = 32;
inline constexpr size_t kVersionSize = 4;
inline constexpr size_t kTextFieldSize = 260;
inline constexpr size_t kPathOffset = 36;
inline constexpr size_t kSecondOffset = 296;
inline constexpr size_t kThirdOffset = 556;
inline constexpr size_t kNameOffset = 816;
inline constexpr size_t kHeaderSize = 1076;
inline constexpr char kMagic[] = "SKYLANCE-UNDOBOOK";
inline constexpr char kVersion[] = "1000";
// A snapshot file larger than this is not read (the image stream would not fit a canvas anyway).
inline constexpr uint64_t kMaxFileSize = uint64_t{512} << 20;

// The header exactly as stored; the fields are CP932 text.
struct Header {
    std::array<uint8_t, kHeaderSize> bytes{};

    // A header with the magic, the version and the given fields; names longer than a field
    // are cut at a character boundary.
    static Header make(std::string_view path, std::string_view displayName);
    std::string storedPath() const { return field(kPathOffset); }
    std::string second() const { return field(kSecondOffset); }
    std::string third() const { return field(kThirdOffset); }
    std::string displayName() const { return field(kNameOffset); }
    void setDisplayName(std::string_view cp932) { setField(kNameOffset, cp932); }
    void setStoredPath(std::string_view cp932) { setField(kPathOffset, cp932); }

  private:
    std::string field(size_t offset) const;
    void setField(size_t offset, std::string_view cp932);
};

// The text of a field: up to its first NUL, or the whole field when it has none.
std::string fieldText(std::span<const uint8_t> field);
// The longest prefix of a CP932 string of at most maxBytes that does not split a double-byte
// character.
std::string_view cutAtCharacter(std::string_view cp932, size_t maxBytes);

struct Snapshot {
    Header header;
    std::unique_ptr<JQ::FBitmap> image;
};
// Null when the bytes are shorter than the header or the image stream does not read.
std::optional<Snapshot> parseSnapshot(std::span<const uint8_t> bytes);
std::optional<Snapshot> readSnapshotFile(const std::filesystem::path& file);

// The header's bytes followed by the tree's native image stream; false on any failure.
bool writeSnapshotFile(const std::filesystem::path& file, const Header& header, JQ::FBitmap& tree);
// Writes the header over the first 1076 bytes of the found file without truncating it; false
// when the file cannot be opened, is shorter than a header, or the write fails.
bool rewriteHeader(const std::filesystem::path& found, const Header& header);

// The folder of the snapshots: UndoBook beside the Env folder.
std::filesystem::path folder();
// The .VUB files directly in the folder (any letter case), sorted by name; none when missing.
std::vector<std::filesystem::path> findSnapshotFiles(const std::filesystem::path& folder);
// The first NNNN.VUB (from 0000) that does not exist yet in the folder, or empty.
std::filesystem::path firstFreeName(const std::filesystem::path& folder);

}  // namespace undobook
