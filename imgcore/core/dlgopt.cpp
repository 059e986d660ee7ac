/*
 * Builds, checks, merges and stores the option blobs that hold one record per file type, one blob
 * for opening and one for saving. initFileDLGOPT lays out a default blob per kind from the
 * handlers' types and puts it into the factory and current pairs. readFileDLGOPT takes two blobs
 * from a file and merges them into those factory defaults, so initFileDLGOPT has to run first;
 * writeFileDLGOPT writes two blobs in the same order. Each FileDLGOPT owns one buffer, and the
 * public default pointers point straight into the current pair's buffers, so replacing such a
 * buffer means setting the pointer again.
 */
#include "imgcore/core/dlgopt.h"

#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/files/regular_file.h"
#include "base/files/replacing_file.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/lib_errors.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/core/string_list.h"

using DLGOPT = ImageLIB::DLGOPT;
using DLGINFO = iIMGIO::DLGINFO;
using FileDLGOPT = ImageLIB::FileDLGOPT;

ImageLIB::DLGOPT* ImageLIB::defaultOpenFileDLGOPT = nullptr;
ImageLIB::DLGOPT* ImageLIB::defaultSaveFileDLGOPT = nullptr;

namespace {

// Offsets count from the start of the offsets array, not of the blob. The array has n + 1 entries,
// so the first record sits at offset 4 (n + 1): with two records that is 12, byte 304 of the blob.
constexpr uint32_t kOffsetBase = 292;
constexpr int32_t kNoPos = INT32_MIN;

// Rounds up to a multiple of 4: 22 becomes 24 and 24 stays. wellFormed() refuses a record that
// does not start on such a boundary.
uint32_t padded(uint32_t n) {
    return (n + 3) & ~3u;
}

const uint8_t* bytesOf(const void* p) {
    return static_cast<const uint8_t*>(p);
}

// Assembles the value byte by byte, so neither the alignment of p nor the byte order of the host
// matters.
uint32_t rd32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Record i of a blob (the caller keeps i inside 0..n-1).
DLGINFO* recordAt(const DLGOPT* o, int i) {
    auto* base = reinterpret_cast<uint8_t*>(const_cast<DLGOPT*>(o));
    return reinterpret_cast<DLGINFO*>(base + kOffsetBase + o->offsets[i]);
}

// The length a record takes in a blob.
uint32_t recordLength(const DLGINFO* r) {
    // Option bytes, extension list, type text and its NUL, then padding: 10 + 5 + 6 + 1 = 22 takes
    // 24 bytes.
    return padded(uint32_t(r->size) + r->extBytes + uint32_t(std::strlen(r->typName())) + 1);
}

// A null or empty extension matches no record, so a cleared selection gives -1. When two records
// list the same extension, the first one wins.
int findByExt(const DLGOPT* o, const char* ext) {
    if (!ext || !*ext) return -1;
    for (int i = 0; i < o->typeNum(); ++i)
        if (_tcszzstr(recordAt(o, i)->extName(), ext)) return i;
    return -1;
}

// A blob written from a header source and a list of records.
std::vector<uint32_t> composeBlob(const DLGOPT* header, uint32_t flags,
                                  const std::vector<const DLGINFO*>& recs) {
    const uint32_t n = uint32_t(recs.size());
    // The header size already counts one offset slot, so n more make the n + 1 that are needed.
    uint32_t size = DLGOPT::HEADER_SIZE + 4 * n;
    for (const DLGINFO* r : recs) size += recordLength(r);
    std::vector<uint32_t> buf(size / 4, 0);
    auto* o = reinterpret_cast<DLGOPT*>(buf.data());
    std::memcpy(o, header, DLGOPT::HEADER_SIZE - 4);  // through the flags
    o->size = size;
    o->count = n;
    o->flags = flags;
    uint32_t off = 4 * (n + 1);
    auto* base = reinterpret_cast<uint8_t*>(o) + kOffsetBase;
    for (uint32_t i = 0; i < n; ++i) {
        o->offsets[i] = off;
        const uint32_t len = recordLength(recs[i]);
        // Only the used bytes are copied, so nothing behind the source's text is read and the
        // padding keeps the zeros the buffer was filled with.
        const uint32_t used = uint32_t(recs[i]->size) + recs[i]->extBytes +
                              uint32_t(std::strlen(recs[i]->typName())) + 1;
        std::memcpy(base + off, recs[i], used);
        off += len;
    }
    o->offsets[n] = off;
    return buf;
}

// Merges a stored blob of kind k into the factory defaults of that kind.
std::vector<uint32_t> mergeStored(const DLGOPT* stored, int k) {
    const DLGOPT* defs = factoryFileDLGOPT(k).blob();
    if (!defs) return {};
    auto copyOf = [](const DLGOPT* o) {
        std::vector<uint32_t> v(o->size / 4);
        std::memcpy(v.data(), o, o->size);
        return v;
    };
    if (!stored || stored->marker != DLGOPT::MARKER || stored->headerSize != DLGOPT::HEADER_SIZE ||
        stored->kind() != k || !DLGOPT::wellFormed(stored, stored->size))
        return copyOf(defs);

    std::vector<uint32_t> out;
    if (!stored->isSelection()) {
        out = copyOf(defs);
    } else {
        // A selection blob keeps its own choice and order of types, but each record is taken from
        // the defaults. Types the defaults no longer know drop out, and if none is left the full
        // defaults are used.
        std::vector<const DLGINFO*> recs;
        for (int i = 0; i < stored->typeNum(); ++i) {
            int d = findByExt(defs, recordAt(stored, i)->extName());
            if (d >= 0) recs.push_back(recordAt(defs, d));
        }
        if (recs.empty()) return copyOf(defs);
        // The last default record closes the list, because typeIndx() and fextName() fall back to
        // the last record when no extension matches.
        recs.push_back(recordAt(defs, defs->typeNum() - 1));
        out = composeBlob(defs, uint32_t(k) | DLGOPT::SELECTION, recs);
    }
    auto* o = reinterpret_cast<DLGOPT*>(out.data());
    std::memset(o->folder, 0, sizeof o->folder);
    // The cap at one byte less than the array, after the clearing, keeps a terminating NUL even
    // when the stored text has none.
    std::memcpy(o->folder, stored->folder, strnlen(stored->folder, sizeof o->folder - 1));
    std::memset(o->selExt, 0, sizeof o->selExt);
    std::memcpy(o->selExt, stored->selExt, strnlen(stored->selExt, sizeof o->selExt - 1));
    o->viewX = stored->viewX;
    o->viewY = stored->viewY;
    // A selection that no record of the merged list offers is dropped, which makes typeIndx()
    // answer the last record.
    if (o->selExt[0] && findByExt(o, o->selExt) < 0) std::memset(o->selExt, 0, sizeof o->selExt);
    for (int i = 0; i < stored->typeNum(); ++i) {
        const DLGINFO* s = recordAt(stored, i);
        int r = findByExt(o, s->extName());
        if (r < 0) continue;
        DLGINFO* d = recordAt(o, r);
        // Stored option bytes are taken over only when the record still has the same size, flags,
        // type index and extension list. The equal sizes guarantee that the copy fits; the
        // extension list and type text behind the options stay those of the defaults.
        if (d->size == s->size && d->flags == s->flags && d->typeIndex == s->typeIndex &&
            d->extBytes == s->extBytes && _tcszzicmp(d->extName(), s->extName()) == 0)
            std::memcpy(static_cast<void*>(d), s, s->size);
    }
    return out;
}

std::string currentFolder() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return {};
    return buf;
}

