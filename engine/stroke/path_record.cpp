#include "engine/stroke/path_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/text/cp932_convert.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/storage/archive/declared_bytes.h"
#include "engine/stroke/document_path_motion.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_range.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/view/path_view.h"
#include "engine/tree/stroke/path_text.h"
#include "engine/tree/undo/undo_path.h"

namespace JQ::FStroke {

namespace {

constexpr int32_t kMaxNameBytes = 1 << 20;

// Set while a path is read when one of its points lies outside the range paths keep: such a
// coordinate can only come from a damaged record (or an older writer), and would flatten to tens
// of thousands of points. The record is still read to its end, so the paths after it are kept.
thread_local bool tPointOutOfRange = false;

// The object header as read: references stay serials until every object exists.
struct RecordHeader {
    std::vector<char> name;  // UTF-8 with its NUL; empty for none
    int32_t chainPrev = -1;
    int32_t chainNext = -1;
    std::vector<int32_t> holders;
    std::vector<int32_t> users;
};

int32_t recordInt(ARCBase& arc) {
    int32_t v = 0;
    arc.readInt(v);
    return v;
}

// A count of entries of entryBytes each that must fit what is left.
int32_t recordCount(ARCBase& arc, int32_t entryBytes) {
    const int32_t n = recordInt(arc);
    if (n < 0) throwError(errMalformed);
    arc.require(static_cast<int64_t>(n) * entryBytes);
    return n;
}

void recordSkipBlock(ARCBase& arc) {
    const int32_t n = recordInt(arc);
    if (n < 0) throwError(errMalformed);
    arc.require(n);
    arc.skip(n);
}

void recordOptionalBlock(ARCBase& arc) {
    const int32_t marker = recordInt(arc);
    if (marker == kRecordEnd) return;
    if (marker != kRecordBlockFollows) throwError(errMalformed);
    recordSkipBlock(arc);
}

std::vector<int32_t> recordSerials(ARCBase& arc) {
    const int32_t n = recordCount(arc, 4);
    std::vector<int32_t> serials;
    for (int32_t i = 0; i < n; ++i) serials.push_back(recordInt(arc));
    return serials;
}

RecordHeader readHeader(ARCBase& arc) {
    RecordHeader h;
    recordSkipBlock(arc);
    const int32_t n = recordInt(arc);
    if (n > 0) {
        if (n > kMaxNameBytes) throwError(errMalformed);
        arc.require(n);
        h.name.resize(static_cast<size_t>(n) + 1, '\0');
        arc.read(h.name.data(), n);
        // Stored in CP932; a byte that starts no CP932 character reads as U+FFFD.
        const std::string text = utf8FromCp932Shown(h.name.data());
        h.name.assign(text.c_str(), text.c_str() + text.size() + 1);
    }
    h.chainPrev = recordInt(arc);
    h.chainNext = recordInt(arc);
    h.holders = recordSerials(arc);
    h.users = recordSerials(arc);
    recordOptionalBlock(arc);
    return h;
}

struct RecordEntry {
    std::unique_ptr<Base> object;
    RecordHeader header;
};

void readUnitPart(ARCBase& arc, Unit& unit) {
    unit.linkedSerial = recordInt(arc);
    unit.attrSerials[0] = recordInt(arc);
    const int32_t blockLength = recordInt(arc);
    if (blockLength > 0) {
        const int32_t slots = std::min(recordInt(arc), 3);
        for (int32_t i = 1; i < slots; ++i) unit.attrSerials[i] = recordInt(arc);
        recordSkipBlock(arc);
    }
}

std::unique_ptr<Base> readObject(ARCBase& arc, int32_t kind, Basis* path) {
    switch (kind) {
        case kindPt: {
            float xy[2];
            arc.read(xy, 8);
            recordSkipBlock(arc);
            // Read on as if it were in range, so the record's links still resolve; the path is
            // dropped once its record has been read.
            if (!inPathRange(xy[0]) || !inPathRange(xy[1])) tPointOutOfRange = true;
            return std::make_unique<Pt>(TmpPoint{xy[0], xy[1]}, path);
        }
        case kindUnitBez: {
            auto segment = std::make_unique<UnitBez>(path);
            readUnitPart(arc, *segment);
            for (int32_t& s : segment->ptSerials) s = recordInt(arc);
            arc.readByte(segment->smoothStart);
            arc.readByte(segment->smoothEnd);
            recordSkipBlock(arc);
            return segment;
        }
        case kindAttrString:
            if (const auto readText = pathRecordServices().readText)
                return std::unique_ptr<Base>(readText(arc, path));
            return nullptr;
        default:
            return nullptr;
    }
}

// Keeps the entries of a users or holders list that the named segment backs: a segment lists
// under a point as often as its slots hold the point, under an attribute as often as its
// attribute slots do.
std::unique_ptr<Array<Base*>> backedList(const std::vector<int32_t>& serials,
                                         const std::vector<Base*>& table, const Base* object,
                                         bool users) {
    std::unique_ptr<Array<Base*>> list;
    for (int32_t s : serials) {
        Base* segment = objectOfSerial(table, s);
        if (!segment || !segment->isUnit()) continue;
        const auto* unit = static_cast<const Unit*>(segment);
        int32_t slots = 0;
        if (users) {
            for (int32_t i = 0; i < unit->ptCount(); ++i) slots += unit->pt(i) == object;
        } else {
            for (Base* a : unit->attrs) slots += a == object;
        }
        int32_t listed = 0;
        if (list)
            for (Base* b : *list) listed += b == segment;
        if (listed >= slots) continue;
        if (!list) list = std::make_unique<Array<Base*>>(0, 16);
        list->add(segment);
    }
    return list;
}

Unit* namedUnit(const std::vector<Base*>& table, int32_t s) {
    Base* o = objectOfSerial(table, s);
    return o && o->isUnit() ? static_cast<Unit*>(o) : nullptr;
}

}  // namespace

Basis::Basis(ARCBase& arc, Basis* pathOwner) : Basis(pathOwner, 0) {
    // The delegated constructor has finished, so a throw below runs ~Basis, which deletes
    // whatever reached the list; the table owns everything until then.
    RecordHeader own = readHeader(arc);
    if (!own.name.empty() && own.name[0]) name.set(own.name.data());
    recordInt(arc);  // reserved
    recordSkipBlock(arc);
    recordOptionalBlock(arc);
    const int32_t n = recordCount(arc, 8);
    // Storage grows with the bytes actually read, so an archive of unknown length cannot make a
    // claimed count or size allocate ahead of its data.
    std::vector<RecordEntry> entries;
    std::vector<Base*> table{nullptr};
    for (int32_t i = 0; i < n; ++i) {
        const int32_t kind = recordInt(arc);
        const int32_t size = recordInt(arc);
        if (size < 0) throwError(errMalformed);
        const std::vector<uint8_t> bytes = readDeclaredBytes(arc, size);
        // The entry is read within its declared size; what it leaves is skipped.
        MemArc entry(static_cast<const void*>(bytes.data()), size);
        RecordEntry& e = entries.emplace_back();
        table.push_back(nullptr);
        const bool known = kind == kindPt || kind == kindUnitBez ||
                           (kind == kindAttrString && pathRecordServices().readText);
        if (!known) continue;  // skipped by its size
        e.header = readHeader(entry);
        e.object = readObject(entry, kind, this);
        if (!e.object) continue;
        if (!e.header.name.empty() && e.header.name[0]) e.object->name.set(e.header.name.data());
        table.back() = e.object.get();
    }
    for (RecordEntry& e : entries) {
        if (!e.object) continue;
        e.object->resolve(table);
        if (e.object->isUnit()) {
            e.object->chainPrev = namedUnit(table, e.header.chainPrev);
            e.object->chainNext = namedUnit(table, e.header.chainNext);
        }
    }
    for (RecordEntry& e : entries) {
        if (!e.object) continue;
        Base& o = *e.object;
        // Links must be mutual, so that every chain walk ends or comes round.
        if ((o.chainNext && o.chainNext->chainPrev != &o) ||
            (o.chainPrev && o.chainPrev->chainNext != &o))
            throwError(errMalformed);
        o.users = backedList(e.header.users, table, &o, true);
        o.holders = backedList(e.header.holders, table, &o, false);
    }
    for (RecordEntry& e : entries)
        if (e.object) insert(e.object.release());
    const int32_t m = recordCount(arc, 4);
    for (int32_t i = 0; i < m; ++i)
        if (Base* o = objectOfSerial(table, recordInt(arc))) delete activate(o, false, false);
    recordSkipBlock(arc);
    recordOptionalBlock(arc);
    guidesDirty = 0;
}

std::unique_ptr<Basis> readPath(ARCBase& arc) {
    tPointOutOfRange = false;
    auto path = std::make_unique<Basis>(arc, nullptr);
    if (tPointOutOfRange) return nullptr;  // read whole, and dropped
    return path;
}

void installPathRecordReader() {
    pathRecordServices().readPath = [](ARCBase& arc) -> Basis* { return readPath(arc).release(); };
    // A layer's own path (a text layer's) is marked as one, so parts copied from it paste only
    // into other layer paths.
    pathTextServices().newEmptyPath = []() -> Basis* { return new Basis(nullptr, 1); };
    // A text layer's pixels are drawn from its path whenever the tree composites it.
    installPathText();
    installTextRecord();
    installPathViews();  // the views' handle rebuild comes with the path code
    // The document's turns, mirrors, scaling and canvas changes carry the paths along.
    installPathMover();
}

}  // namespace JQ::FStroke
