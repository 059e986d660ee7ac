/*
 * Lets tests drive real FBitmap node code and check afterwards what it did. The fake nodes form
 * small trees of planes, groups, multi-plane owners and a root, while the fake listener, view and
 * undo recorder append what they are told to plain vectors that a test compares with expected
 * entries. Those records keep call order, so a test can check sequence as well as content. Tests
 * that depend on services first open a ServicesScope, then install their own fakes inside it.
 */
#pragma once
// Small stand-ins for the node kinds, views, listeners, recorders and roots that the node code
// talks to, so its behaviour can be observed without the real planes.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ::testing {

inline BoundRect rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect x;
    x.set(l, t, r, b, false);
    return x;
}

// A node made for a parent that takes ownership of it.
template <typename T, typename... Args>
T* make(Args&&... args) {
    // release() gives up the smart pointer's ownership, so a node that is never handed to a parent
    // leaks.
    return std::make_unique<T>(std::forward<Args>(args)...).release();
}

// A bounded single-plane node holding its samples in memory; logs its pixel calls.
class FakePlane : public FBitmap {
  public:
    // Samples row by row, width * height of them: in a plane 100 wide, (3, 2) is element 203.
    std::vector<uint16_t> px;
    int32_t kindCode;
    std::vector<std::string> log;

    FakePlane(int32_t w, int32_t h, int32_t k = kind16Bit, uint8_t t = 0)
        : FBitmap(w, h, t), px(static_cast<size_t>(w) * h, 0), kindCode(k) {}

    // Does no bounds check. The tile methods ask inside first, but the pixel and row methods index
    // straight through here, so a test must keep their coordinates within the plane.
    uint16_t& at(int32_t x, int32_t y) { return px[static_cast<size_t>(y) * width + x]; }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Both corners are included: paint(0, 0, 3, 3, v) sets 16 samples. It leaves no log entry, so
    // a test can prepare content without disturbing the calls it checks.
    void paint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t v) {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) at(x, y) = v;
    }

    int32_t kind() const override { return kindCode; }
    bool isPlane() const override { return true; }
    bool hasPixels() const override { return true; }
    FBitmap* createEmpty(int32_t w, int32_t h, uint8_t t) override {
        return new FakePlane(w, h, kindCode, t);
    }
    // A colour without components fills with 0. Like paint, this is not logged.
    void fill(const PixVec& c, int32_t) override {
        std::fill(px.begin(), px.end(), c.size() ? c.get(0) : 0);
    }
    // Compares all samples with the first one. A plane without samples counts as not uniform, and
    // out is written only on success.
    bool getUniformColor(PixVec& out) override {
        if (px.empty() || std::any_of(px.begin(), px.end(), [&](uint16_t v) { return v != px[0]; }))
            return false;
        out = PixVec(px[0]);
        return true;
    }
    void setPixel(IntPoint p, uint16_t v, bool) override {
        log.push_back("setPixel " + std::to_string(p.x) + "," + std::to_string(p.y));
        at(p.x, p.y) = v;
    }
    void setColor(IntPoint p, const PixVec& c, bool) override {
        log.push_back("setColor " + std::to_string(p.x) + "," + std::to_string(p.y));
        at(p.x, p.y) = c.get(0);
    }
    void fillRow(IntPoint p, int32_t n, const PixVec& c, bool) override {
        log.push_back("fillRow " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                      std::to_string(n));
        for (int32_t i = 0; i < n; ++i) at(p.x + i, p.y) = c.get(0);
    }
    // One plane means one source row, so only rows[0] is read; it must hold n samples.
    void putRow(IntPoint p, int32_t n, uint16_t* const* rows, bool) override {
        log.push_back("putRow " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                      std::to_string(n));
        for (int32_t i = 0; i < n; ++i) at(p.x + i, p.y) = rows[0][i];
    }
    void getRow(IntPoint p, int32_t n, uint16_t* const* rows) override {
        log.push_back("getRow " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                      std::to_string(n));
        for (int32_t i = 0; i < n; ++i) rows[0][i] = at(p.x + i, p.y);
    }
    // Tile samples beyond the plane's edge are dropped: with a width of 100 and o.x = 64, columns
    // 0 to 35 are stored and 36 to 63 ignored.
    void writeTile(const PixBlk16& t, IntPoint o, bool) override {
        log.push_back("writeTile " + std::to_string(o.x) + "," + std::to_string(o.y));
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                if (inside(o.x + x, o.y + y)) at(o.x + x, o.y + y) = t.getPix(x, y);
    }
    // Replaces whatever out held with exactly one tile. Positions outside the plane read as 0, so
    // a tile that hangs over the edge is padded with zeros.
    void getTiles(TileList& out, IntPoint o) override {
        log.push_back("getTiles " + std::to_string(o.x) + "," + std::to_string(o.y));
        out = TileList();
        PixBlk16 t(0);
        uint16_t samples[64 * 64];
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                samples[y * 64 + x] = inside(o.x + x, o.y + y) ? at(o.x + x, o.y + y) : 0;
        t.load(samples, 0);
        out.append(t);
    }
    // Goes through getTiles, so the log shows a "getTiles" entry for this call too.
    void readTile16(PixBlk16& out, IntPoint o) override {
        TileList l;
        getTiles(l, o);
        out = l.at(0);
    }
    uint16_t tileValue(IntPoint o) override {
        // An int, because -1 must differ from every 16-bit sample to mean that nothing has been
        // read yet.
        int first = -1;
        for (int32_t y = o.y; y < o.y + 64; ++y)
            for (int32_t x = o.x; x < o.x + 64; ++x) {
                // Outside positions count as 0, as in getTiles: a plane 32 wide filled with 5
                // gives kMixedTile at the origin, since column 32 reads 0.
                const int v = inside(x, y) ? at(x, y) : 0;
                if (first < 0) first = v;
                if (v != first) return kMixedTile;
            }
        return static_cast<uint16_t>(first);
    }
};