// Builds the factory blob of one kind from every type of the call's handlers.
std::vector<uint32_t> buildDefaults(const ImageLIB::FileIO& io, bool builtins, int kind) {
    // Works in two passes: the first measures each type and adds up the blob size, the second
    // writes into a buffer of exactly that size. Both must therefore skip the same types and pad
    // by the same sum.
    FormatTable table(io, builtins, kind);
    struct Part {
        const FormatEntry* e;
        uint32_t optSize, extBytes, textLen;
    };
    std::vector<Part> parts;
    uint32_t size = DLGOPT::HEADER_SIZE;
    for (const FormatEntry& e : table.entries) {
        const char* ext = e.type->ext ? e.type->ext : "";
        const uint32_t extLen = _tcszzlen(ext);
        // An empty list still takes two bytes, since wellFormed() expects a double NUL at the end
        // of every list.
        const uint32_t extBytes = extLen ? extLen + 1 : 2;
        const uint32_t textLen = e.type->filter ? uint32_t(std::strlen(e.type->filter)) : 0;
        // The lower bound is the smallest option size wellFormed() accepts, the upper one the
        // largest that the record's 16-bit size field can hold.
        const uint32_t optSize = uint32_t(std::clamp(e.type->optSize, 10, 0xFFFF));
        if (extBytes > 255) continue;  // cannot be stored in the record's byte
        parts.push_back({&e, optSize, extBytes, textLen});
        // The 4 is the type's slot in the offset array; the closing slot is already part of the
        // header size.
        size += 4 + padded(optSize + extBytes + textLen + 1);
    }
    const uint32_t n = uint32_t(parts.size());
    std::vector<uint32_t> buf(size / 4, 0);
    auto* o = reinterpret_cast<DLGOPT*>(buf.data());
    o->magic = DLGOPT::MAGIC;
    o->size = size;
    o->marker = DLGOPT::MARKER;
    o->headerSize = DLGOPT::HEADER_SIZE;
    const std::string cwd = currentFolder();
    std::memcpy(o->folder, cwd.data(), std::min(cwd.size(), sizeof o->folder - 1));
    o->viewX = kNoPos;
    o->viewY = kNoPos;
    o->count = n;
    o->flags = uint32_t(kind);
    uint32_t off = 4 * (n + 1);
    auto* base = reinterpret_cast<uint8_t*>(o) + kOffsetBase;
    for (uint32_t i = 0; i < n; ++i) {
        const Part& p = parts[i];
        o->offsets[i] = off;
        auto* rec = reinterpret_cast<DLGINFO*>(base + off);
        rec->size = uint16_t(p.optSize);
        rec->flags = 0;
        rec->typeIndex = uint8_t(p.e->typeIndex);
        rec->extBytes = uint8_t(p.extBytes);
        char* recBytes = reinterpret_cast<char*>(rec);
        _tcszzcpy(recBytes + p.optSize, p.e->type->ext ? p.e->type->ext : "");
        if (p.textLen) std::memcpy(recBytes + p.optSize + p.extBytes, p.e->type->filter, p.textLen);
        // The handler is called last, when the record's sizes, type index, extension list and text
        // are already in place.
        if (kind == 0)
            p.e->io->defLoadInfo(int(p.optSize), rec, p.e->typeIndex);
        else
            p.e->io->defSaveInfo(int(p.optSize), rec, p.e->typeIndex);
        off += padded(p.optSize + p.extBytes + p.textLen + 1);
    }
    o->offsets[n] = off;
    return buf;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads one stored blob at the file's position; empty on any damage.
bool readBlob(std::FILE* f, long fileSize, std::vector<uint32_t>& out) {
    // The position is kept because the size must be known before the buffer is made: the first 8
    // bytes are read and checked, then the whole blob is read again from its start. Success leaves
    // the file at the next blob, which lets readFileDLGOPT call this twice in a row.
    const long pos = std::ftell(f);
    uint8_t head[8];
    if (pos < 0 || std::fread(head, 1, 8, f) != 8) return false;
    const uint32_t magic = rd32(head), size = rd32(head + 4);
    // The size is bounded by what the file still holds and by a sane limit.
    if (magic != DLGOPT::MAGIC || size < 8 || size > MAX_DLGOPT_SIZE ||
        uint64_t(size) > uint64_t(fileSize - pos) || size % 4 != 0)
        return false;
    out.assign(size / 4, 0);
    if (std::fseek(f, pos, SEEK_SET) != 0 || std::fread(out.data(), 1, size, f) != size)
        return false;
    return DLGOPT::wellFormed(out.data(), size);
}

}  // namespace

