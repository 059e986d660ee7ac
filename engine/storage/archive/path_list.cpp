#include "engine/storage/archive/path_list.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/storage/archive/declared_bytes.h"
#include "engine/storage/archive/layer_archive.h"

namespace JQ {

namespace {

// Each path record is at least its object header and an empty body.
constexpr int64_t kMinPathRecordBytes = 52;

// Reads through to the outer archive and keeps the bytes of the record being read, so that a
// record that fails part way can be looked at again from its start.
class PathListKeepingArc : public ARCBase {
  public:
    explicit PathListKeepingArc(ARCBase& outer) : outer_(outer) {
        formatLevel = outer.formatLevel;
        kindMask = outer.kindMask;
    }
    int32_t read(void* destination, int32_t n) override {
        const int32_t result = outer_.read(destination, n);
        if (n > 0) {
            const auto* bytes = static_cast<const uint8_t*>(destination);
            kept.insert(kept.end(), bytes, bytes + n);
        }
        return result;
    }
    int32_t write(const void*, int32_t) override { throwError(errMalformed); }
    int64_t remaining() const override { return outer_.remaining(); }

    std::vector<uint8_t> kept;

  private:
    ARCBase& outer_;
};

// A memory archive over bytes it owns.
class PathListRestArc : public MemArc {
  public:
    PathListRestArc(std::vector<uint8_t> bytes, int32_t position, const ARCBase& like)
        : MemArc(static_cast<const void*>(nullptr), 0), bytes_(std::move(bytes)) {
        buffer = bytes_.data();
        size = static_cast<int32_t>(bytes_.size());
        this->position = position;
        formatLevel = like.formatLevel;
        kindMask = like.kindMask;
    }

  private:
    std::vector<uint8_t> bytes_;
};

// Bytes from..to of the kept ones, read as the record's archive reads.
class PathListView : public MemArc {
  public:
    PathListView(const std::vector<uint8_t>& bytes, int32_t from, int32_t to, const ARCBase& like)
        : MemArc(static_cast<const void*>(bytes.data()), to, from) {
        formatLevel = like.formatLevel;
        kindMask = like.kindMask;
    }
};

// The words the searches after a damaged record may read in all. Most places fail at once, but a
// hostile record can make every place walk a long list: without a bound the searches would take
// time growing with the square of the record's size.
class PathListSearchBudget {
  public:
    explicit PathListSearchBudget(size_t recordBytes)
        : words_(8 * static_cast<int64_t>(recordBytes / 4) + (1 << 16)) {}
    // False once the budget is spent; every later call is false too.
    bool spend(int64_t words) {
        words_ -= words;
        return words_ >= 0;
    }
    bool spent() const { return words_ < 0; }

  private:
    int64_t words_;
};

// A reader over the kept bytes that never throws: the searches below try many places, and most
// of them fail at once.
class PathListCursor {
  public:
    PathListCursor(const std::vector<uint8_t>& bytes, int64_t at, PathListSearchBudget& budget)
        : bytes_(bytes), at_(at), budget_(budget) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == static_cast<int64_t>(bytes_.size()); }
    int32_t int32() {
        if (!ok_ || static_cast<int64_t>(bytes_.size()) - at_ < 4 || !budget_.spend(1)) {
            ok_ = false;
            return 0;
        }
        const uint8_t* p = bytes_.data() + at_;
        at_ += 4;
        return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                    uint32_t{p[3]} << 24);
    }
    void skip(int64_t n) {
        if (n < 0 || static_cast<int64_t>(bytes_.size()) - at_ < n) ok_ = false;
        if (ok_) at_ += n;
    }
    void fail() { ok_ = false; }
    int64_t at() const { return at_; }
    // An optional-block slot: the end marker, or the block marker, a length and its bytes.
    void slot() {
        const int32_t marker = int32();
        if (marker == kRecordBlockFollows)
            skip(int32());
        else if (marker != kRecordEnd)
            fail();
    }

  private:
    const std::vector<uint8_t>& bytes_;
    int64_t at_;
    PathListSearchBudget& budget_;
    bool ok_ = true;
};

// One entry list of the record's closing part, stepped over by the lengths its records carry.
void stepOverEntryList(PathListCursor& c) {
    const int32_t count = c.int32();
    if (count < 0) c.fail();
    for (int32_t i = 0; i < count && c.ok(); ++i) {
        const int32_t tag = c.int32();
        if (tag == entryNone) continue;
        if (tag != entryRecord) c.fail();
        // A record without its length cannot be stepped over.
        if (c.int32() < kExtendedKindOffset) c.fail();
        c.skip(c.int32());
    }
    c.slot();
}

// Whether the root record's closing part (the list's slot, the planes, the children and the
// record's last slot) starts at `at` and ends exactly where the record does.
bool closingPartAt(const std::vector<uint8_t>& bytes, int64_t at, PathListSearchBudget& budget) {
    PathListCursor c(bytes, at, budget);
    c.slot();
    stepOverEntryList(c);
    stepOverEntryList(c);
    c.slot();
    return c.atEnd();
}

