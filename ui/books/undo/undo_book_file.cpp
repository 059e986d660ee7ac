/*
 * Stores undo-book snapshots on disk and loads them back: a fixed-size header copied byte for
 * byte, then one image stream coded by the engine. Loading runs from readSnapshotFile, which
 * checks the size and takes in the whole file, to parseSnapshot, which splits header from stream.
 * Saving puts both parts out through one stdio handle, while rewriteHeader touches the header
 * alone. The other functions fit text into header fields and find or choose file names in a
 * folder. Failed file operations come back as return values.
 */
#include "ui/books/undo/undo_book_file.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <system_error>

#include "app/env/program_folder.h"
#include "app/native/stdio_arc.h"
#include "app/shell_seams.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/zjx/zjx_stream.h"

namespace undobook {

namespace {

// The document's own stream format: header version 2, save level 14 (CMYK layers as they are),
// read with every kind accepted.
constexpr int32_t kSnapshotStreamVersion = 2;
constexpr int32_t kSnapshotSaveLevel = 14;
constexpr int32_t kSnapshotReadMask = -1;

// The gap between the two ranges holds the single-byte half-width katakana (0xA1 to 0xDF), so 0xB1
// stands alone while 0x82 opens a pair.
bool isCp932LeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool hasSnapshotExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Only ASCII letters are folded, by hand, so the locale plays no part: ".vub" and ".Vub" both
    // become ".VUB".
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return ext == ".VUB";
}

}  // namespace

std::string fieldText(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

std::string_view cutAtCharacter(std::string_view cp932, size_t maxBytes) {
    size_t i = 0;
    while (i < cp932.size()) {
        const size_t width = isCp932LeadByte(static_cast<uint8_t>(cp932[i])) ? 2 : 1;
        // A pair is taken whole or not at all: with maxBytes 259 and 130 double-byte characters, i
        // stops at 258 because 258 + 2 passes the limit. A lead byte at the very end with no
        // second byte is dropped too.
        if (i + width > maxBytes || i + width > cp932.size()) break;
        i += width;
    }
    return cp932.substr(0, i);
}

std::string Header::field(size_t offset) const {
    return fieldText(std::span<const uint8_t>(bytes).subspan(offset, kTextFieldSize));
}

void Header::setField(size_t offset, std::string_view cp932) {
    // One byte stays for the terminator.
    const std::string_view kept = cutAtCharacter(cp932, kTextFieldSize - 1);
    // Clearing the whole field first leaves no tail of a longer earlier text and keeps its last
    // byte zero. The offset must leave 260 bytes in the array; the name field at 816 ends exactly
    // at 1076.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kTextFieldSize, uint8_t{0});
    std::copy(kept.begin(), kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

Header Header::make(std::string_view path, std::string_view displayName) {
    Header h;
    // The literal's own NUL is not counted; the rest of the magic field is zero from the array's
    // initializer.
    std::copy_n(kMagic, sizeof kMagic - 1, h.bytes.begin());
    std::copy_n(kVersion, kVersionSize, h.bytes.begin() + kMagicSize);
    h.setStoredPath(path);
    h.setDisplayName(displayName);
    return h;
}

std::optional<Snapshot> parseSnapshot(std::span<const uint8_t> bytes) {
    // The upper bound also keeps the stream length within the int32_t passed below: 512 MiB is
    // 536870912.
    if (bytes.size() < kHeaderSize || bytes.size() > kMaxFileSize) return std::nullopt;
    Snapshot s;
    std::copy_n(bytes.begin(), kHeaderSize, s.header.bytes.begin());
    const std::span<const uint8_t> stream = bytes.subspan(kHeaderSize);
    ensureEngineServices();
    try {
        JQ::MemArc arc(static_cast<const void*>(stream.data()),
                       static_cast<int32_t>(stream.size()));
        s.image = JQ::readZJX(arc, false, nullptr, nullptr, nullptr, JQ::zjxChunkSettings,
                              kSnapshotStreamVersion, kSnapshotReadMask, JQ::kMaxLayerSide);
    } catch (const JQ::Err&) {
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!s.image) return std::nullopt;
    return s;
}

std::optional<Snapshot> readSnapshotFile(const std::filesystem::path& file) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < kHeaderSize || size > kMaxFileSize) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken is refused here, not parsed with a tail of
    // zeros.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return parseSnapshot(bytes);
}

bool writeSnapshotFile(const std::filesystem::path& file, const Header& header, JQ::FBitmap& tree) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(header.bytes.data(), 1, kHeaderSize, out) == kHeaderSize;
    if (ok) {
        try {
            StdioWriteArc arc(out);
            JQ::writeZJX(tree, arc, nullptr, nullptr, 0, JQ::zjxChunkSettings,
                         kSnapshotStreamVersion, kSnapshotSaveLevel);
        } catch (const JQ::Err&) {
            ok = false;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    // fclose stands first so that the handle is closed even after a failed write. It also flushes,
    // so a full disk may show only here.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        // A partial file left behind would hold its number against firstFreeName.
        std::filesystem::remove(file, ec);
    }
    return ok;
}

bool rewriteHeader(const std::filesystem::path& found, const Header& header) {
    std::error_code ec;
    // On error file_size returns the largest value, which passes the size test, so ec is needed as
    // well.
    if (std::filesystem::file_size(found, ec) < kHeaderSize || ec) return false;
    // This mode needs an existing file, so one deleted meanwhile does not come back as a bare
    // header.
    std::FILE* f = std::fopen(found.c_str(), "r+b");
    if (!f) return false;
    const bool wrote = std::fwrite(header.bytes.data(), 1, kHeaderSize, f) == kHeaderSize;
    return std::fclose(f) == 0 && wrote;
}

std::filesystem::path folder() {
    std::filesystem::path env = envFolder();
    // A trailing separator leaves an empty file name, and this step drops it: /a/Env/ and /a/Env
    // both lead to /a/UndoBook.
    if (!env.has_filename()) env = env.parent_path();
    return env.parent_path() / "UndoBook";
}

std::vector<std::filesystem::path> findSnapshotFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && hasSnapshotExtension(it->path())) out.push_back(it->path());
    // Directory iteration has no set order.
    std::sort(out.begin(), out.end());
    return out;
}

std::filesystem::path firstFreeName(const std::filesystem::path& dir) {
    for (int n = 0; n <= 9999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.VUB", n);
        std::error_code ec;
        // Gaps are used again: with 0000 and 0002 present the answer is 0001.
        if (!std::filesystem::exists(dir / name, ec) && !ec) return dir / name;
    }
    return {};
}

}  // namespace undobook