// ---- DLGOPT ----

const char* DLGOPT::pathName(const char* path) {
    if (path) std::strncpy(folder, path, sizeof folder - 1);
    return folder;
}

const char* DLGOPT::fextName(int i) const {
    // A negative index asks for the selected type. If the selection matches nothing the last
    // record answers, and a blob without records gives an empty string.
    const DLGINFO* r = dlgInfo(i);
    if (!r && count) r = recordAt(this, int(count) - 1);
    return r ? r->extName() : "";
}

const char* DLGOPT::typeName(int i) const {
    if (!count) return "";
    // A negative index means the first record here, not the selected type as in fextName().
    return recordAt(this, std::clamp(i, 0, int(count) - 1))->typName();
}

// Only three bytes are copied, so the local text is terminated whatever the fourth byte holds.
// Without a match the last record is the answer, which is -1 for a blob without records.
int DLGOPT::typeIndx() const {
    char ext[4] = {};
    std::memcpy(ext, selExt, 3);
    int i = findByExt(this, ext);
    return i >= 0 ? i : int(count) - 1;
}

int DLGOPT::typeIndx(int i) {
    if (!count) return 0;
    i = std::clamp(i, 0, int(count) - 1);
    // The selection becomes the first extension of the record's list, cut to three characters. A
    // record with an empty list clears it.
    const char* first = recordAt(this, i)->extName();
    std::memset(selExt, 0, sizeof selExt);
    std::memcpy(selExt, first, strnlen(first, sizeof selExt - 1));
    return i;
}

