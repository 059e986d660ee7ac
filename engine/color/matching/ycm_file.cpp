// The `.ycm` file of the colour-matching tables: a 32-byte header, the format version, seven
// chunks (number, length, bytes) and an end marker, little-endian throughout.
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "base/files/replacing_file.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/matching/color_match_tables.h"

namespace JQ {

namespace {

constexpr int32_t kHeaderBytes = 32;
constexpr int32_t kFormatVersion = 6;
constexpr int32_t kEndMarker = 0xFFFF;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The tables in file order with their chunk lengths.
template <class Tables>
auto chunksOf(Tables& t) {
    return std::array{&t.rgbToCmyk,   &t.cmykToRgb,   &t.rgbRoundTrip, &t.gamutError,
                      &t.monitorGrid, &t.scannerGrid, &t.printerGrid};
}
constexpr std::array<int32_t, 7> kChunkBytes = {kRgbToCmykBytes,  kCmykToRgbBytes, kRgbGridBytes,
                                                kGamutErrorBytes, kRgbGridBytes,   kRgbGridBytes,
                                                kRgbGridBytes};

int32_t readInt32(const uint8_t* b) {
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24));
}

void putInt32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

}  // namespace

bool ColorMatchTables::read(const char* fileName) {
    if (!fileName) return false;
    sizeTables();
    // A folder (or a pipe) of the file's name would open here, but is no file to read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) return false;
    File f(std::fopen(fileName, "rb"));
    if (!f) return false;
    // The end marker is not needed: read no further than the last chunk.
    std::vector<uint8_t> bytes(kYcmFileBytes - 8);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f.get()));
    readBytes(bytes);
    return true;
}

void ColorMatchTables::readBytes(std::span<const uint8_t> bytes) {
    sizeTables();
    // The header and version are not checked: files of every writer so far share the layout.
    size_t at = kHeaderBytes + 4;
    std::array<std::span<const uint8_t>, 7> chunks;
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (bytes.size() < at + 8) throwError(errMalformed);
        const int32_t length = readInt32(bytes.data() + at + 4);  // the chunk number is not checked
        at += 8;
        if (length != kChunkBytes[i] || bytes.size() - at < static_cast<size_t>(length))
            throwError(errMalformed);
        chunks[i] = bytes.subspan(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
    }
    // Only a whole, well-formed file changes the tables.
    const auto tables = chunksOf(*this);
    for (size_t i = 0; i < chunks.size(); ++i) tables[i]->copyFrom(chunks[i].data());
}

bool ColorMatchTables::write(const char* fileName) const {
    if (!fileName) return false;
    std::vector<uint8_t> out(kHeaderBytes, 0);
    std::memcpy(out.data(), "Corvane", 8);
    std::memcpy(out.data() + 8, "ycm", 4);
    out[16] = 0x01;  // version 0x0100, high byte first
    out[17] = 0x00;
    putInt32(out, kFormatVersion);
    const auto tables = chunksOf(*this);
    for (size_t i = 0; i < tables.size(); ++i) {
        putInt32(out, static_cast<int32_t>(i + 1));
        putInt32(out, kChunkBytes[i]);
        const AlignedBuffer& table = *tables[i];
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(kChunkBytes[i]), 0);
        // A table never sized is written as zeros of its length.
        if (table.data() && table.size == kChunkBytes[i])
            std::memcpy(out.data() + at, table.data(), table.bytes());
    }
    putInt32(out, kEndMarker);
    putInt32(out, 0);
    // The tables of the last good write stay until the new file is whole and on the disk.
    return files::replaceFileContents(fileName, out);
}

}  // namespace JQ