// A folder: unbounded, extent the union of its children.
class FakeGroup : public FBitmap {
  public:
    explicit FakeGroup(int32_t k = kindGroup) : FBitmap(100, 100, 0), kindCode(k) { unbounded = 1; }
    int32_t kindCode;
    int32_t kind() const override { return kindCode; }
    bool isGroup() const override { return true; }
    uint16_t defaultValue() const override { return 0; }
    // The requested size is ignored because the group is unbounded; only the kind code carries
    // over.
    FBitmap* createEmpty(int32_t, int32_t, uint8_t) override { return new FakeGroup(kindCode); }
};

// A multi-plane owner holding its planes in slots.
class FakeMulti : public FBitmap {
  public:
    std::vector<FBitmap*> planes;
    FakeMulti(int32_t w, int32_t h) : FBitmap(w, h, 0) {}
    // The planes belong to this node and are deleted here, so they must come from new and must not
    // be deleted by the test as well.
    ~FakeMulti() override {
        for (FBitmap* p : planes) delete p;
    }
    void addPlane(FBitmap* p) {
        planes.push_back(p);
        // Set before attachSub, so that the attaching code already sees the node marked as a
        // plane.
        p->isPlaneOfOwner = 1;
        attachSub(p);
    }
    int32_t kind() const override { return kindRGB; }
    bool isMultiPlane() const override { return true; }
    int32_t planeCount() const override { return static_cast<int32_t>(planes.size()); }
    FBitmap* plane(int32_t i) const override { return planes[static_cast<size_t>(i)]; }
    void updateChannelList() override { channelColors.setRGB(); }
    // The new node starts without planes; its planeCount is 0 until addPlane is called.
    FBitmap* createEmpty(int32_t w, int32_t h, uint8_t) override { return new FakeMulti(w, h); }
};

// A root keeping its floating and edit lists.
class FakeRoot : public FakeGroup, public FBitmapRootLists {
  public:
    std::vector<FBitmap*> floatings;
    std::vector<FBitmap*> editList;
    // The root is its own root, so code that follows the root pointer from this node ends up here.
    FakeRoot() : FakeGroup(kindRoot) { root = this; }
    // Adding a node that is already listed changes nothing, so each floating node appears once.
    void addFloating(FBitmap* f) override {
        if (std::find(floatings.begin(), floatings.end(), f) == floatings.end())
            floatings.push_back(f);
    }
    void removeFloating(FBitmap* f) override { std::erase(floatings, f); }
    // Appends without looking for an existing entry, so a repeated rejoin shows up as a duplicate;
    // leaveEditList removes all entries of the node.
    void rejoinEditList(FBitmap* n) override { editList.push_back(n); }
    void leaveEditList(FBitmap* n) override { std::erase(editList, n); }
    // slot receives the position of the first match, 1 for b in a list a, b, c, and keeps its old
    // value when the node is not found.
    bool findInEditList(const FBitmap* n, int32_t& slot) const override {
        auto it = std::find(editList.begin(), editList.end(), n);
        if (it == editList.end()) return false;
        slot = static_cast<int32_t>(it - editList.begin());
        return true;
    }
};