// The text after the last dot of the leaf decides, so a.tar.gz is tested as gz, and a name with no
// dot or nothing after it fails. When onlySelected is set but no extension is selected, the
// extensions of all records count.
bool DLGOPT::verifyName(const char* path, bool onlySelected) const {
    if (!path) return false;
    const char* name = pathLeaf(path);
    const char* dot = std::strrchr(name, '.');
    if (!dot || !dot[1]) return false;
    const char* ext = dot + 1;
    char sel[4] = {};
    std::memcpy(sel, selExt, 3);
    if (onlySelected && sel[0]) return strcasecmp(ext, sel) == 0;
    return findByExt(this, ext) >= 0;
}

POINT DLGOPT::viewPos(const POINT& p) {
    viewX = p.x;
    viewY = p.y;
    return p;
}

// A negative index looks up the selected extension and may answer null; an index past the end is
// cut to the last record.
const DLGINFO* DLGOPT::dlgInfo(int i) const {
    if (!count) return nullptr;
    if (i < 0) {
        char sel[4] = {};
        std::memcpy(sel, selExt, 3);
        int r = findByExt(this, sel);
        return r >= 0 ? recordAt(this, r) : nullptr;
    }
    return recordAt(this, std::min(i, int(count) - 1));
}

// The const view picks the const overload; without it this method would call itself.
DLGINFO* DLGOPT::dlgInfo(int i) {
    return const_cast<DLGINFO*>(std::as_const(*this).dlgInfo(i));
}

const DLGINFO* DLGOPT::dlgInfo(const char* ext) const {
    int r = findByExt(this, ext);
    return r >= 0 ? recordAt(this, r) : nullptr;
}