// Whether a path record starts at `at` as writers lay one out: an empty skipped block, the name,
// the links, the two lists and an empty block in the header, then a body opening with the
// reserved word 0, an empty skipped block and the end marker. A search for the next record
// looks only for this shape: the objects inside a record open with the same header, but never
// with such a body.
bool pathRecordAt(const std::vector<uint8_t>& bytes, int64_t at, PathListSearchBudget& budget) {
    PathListCursor c(bytes, at, budget);
    if (c.int32() != 0) return false;
    // A name is written with its length counting the one NUL, which ends it.
    const int32_t name = c.int32();
    if (name > (1 << 20)) return false;
    if (name > 0) {
        const int64_t text = c.at();
        c.skip(name);
        if (!c.ok()) return false;
        const auto* first = bytes.data() + text;
        if (!budget.spend(name / 4 + 1)) return false;
        if (std::find(first, first + name, uint8_t{0}) != first + name - 1) return false;
    }
    c.int32();
    c.int32();
    for (int list = 0; list < 2; ++list) c.skip(int64_t{c.int32()} * 4);
    if (c.int32() != kRecordBlockFollows || c.int32() != 0) return false;
    if (c.int32() != 0 || c.int32() != 0 || c.int32() != kRecordEnd) return false;
    return c.ok();
}

// The n paths read one after another from `from`, ending exactly at `to`; none when they do
// not. The bytes read are charged to the budget.
std::optional<std::vector<std::unique_ptr<FStroke::Basis>>> pathsBetween(
    const std::vector<uint8_t>& bytes, int32_t from, int32_t to, int32_t n, const ARCBase& like,
    PathListSearchBudget& budget) {
    const auto readPath = FStroke::pathRecordServices().readPath;
    std::vector<std::unique_ptr<FStroke::Basis>> read;
    PathListView arc(bytes, from, to, like);
    const int64_t before = arc.remaining();
    bool whole = false;
    try {
        for (int32_t i = 0; i < n && !budget.spent(); ++i) read.emplace_back(readPath(arc));
        whole = !budget.spent() && arc.remaining() == 0;
    } catch (const Err&) {
    }
    budget.spend((before - arc.remaining()) / 4 + 1);
    if (!whole || budget.spent()) return std::nullopt;
    return read;
}

// The list from its first damaged record on: bytes start at that record and run to the end of
// the root record. The records after the damaged one are found as the place from which they
// read one after another to the list's end.
std::unique_ptr<ARCBase> readAfterDamage(std::vector<uint8_t> bytes, int32_t left,
                                         PathListRead& list, const ARCBase& like) {
    const auto size = static_cast<int32_t>(bytes.size());
    PathListSearchBudget budget(bytes.size());
    int32_t end = -1;
    const int64_t room = int64_t{left} * kMinPathRecordBytes;
    for (int64_t at = room; at < size && end < 0 && !budget.spent(); ++at)
        if (closingPartAt(bytes, at, budget)) end = static_cast<int32_t>(at);
    // A list whose count says more records than it holds ends sooner: the records it lacks are
    // counted as lost with the damaged one, and the pictures after the list still read.
    bool countOverstated = false;
    for (int64_t at = 0; at < std::min<int64_t>(room, size) && end < 0 && !budget.spent(); ++at)
        if (closingPartAt(bytes, at, budget)) {
            end = static_cast<int32_t>(at);
            countOverstated = true;
        }
    if (end < 0 || budget.spent()) throwError(errMalformed);
    std::optional<std::vector<std::unique_ptr<FStroke::Basis>>> after;
    if (countOverstated) {
        // Whatever lies before the closing part cannot be told apart from the missing records.
    } else if (left == 1) {
        after.emplace();
    } else {
        const int64_t last = end - int64_t{left - 1} * kMinPathRecordBytes;
        for (int64_t from = 1; from <= last && !after && !budget.spent(); ++from)
            if (pathRecordAt(bytes, from, budget))
                after =
                    pathsBetween(bytes, static_cast<int32_t>(from), end, left - 1, like, budget);
        if (budget.spent()) throwError(errMalformed);
    }
    list.paths.emplace_back();
    ++droppedDocumentPaths();
    if (!after) {
        // More than one record is damaged: the list's other records from here on go too.
        for (int32_t i = 1; i < left; ++i) list.paths.emplace_back();
        droppedDocumentPaths() += left - 1;
    } else {
        for (std::unique_ptr<FStroke::Basis>& path : *after) {
            if (!path) ++droppedDocumentPaths();
            list.paths.push_back(std::move(path));
        }
    }
    return std::make_unique<PathListRestArc>(std::move(bytes), end, like);
}

}  // namespace

PathListRead readPathList(ARCBase& arc, int32_t count) {
    if (count > kMaxDocumentPaths) documentPathsOverLimit() = true;
    if (count < 0 || count > kMaxDocumentPaths) throwError(errMalformed);
    // The count is not checked against the bytes left: a count larger than the records the list
    // holds is found where the records run out, and costs only the paths.
    PathListRead list;
    if (count == 0) return list;
    const auto readPath = FStroke::pathRecordServices().readPath;
    if (!readPath) throwError(errMalformed);
    PathListKeepingArc keeping(arc);
    for (int32_t i = 0; i < count; ++i) {
        keeping.kept.clear();
        try {
            std::unique_ptr<FStroke::Basis> path(readPath(keeping));
            if (!path) ++droppedDocumentPaths();
            list.paths.push_back(std::move(path));
        } catch (const Err&) {
            // Only the record's own length, which the container checked, says where it ends.
            const int64_t rest = arc.remaining();
            if (rest < 0 || rest + int64_t(keeping.kept.size()) > INT32_MAX) throw;
            std::vector<uint8_t> bytes = std::move(keeping.kept);
            const std::vector<uint8_t> tail = readDeclaredBytes(arc, static_cast<int32_t>(rest));
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            list.rest = readAfterDamage(std::move(bytes), count - i, list, arc);
            return list;
        }
    }
    return list;
}

}  // namespace JQ