struct Event {
    int32_t code;
    FBitmap* source;
    void* argument;
    int32_t index;
    std::string who;
    // Compares all five fields, with source and argument by address, so whole journals can be
    // compared with an expected vector.
    bool operator==(const Event&) const = default;
};

// Appends every event it hears, tagged with its own name, to a shared journal.
class FakeListener : public FBStat {
  public:
    // Not owned: the vector must outlive the listener. Sharing one between listeners shows the
    // order in which they were told, with who telling them apart.
    std::vector<Event>* journal;
    std::string name;
    int detachedCalls = 0;
    FakeListener(std::vector<Event>* j, std::string n) : journal(j), name(std::move(n)) {}
    void detached() override { ++detachedCalls; }
    // The last two integers are not recorded, so a test cannot see them in the journal.
    void event(int32_t code, FBitmap* source, void* arg, int32_t index, int32_t, int32_t) override {
        journal->push_back({code, source, arg, index, name});
    }
};

// Records what a view is told.
class FakeView : public FBitmap::Cache {
  public:
    std::vector<std::string> calls;
    std::vector<BoundRect> rects;
    const FBitmap* watched = nullptr;  // its opacity is logged with every markRect
    std::vector<uint16_t> opacityAtMark;
    int feedback = 0;

    FakeView() : Cache(4, 4) {}
    // Gives left, top, right, bottom: markRect on 1, 2, 3, 4 logs "rect 1,2,3,4".
    static std::string str(const BoundRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }
    void markRect(const BoundRect& r, bool) override {
        calls.push_back("rect " + str(r));
        rects.push_back(r);
        // Read at the moment of the call, which tells whether the node's opacity had already
        // changed when the view was notified.
        if (watched) opacityAtMark.push_back(watched->opacity);
    }
    void markPoint(IntPoint p, bool) override {
        calls.push_back("point " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void markAll(bool) override { calls.push_back("all"); }
    void markPlaneRect(const BoundRect& r, bool) override { calls.push_back("plane " + str(r)); }
    // Unlike markPoint, this logs no coordinates.
    void markPlanePoint(IntPoint, bool) override { calls.push_back("planePoint"); }
    void markPlaneAll(bool) override { calls.push_back("planeAll"); }
    void onTreeRect(const BoundRect& r, bool) override { calls.push_back("tree " + str(r)); }
    void onTreeValue(int32_t v) override { calls.push_back("value " + std::to_string(v)); }
    void refreshHook() override { calls.push_back("refresh"); }
    void followUpHook() override { calls.push_back("followUp"); }
    void stepHook() override { calls.push_back("step"); }
    void onResize() override { calls.push_back("resize"); }
    void addFeedbackObjects(Array<GStroke*>& objects) override { feedback += objects.count; }
    void addFeedbackObject(GStroke*) override { ++feedback; }
};

// Records the tiles it is told of.
class FakeRecorder : public FBitmap::UndoBase {
  public:
    // Tile coordinates in call order; a tile recorded twice appears twice.
    std::vector<std::pair<int32_t, int32_t>> tiles;
    void recordTile(int32_t tx, int32_t ty) override { tiles.emplace_back(tx, ty); }
    void apply(bool) override {}
    void discardData() override {}
    int32_t memorySize() override { return 0; }
};

// An outline object counting the live instances.
class FakeStroke : public GStroke {
  public:
    // Shared by all tests in the program, so a test should compare against the count it started
    // with unless it knows that no strokes are left.
    static inline int live = 0;
    FakeStroke() { ++live; }
    // Written out because an implicit copy would not be counted while its destructor still counts
    // down, driving live below zero. The base part is default-constructed, so a clone takes over
    // no GStroke state.
    FakeStroke(const FakeStroke&) : GStroke() { ++live; }
    ~FakeStroke() override { --live; }
    GStroke* clone() const override { return new FakeStroke(*this); }
};

// Runs a test with no services installed (a test installs the fakes it needs) and restores
// whatever was installed afterwards.
class ServicesScope {
  public:
    // The installed services are saved in the initializer list, before the body replaces them with
    // an empty set. Nested scopes therefore unwind correctly, and the destructor restores them
    // even when a failed ASSERT leaves the test early.
    ServicesScope() : saved_(FBitmap::services()) { FBitmap::services() = FBitmapServices(); }
    ~ServicesScope() { FBitmap::services() = saved_; }
    // Not copyable, since a copy would restore the saved services a second time, at the end of its
    // own life.
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

  private:
    FBitmapServices saved_;
};

}  // namespace JQ::testing
