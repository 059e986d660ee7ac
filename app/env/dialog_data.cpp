/*
 * Holds the remembered dialogs as a flat list searched from the front, and converts that list to
 * and from one binary file. After the 32-byte header come a count and, per entry, id, x, y, a
 * length and that many block bytes. The setters change the first entry with an id or append one,
 * while reading appends without looking for duplicates, so entries already in the list win over
 * those read later. Pointers and spans from the finders last only until the list changes.
 */
#include "app/env/dialog_data.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/env/damaged_env_files.h"
#include "app/env/env_file_header.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "platform/files/replacing_file.h"

namespace {

// A DialogPos.dat larger than this is not read.
constexpr uintmax_t kMaxDialogDataFile = 64u << 20;

// at must stay at or below bytes.size(): the remaining length is an unsigned subtraction and would
// wrap to a huge number. The caller keeps this by checking the header size first and each block
// length before skipping it.
struct DialogDataReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool readInt(int32_t& v) {
        if (bytes.size() - at < 4) return false;
        v = static_cast<int32_t>(JQ::loadLE32(bytes.data() + at));
        at += 4;
        return true;
    }
};

void appendDialogInt(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    JQ::storeLE32(b, static_cast<uint32_t>(v));
    out.insert(out.end(), b, b + 4);
}

}  // namespace

const DialogDataEntry* DialogDataList::find(int32_t id) const {
    for (const DialogDataEntry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

DialogDataEntry* DialogDataList::findEntry(int32_t id) {
    return const_cast<DialogDataEntry*>(static_cast<const DialogDataList*>(this)->find(id));
}

std::span<const uint8_t> DialogDataList::findDialogData(int32_t id) const {
    const DialogDataEntry* e = find(id);
    return e ? std::span<const uint8_t>(e->data) : std::span<const uint8_t>();
}

bool DialogDataList::loadDialogData(DialogParams& dialog, int32_t id) const {
    std::span<const uint8_t> block = findDialogData(id);
    if (block.empty()) return false;
    dialog.loadParams(block);
    return true;
}

void DialogDataList::setDialogData(int32_t id, std::span<const uint8_t> block) {
    DialogDataEntry* e = findEntry(id);
    if (!e) {
        e = &entries_.emplace_back();
        e->id = id;
    }
    // The block must not be a view of this entry's own data, as assign may not read from the
    // vector it fills.
    e->data.assign(block.begin(), block.end());
}

void DialogDataList::storeDialogData(const DialogParams& dialog, int32_t id) {
    // Zeros first: bytes a refusing or partial writer leaves must never reach the file.
    std::vector<uint8_t> block(static_cast<size_t>(std::max(dialog.paramSize(), 0)), 0);
    // A refusal ends as an empty block, which also drops the one stored before.
    if (!block.empty() && !dialog.saveParams(block)) block.clear();
    setDialogData(id, block);
}

void DialogDataList::saveDialogPos(int32_t id, int32_t x, int32_t y) {
    DialogDataEntry* e = findEntry(id);
    if (!e) {
        e = &entries_.emplace_back();
        e->id = id;
    }
    e->x = x;
    e->y = y;
}

bool DialogDataList::readDialogPositions(const std::filesystem::path& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxDialogDataFile) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    return readDialogPositions(bytes);
}

bool DialogDataList::readDialogPositionsAtStart(const std::filesystem::path& path) {
    std::error_code ec;
    const bool present = std::filesystem::is_regular_file(path, ec);
    if (readDialogPositions(path)) return true;
    // Entries read before a truncation are still in the list, so it is emptied, including whatever
    // it held before the call. For an absent file the result is simply false and nothing is set
    // aside.
    if (present) {
        entries_.clear();
        setDamagedEnvFileAside(path);
    }
    return false;
}

bool DialogDataList::readDialogPositions(std::span<const uint8_t> bytes) {
    if (bytes.size() < kEnvFileHeaderSize) return false;
    if (!acceptsEnvFileHeader(bytes.first<kEnvFileHeaderSize>(), kDialogDataTag)) return false;
    DialogDataReader in{bytes, kEnvFileHeaderSize};
    int32_t count = 0;
    if (!in.readInt(count)) return false;
    // A count of -1 runs as 4294967295, and the loop then ends in a failed read once the bytes run
    // out. Nothing is reserved from the count.
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        DialogDataEntry e;
        int32_t length = 0;
        if (!in.readInt(e.id) || !in.readInt(e.x) || !in.readInt(e.y) || !in.readInt(length))
            return false;
        // Zero and negative lengths consume no bytes and leave the block empty.
        if (length > 0) {
            if (static_cast<size_t>(length) > bytes.size() - in.at) return false;
            e.data.assign(
                bytes.begin() + static_cast<ptrdiff_t>(in.at),
                bytes.begin() + static_cast<ptrdiff_t>(in.at + static_cast<size_t>(length)));
            in.at += static_cast<size_t>(length);
        }
        entries_.push_back(std::move(e));
    }
    return true;
}

// One entry with a 10-byte block makes 32 + 4 + 16 + 10 = 62 bytes.
std::vector<uint8_t> DialogDataList::fileBytes() const {
    EnvFileHeader header = makeEnvFileHeader(kDialogDataTag);
    std::vector<uint8_t> out(header.begin(), header.end());
    appendDialogInt(out, static_cast<int32_t>(entries_.size()));
    for (const DialogDataEntry& e : entries_) {
        appendDialogInt(out, e.id);
        appendDialogInt(out, e.x);
        appendDialogInt(out, e.y);
        appendDialogInt(out, static_cast<int32_t>(e.data.size()));
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

bool DialogDataList::writeDialogPositions(const std::filesystem::path& path) const {
    platform::ReplacingFile file(path);
    if (!file.isOpen()) return false;
    std::vector<uint8_t> bytes = fileBytes();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.file()) != bytes.size()) return false;
    return file.commit();
}

DialogPlacement restoreDialogPos(const DialogDataList& list, int32_t id, int32_t dialogWidth,
                                 int32_t dialogHeight, int32_t screenWidth, int32_t screenHeight) {
    const DialogDataEntry* e = list.find(id);
    if (!e || e->x == kUnsetDialogPos) return {};
    // 64-bit sums, since a stored x near the int32 limit plus the width would overflow. On a
    // 1920-wide screen a 400-wide dialog is accepted at x = 1520 (right is 1920) and centred at
    // 1521.
    const int64_t right = int64_t(e->x) + dialogWidth;
    const int64_t bottom = int64_t(e->y) + dialogHeight;
    if (e->x >= 0 && e->y >= 0 && right <= screenWidth && bottom <= screenHeight)
        return {false, e->x, e->y};
    return {};
}