DLGINFO* DLGOPT::dlgInfo(const char* ext) {
    return const_cast<DLGINFO*>(std::as_const(*this).dlgInfo(ext));
}

// The checks go from the outside in, and each read relies on the bounds tested before it: header,
// offset array, record limits, then the texts. Their order must stay.
bool DLGOPT::wellFormed(const void* bytes, uint32_t avail) {
    const uint8_t* b = bytesOf(bytes);
    if (!b || avail < HEADER_SIZE) return false;
    auto* o = static_cast<const DLGOPT*>(bytes);
    if (o->magic != MAGIC || o->size < HEADER_SIZE || o->size > avail) return false;
    if (o->marker != MARKER || o->headerSize != HEADER_SIZE) return false;
    // Held in 64 bits because four times a 32-bit count can wrap: 0x40000000 entries would
    // otherwise come out as 0 bytes and pass the size test.
    const uint64_t n = o->count;
    if (uint64_t(HEADER_SIZE) + 4 * n > o->size) return false;
    const uint64_t limit = o->size - kOffsetBase;  // offsets are counted from 292
    // The first record may not overlap the offset array; with two records its offset is at least
    // 12.
    if (o->offsets[0] < 4 * (n + 1) || o->offsets[n] > limit) return false;
    for (uint64_t i = 0; i < n; ++i) {
        const uint32_t start = o->offsets[i], end = o->offsets[i + 1];
        // Each record lies inside the blob: later offsets are checked only when their turn
        // comes, so this one's end is bounded here.
        if (start % 4 || end < start || end > limit || end - start < 12) return false;
        const uint8_t* r = b + kOffsetBase + start;
        const uint32_t len = end - start;
        const uint32_t size = uint32_t(r[0] | (r[1] << 8));
        const uint32_t extBytes = r[5];
        // Reaching len is refused too, as the type text needs at least its NUL: 10 option bytes
        // and 5 of extensions call for a record of 16 or more.
        if (size < 10 || extBytes < 2 || uint64_t(size) + extBytes >= len) return false;
        // The extension list ends with a double NUL inside its bytes.
        const uint8_t* ext = r + size;
        if (ext[extBytes - 1] != 0 || ext[extBytes - 2] != 0) return false;
        // A list that is not empty must fill its bytes exactly: jpg with two NULs needs extBytes
        // 5. The double NUL checked before bounds the scan.
        if (ext[0] != 0 && _tcszzlen(reinterpret_cast<const char*>(ext)) + 1 != extBytes)
            return false;
        // The type text ends inside the record.
        if (!std::memchr(ext + extBytes, 0, len - size - extBytes)) return false;
    }
    return true;
}

// ---- FileDLGOPT ----

FileDLGOPT::FileDLGOPT(const FileDLGOPT& o) {
    *this = o.m_blob;
}
FileDLGOPT::FileDLGOPT(const openOPT& o) {
    *this = o;
}
FileDLGOPT::FileDLGOPT(const saveOPT& o) {
    *this = o;
}
FileDLGOPT::~FileDLGOPT() = default;

FileDLGOPT& FileDLGOPT::operator=(const FileDLGOPT& o) {
    return *this = o.m_blob;
}
FileDLGOPT& FileDLGOPT::operator=(const FileDLGOPT* o) {
    return *this = o ? o->m_blob : nullptr;
}

// A null source leaves the present blob as it is, so assigning from an empty owner does not clear
// this one. With an equal size the buffer is reused and pointers from blob() stay valid; another
// size replaces the buffer and ends them.
FileDLGOPT& FileDLGOPT::operator=(const DLGOPT* src) {
    if (!src || src == m_blob) return *this;
    const uint32_t size = src->size;
    if (!m_blob || m_size != size) {
        m_buf = allocArray<uint32_t>((size_t(size) + 3) / 4);
        m_size = size;
        m_blob = reinterpret_cast<DLGOPT*>(m_buf.get());
    }
    std::memcpy(m_blob, src, size);
    return *this;
}

