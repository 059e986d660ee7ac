// The path objects' list links, lists, dirty marking and the path record writer. The points,
// segments, reader and editing operations are the path code's (engine/stroke).

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/text/cp932_convert.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/record_end.h"

namespace JQ {
namespace FStroke {

namespace {

// Growable memory archive of the record writer: one object record at a time, or a whole path
// for clone.
class PathRecordBuffer : public ARCBase {
  public:
    // Appends at the end whatever the read position is, so a buffer can be written in full and
    // then read back from its start.
    int32_t write(const void* source, int32_t n) override {
        const auto* p = static_cast<const uint8_t*>(source);
        bytes.insert(bytes.end(), p, p + n);
        return n;
    }
    int32_t read(void* destination, int32_t n) override {
        // Tests the sign before the cast, because a negative n cast to size_t would become a huge
        // count. The position never passes the end, so the subtraction cannot wrap.
        if (n < 0 || static_cast<size_t>(n) > bytes.size() - position) throwError(errMalformed);
        std::memcpy(destination, bytes.data() + position, static_cast<size_t>(n));
        position += static_cast<size_t>(n);
        return n;
    }
    int64_t remaining() const override { return static_cast<int64_t>(bytes.size() - position); }

    std::vector<uint8_t> bytes;
    size_t position = 0;
};

// A null link is stored as -1, which objectOfSerial turns into slot 0 of its table.
int32_t pathSerialOf(const Base* object) {
    return object ? object->serial : -1;
}

// A list that was never made is written as a count of 0, just like an empty one.
void pathWriteSerialList(ARCBase& arc, const Array<Base*>* list) {
    const int32_t n = list ? list->count : 0;
    arc.writeInt(n);
    for (int32_t i = 0; i < n; ++i) arc.writeInt(pathSerialOf((*list)[i]));
}

// Skip block 0, name with its NUL (CP932, "?" for a character it cannot hold), the chain serials,
// holders, users, an empty optional block.
void writeObjectHeader(ARCBase& arc, const Base& object) {
    arc.writeInt(0);
    if (object.name.text) {
        const std::string stored = cp932FromUtf8Marked(object.name.text);
        // The length includes the NUL: "ab" is stored as 3 and three bytes. An empty name still
        // stores 1 and its NUL, while a null name stores a bare 0.
        const auto n = static_cast<int32_t>(stored.size() + 1);
        arc.writeInt(n);
        arc.write(stored.c_str(), n);
    } else {
        arc.writeInt(0);
    }
    arc.writeInt(pathSerialOf(object.chainPrev));
    arc.writeInt(pathSerialOf(object.chainNext));
    pathWriteSerialList(arc, object.holders.get());
    pathWriteSerialList(arc, object.users.get());
    arc.writeInt(kRecordBlockFollows);
    arc.writeInt(0);
}

// The list is made on the first append, and duplicates are not looked for. A null segment adds
// nothing and answers -1.
int32_t pathListAppend(std::unique_ptr<Array<Base*>>& list, Base* segment) {
    if (!segment) return -1;
    if (!list) list = std::make_unique<Array<Base*>>(0, 16);
    return list->add(segment);
}

// Drops the first match alone, so an object appended twice stays listed once. An emptied list is
// freed, which lets the other methods treat a null list as no entries.
void pathListRemove(std::unique_ptr<Array<Base*>>& list, Base* segment) {
    if (!list) return;
    for (int32_t i = 0; i < list->count; ++i) {
        if ((*list)[i] == segment) {
            list->removeRange(i, 1);
            break;
        }
    }
    if (list->count == 0) list.reset();
}

// Raised once per Unit::markDirty call; a unit whose dirtyStamp equals the current number was
// already met in that walk.
uint32_t pathDirtyPropagations = 0;

}  // namespace

// --- list links ---

void Chain::linkBefore(Base* node, Base* object) {
    // The object must not be linked elsewhere, since its old neighbours are not updated. The old
    // last neighbour is reached through node->prev, so that field has to change last. With the
    // path itself as node, the object lands at the end of the ring.
    if (!object) return;
    object->prev = node->prev;
    object->next = node;
    node->prev->next = object;
    node->prev = object;
}

// Leaves the object linked to itself, so a second unlink changes nothing.
void Chain::unlink() {
    auto* self = static_cast<Base*>(this);
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    prev = next = self;
}

// --- object lists ---

int32_t Base::addHolder(Base* segment) {
    return pathListAppend(holders, segment);
}
int32_t Base::addUser(Base* segment) {
    return pathListAppend(users, segment);
}
void Base::removeUser(Base* segment) {
    pathListRemove(users, segment);
}
void Base::removeHolder(Base* segment) {
    pathListRemove(holders, segment);
}
void Base::collectUsers(Array<Base*>& out) const {
    if (users) out.appendAll(*users);
}
void Base::collectHolders(Array<Base*>& out) const {
    if (holders) out.appendAll(*holders);
}

void Base::notifyChanged() {
    // Breadth-first over the holders, each object once, so that no link pattern can loop.
    std::vector<Base*> reached{this};
    // Goes by index because push_back inside the loop may move the vector's storage. The search
    // for duplicates has ended before anything is pushed.
    for (size_t i = 0; i < reached.size(); ++i) {
        Base* o = reached[i];
        o->changed();
        if (!o->holders) continue;
        for (Base* h : *o->holders) {
            bool seen = false;
            for (Base* r : reached) seen = seen || r == h;
            if (h && !seen) reached.push_back(h);
        }
    }
}

// --- segments ---

void Unit::markDirty() {
    // Walks the linked objects one by one; the stamp visits each segment once per propagation,
    // since a record can make the links cyclic.
    const uint32_t stamp = ++pathDirtyPropagations;
    // A linked object that is not a unit ends the walk and handles its own marking.
    Base* object = this;
    while (object) {
        if (!object->isUnit()) {
            object->markDirty();
            return;
        }
        auto* unit = static_cast<Unit*>(object);
        if (unit->dirtyStamp == stamp) return;
        unit->dirtyStamp = stamp;
        // Set before the views are told: View::unitChanged asks for bounds(), which recomputes the
        // cache only while dirty is set and then clears it.
        unit->dirty = 1;
        if (unit->owner)
            for (View* view : unit->owner->views) view->unitChanged(unit);
        object = unit->linked;
    }
}

// Computed on demand, so several changes between two readings cost one computation. The cache and
// its flag change although the method is const.
FRectF Unit::bounds() const {
    if (dirty) {
        boundsCache = computeBounds();
        dirty = 0;
    }
    return boundsCache;
}

// Writes serials, not pointers, so Basis::write has to number the objects first. The order of the
// values is the record's layout, with attrs[0] standing apart from the other two.
void Unit::write(ARCBase& arc) const {
    arc.writeInt(pathSerialOf(linked));
    arc.writeInt(pathSerialOf(attrs[0]));
    arc.writeInt(16);
    arc.writeInt(3);
    arc.writeInt(pathSerialOf(attrs[1]));
    arc.writeInt(pathSerialOf(attrs[2]));
    arc.writeInt(0);
}

Base* objectOfSerial(std::span<Base* const> table, int32_t serial) {
    // Serial -1 gives slot 0 and serial 0 gives slot 1. The 64-bit sum keeps the largest serial
    // from overflowing, and a slot outside the table answers null.
    const int64_t slot = int64_t{serial} + 1;
    return slot >= 0 && slot < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(slot)]
                                                                  : nullptr;
}

// Needs a table that already holds the objects, since a serial may name one read later. An
// attribute serial that names another kind of object becomes null; linked may be of any kind,
// which is why markDirty tests it before casting.
void Unit::resolve(std::span<Base* const> table) {
    linked = objectOfSerial(table, linkedSerial);
    for (int32_t i = 0; i < 3; ++i) {
        Base* a = objectOfSerial(table, attrSerials[i]);
        attrs[i] = a && a->isAttr() ? a : nullptr;
    }
}

// Walks back to the segment without a predecessor: from C in A-B-C it gives A. When the walk comes
// round to this segment, the chain is a ring and the segment asked is its own start.
Unit* Unit::chainStart() {
    Unit* u = this;
    while (u->chainPrev && u->chainPrev != this) u = u->chainPrev;
    return u->chainPrev == this ? this : u;
}

bool Unit::chainReaches(const Unit* other) {
    Unit* start = chainStart();
    if (other == start) return true;
    if (start == this) return false;
    // Looks from the start up to this segment and no further: in A-B-C, C reaches A and B, but B
    // does not reach C.
    for (Unit* u = start->chainNext; u && u != this && u != start; u = u->chainNext)
        if (u == other) return true;
    return false;
}

void Unit::insertAfter(Unit* segment) {
    if (!segment) return;
    Unit* s = chainNext;
    // The neighbours are marked both before and after relinking, so that views are told of them
    // under the old links and again under the new ones. The new segment is marked last, once both
    // its links are set.
    if (s) s->markDirty();
    markDirty();
    segment->chainPrev = this;
    segment->chainNext = s;
    if (s) s->chainPrev = segment;
    chainNext = segment;
    if (s) s->markDirty();
    markDirty();
    segment->markDirty();
}

// Clears both sides of the link, so the following segment becomes the start of its own chain; on a
// ring this opens it.
void Unit::cutAfter() {
    if (chainNext) chainNext->chainPrev = nullptr;
    chainNext = nullptr;
}

AttrString* Unit::chainControls(TmpPolygon& out) {
    Unit* start = chainStart();
    AttrString* text = nullptr;
    TmpPolygon controls(0);
    // Each segment once, whatever links a record left.
    std::unordered_set<const Unit*> met;
    for (Unit* u = start; u && met.insert(u).second;) {
        Base* attr = u->attrs[0];
        // The first text attribute found along the chain is the one returned; later ones are
        // ignored.
        if (!text && attr && attr->kind() == kindAttrString) text = static_cast<AttrString*>(attr);
        TmpPolygon own(0, 4);
        u->appendControls(own);
        // Each segment after the first starts on the previous one's end anchor.
        for (int32_t i = controls.count == 0 ? 0 : 1; i < own.count; ++i) controls.add(own[i]);
        u = u->chainNext;
        // Closed is set only when the walk returns to its start; a link back into the middle ends
        // the loop through the set and leaves the polygon open. Two segments of 4 points each give
        // 4 + 3 = 7 points.
        if (u == start) {
            controls.closed = 1;
            break;
        }
    }
    out = std::move(controls);
    return text;
}

// --- the path ---

Basis::Basis(Basis* pathOwner, int32_t isLayerPath)
    : Base(pathOwner), guides(0, 16), layerPath(isLayerPath) {
    // The path is the head of its own ring of objects, so an empty path links to itself.
    prev = next = this;
}

Basis::~Basis() {
    for (Base* o = next; o && o != this;) {
        // The next link is read before the delete, as the object's memory is gone afterwards. The
        // path owns its objects and guides.
        Base* following = o->next;
        delete o;
        o = following;
    }
    prev = next = this;
    // Views are not owned and may outlive the path; a null path tells ~View not to unregister.
    for (View* view : views) view->path = nullptr;
    for (Guide* g : guides) delete g;
}

void Basis::markDirty() {
    forEach([](Base* o) {
        if (o->isUnit()) o->markDirty();
    });
}

int32_t Basis::refreshUnits() {
    markDirty();
    return 0;
}

void Basis::insert(Base* object) {
    // Appends at the end and takes ownership, since the destructor deletes what is linked. The
    // owner must be set before markDirty, which reaches the views through it. The object must not
    // be null.
    linkBefore(this, object);
    object->owner = this;
    object->live = 1;
    object->changed();
    object->notifyChanged();
    object->markDirty();
}

bool Basis::unitPolygons(TmpPolyPolygon& out, int32_t index) {
    int32_t number = 0;
    bool produced = false;
    forEach([&](Base* o) {
        if (!o->isUnit() || !static_cast<Unit*>(o)->isBezier()) return;
        // The index counts Bezier units only: with an attribute followed by two Bezier units,
        // index 1 picks the third object. A negative index takes them all.
        if (index < 0 || number == index) {
            static_cast<Unit*>(o)->polygons(out);
            produced = true;
        }
        ++number;
    });
    return produced;
}

void Basis::collectUnits(std::vector<UnitEntry>& out) {
    // Each chain once, from its start (on a ring: the first of its segments the walk meets).
    std::unordered_set<const Unit*> taken;
    forEach([&](Base* o) {
        if (!o->isUnit() || !static_cast<Unit*>(o)->isBezier()) return;
        if (taken.count(static_cast<Unit*>(o)) != 0) return;
        Unit* start = static_cast<Unit*>(o)->chainStart();
        UnitEntry entry;
        entry.text = start->chainControls(entry.controlPoints);
        // Adding every segment to taken lets the outer walk skip the rest of this chain, and also
        // stops the loop on a ring.
        for (Unit* u = start; u && taken.insert(u).second; u = u->chainNext)
            u->polygons(entry.polygons);
        out.push_back(std::move(entry));
    });
}

void Basis::setVisited(uint8_t value) {
    forEach([value](Base* o) {
        if (o->isUnit()) static_cast<Unit*>(o)->visited = value;
    });
}

void Basis::invalidateViews(bool full) {
    for (View* view : views) view->setStale(full ? 1 : 0);
    if (full) guidesDirty = 1;
}

void Basis::write(ARCBase& arc) const {
    int32_t n = 0;
    // All serials are given out before any record is written, because a record may refer to an
    // object further down the list. Both walks pass the same flag, so the numbers follow the order
    // of the records.
    forEach([&n](Base* o) { o->serial = n++; }, true);
    arc.writeInt(0);
    arc.writeInt(0);
    arc.writeInt(kRecordEnd);
    arc.writeInt(n);
    forEach(
        [&arc](Base* o) {
            // Each record is built in memory first, since its byte length is written ahead of it.
            PathRecordBuffer record;
            writeObjectHeader(record, *o);
            o->write(record);
            arc.writeInt(o->kind());
            arc.writeInt(static_cast<int32_t>(record.bytes.size()));
            arc.write(record.bytes.data(), static_cast<int32_t>(record.bytes.size()));
        },
        true);
    arc.writeInt(active.count);
    for (Base* a : active) arc.writeInt(pathSerialOf(a));
    arc.writeInt(0);
    arc.writeInt(kRecordEnd);
}

// Copies by writing the path to memory and reading it back, so the copy holds what the record
// carries. The path's own header is added here because write leaves it out. Answers null while no
// reader is installed.
Basis* Basis::clone() const {
    const auto read = pathRecordServices().readPath;
    if (!read) return nullptr;
    PathRecordBuffer record;
    writeObjectHeader(record, *this);
    write(record);
    return read(record);
}

void AttrString::write(ARCBase& arc) const {
    if (const auto writeText = pathRecordServices().writeText) writeText(*this, arc);
}

// Made on first use, so code that installs its functions during static initialisation finds it
// ready. Entries may be null until then, and callers test them.
PathRecordServices& pathRecordServices() {
    static PathRecordServices services;
    return services;
}

}  // namespace FStroke
}  // namespace JQ