namespace {

// A blob's own buffer, made before any owner changes so that a failed allocation
// leaves every owner as it was. An empty one clears its owner.
struct BlobBuffer {
    std::unique_ptr<uint32_t[]> words;
    uint32_t size = 0;

    void moveInto(FileDLGOPT& owner) { owner.adopt(std::move(words), size); }
};

BlobBuffer bufferOf(const std::vector<uint32_t>& blob) {
    BlobBuffer b;
    if (blob.empty()) return b;
    b.words = allocArray<uint32_t>(blob.size());
    std::memcpy(b.words.get(), blob.data(), blob.size() * 4);
    b.size = uint32_t(blob.size() * 4);
    return b;
}

// A stored blob of the kind merged into the factory defaults.
BlobBuffer mergedBuffer(const DLGOPT* stored, int kind) {
    // A blob with the wrong magic or an impossible size counts as absent, so the merge answers the
    // plain defaults.
    if (stored && (stored->magic != DLGOPT::MAGIC || stored->size < 8)) stored = nullptr;
    return guarded([&] { return bufferOf(mergeStored(stored, kind)); });
}

}  // namespace

FileDLGOPT& FileDLGOPT::operator=(const openOPT& o) {
    // The merge is complete before this owner changes. It always brings a new buffer, so earlier
    // pointers from blob() end here; before the factory defaults exist it is empty and clears the
    // owner.
    mergedBuffer(o.opt, 0).moveInto(*this);
    return *this;
}

FileDLGOPT& FileDLGOPT::operator=(const saveOPT& o) {
    mergedBuffer(o.opt, 1).moveInto(*this);
    return *this;
}

// Frees the buffer held so far. A null buffer forces size 0 and a null blob, which keeps the three
// members in agreement.
void FileDLGOPT::adopt(std::unique_ptr<uint32_t[]> buf, uint32_t size) {
    m_buf = std::move(buf);
    m_size = m_buf ? size : 0;
    m_blob = m_buf ? reinterpret_cast<DLGOPT*>(m_buf.get()) : nullptr;
}

void FileDLGOPT::clear() {
    adopt(nullptr, 0);
}

// ---- library-held pairs ----

ImageLIB::FileDLGOPT& factoryFileDLGOPT(int kind) {
    static FileDLGOPT pair[2];
    return pair[kind ? 1 : 0];
}

ImageLIB::FileDLGOPT& currentFileDLGOPT(int kind) {
    static FileDLGOPT pair[2];
    return pair[kind ? 1 : 0];
}

ImageLIB::FileDLGOPT& resultFileDLGOPT(int kind) {
    static FileDLGOPT pair[2];
    return pair[kind ? 1 : 0];
}

void storeResultBlob(int kind, const std::vector<uint32_t>& blob) {
    FileDLGOPT& r = resultFileDLGOPT(kind);
    const uint32_t size = uint32_t(blob.size() * 4);
    if (r.blob() && r.size() == size) {
        std::memcpy(r.blob(), blob.data(), size);  // keep the buffer the caller may hold
        return;
    }
    bufferOf(blob).moveInto(r);
}

ImageLIB::DLGOPT* pumpMessagesKeepingResult(int kind, ImageLIB::DLGOPT* result) {
    if (!result) {
        pumpMessages(activeWindow(), 20);
        return nullptr;
    }
    // Copied before the pump, since result may point into the very buffer that a command
    // overwrites or frees. The pointer answered may therefore differ from the one passed in.
    const std::vector<uint32_t> kept(reinterpret_cast<const uint32_t*>(result),
                                     reinterpret_cast<const uint32_t*>(result) + result->size / 4);
    pumpMessages(activeWindow(), 20);
    storeResultBlob(kind, kept);
    return resultFileDLGOPT(kind).blob();
}

std::vector<uint32_t> composeSelectionBlob(const DLGOPT* header, int kind, bool named,
                                           const std::vector<const DLGINFO*>& recs) {
    return guarded([&] {
        return composeBlob(header, uint32_t(kind) | (named ? DLGOPT::SELECTION : 0), recs);
    });
}

// ---- ImageLIB options calls ----

void ImageLIB::initFileDLGOPT(const FileIO& io, bool builtins) {
    // Both kinds are made in full before the library's pairs change.
    BlobBuffer factory[2], current[2];
    guarded([&] {
        for (int kind = 0; kind < 2; ++kind) {
            // Each kind's blob is built once but put into two buffers, because the factory and
            // current owners each need their own.
            const std::vector<uint32_t> blob = buildDefaults(io, builtins, kind);
            factory[kind] = bufferOf(blob);
            current[kind] = bufferOf(blob);
        }
    });
    for (int kind = 0; kind < 2; ++kind) {
        factory[kind].moveInto(factoryFileDLGOPT(kind));
        current[kind].moveInto(currentFileDLGOPT(kind));
    }
    // Moving the new buffers in freed the old ones, so both public pointers have to be set again.
    defaultOpenFileDLGOPT = currentFileDLGOPT(0).blob();
    defaultSaveFileDLGOPT = currentFileDLGOPT(1).blob();
}

bool ImageLIB::readFileDLGOPT(const char* path, FileDLGOPT* open, FileDLGOPT* save) {
    if (!path || !open || !save) return true;
    std::vector<uint32_t> blobs[2];
    bool damaged = false;
    guarded([&] {
        // A file that cannot be opened is not damage: the answer stays true and both owners get
        // the defaults.
        files::UniqueFile f = files::openRegularFile(path);
        if (!f) return;
        // Set ahead of the checks and cleared only after both blobs were read, so each early exit
        // in between reports damage.
        damaged = true;
        long fileSize = -1;
        if (std::fseek(f.get(), 0, SEEK_END) == 0) fileSize = std::ftell(f.get());
        std::rewind(f.get());
        // A damaged file (bad magic, impossible size, short) drops both blobs.
        if (fileSize < 0 || !readBlob(f.get(), fileSize, blobs[0]) ||
            !readBlob(f.get(), fileSize, blobs[1])) {
            blobs[0].clear();
            blobs[1].clear();
            return;
        }
        damaged = false;
    });
    auto blobPtr = [](const std::vector<uint32_t>& v) {
        return v.empty() ? nullptr : reinterpret_cast<const DLGOPT*>(v.data());
    };
    // Both merges finish before either owner changes, so the pair is replaced together.
    BlobBuffer merged[2] = {mergedBuffer(blobPtr(blobs[0]), 0), mergedBuffer(blobPtr(blobs[1]), 1)};
    merged[0].moveInto(*open);
    merged[1].moveInto(*save);
    // When the target is the library's own current owner, its old buffer is gone and the public
    // pointer must follow.
    if (open == &currentFileDLGOPT(0)) defaultOpenFileDLGOPT = open->blob();
    if (save == &currentFileDLGOPT(1)) defaultSaveFileDLGOPT = save->blob();
    return !damaged;
}

bool ImageLIB::writeFileDLGOPT(const char* path, FileDLGOPT* open, FileDLGOPT* save) {
    if (!path || !open || !save || !open->blob() || !save->blob()) return false;
    // The options of the last good save stay until the new file is whole and on the disk.
    files::ReplacingFile file(path);
    // The open blob goes first, the order readFileDLGOPT reads them in. The chain stops at the
    // first failed write, so commit() runs only after both succeeded.
    return file.write({reinterpret_cast<const uint8_t*>(open->blob()), open->size()}) &&
           file.write({reinterpret_cast<const uint8_t*>(save->blob()), save->size()}) &&
           file.commit();
}
