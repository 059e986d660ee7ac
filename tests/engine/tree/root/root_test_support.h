#pragma once
// Fakes of the root's neighbours: undo records that log what they were made for, a path with
// fixed record fields, a pending action, a view that counts what it hears, and the edit-mask
// maker. NeighbourFakes installs them for one test and puts the previous ones back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace roottest {

using namespace JQ;

// A record that names what it was made for in the shared log.
class LoggedRecord : public FBitmap::UndoBase {
  public:
    LoggedRecord(std::vector<std::string>& log, std::string what)
        : log_(log), what_(std::move(what)) {}
    ~LoggedRecord() override { log_.push_back("deleted " + what_); }
    void recordTile(int32_t, int32_t) override {}
    void apply(bool) override {}
    void discardData() override {}
    int32_t memorySize() override { return 0; }
    const std::string& what() const { return what_; }

  private:
    std::vector<std::string>& log_;
    std::string what_;
};

class FakeUndoList : public EditUndoList {
  public:
    std::vector<std::unique_ptr<FBitmap::UndoBase>> records;

    void append(FBitmap::UndoBase* r) override { records.emplace_back(r); }
    void takeRecordsFrom(EditUndoList& other) override {
        auto& theirs = static_cast<FakeUndoList&>(other).records;
        for (auto& r : theirs) records.push_back(std::move(r));
        theirs.clear();
    }
    int32_t recordCount() const override { return static_cast<int32_t>(records.size()); }
    void recordTile(int32_t, int32_t) override {}
    void apply(bool) override {}
    void discardData() override {}
    int32_t memorySize() override { return 0; }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(static_cast<LoggedRecord&>(*r).what());
        return out;
    }
};

// Records are named by the layers' names: "active+ a b", "childDel 3 a", "tiles parent".
class FakeUndoRecords : public EditUndoRecords {
  public:
    std::vector<std::string> log;

    EditUndoList* newList() override { return new FakeUndoList; }
    FBitmap::UndoBase* activeChild(FBitmap&, std::span<FBitmap* const> layers,
                                   bool inList) override {
        std::string what = inList ? "active+" : "active-";
        for (FBitmap* l : layers) what += " " + std::string(l->name.c_str());
        return made(what);
    }
    FBitmap::UndoBase* childDeleted(FBitmap&, int32_t index, FBitmap& child) override {
        auto* r = made("childDel " + std::to_string(index) + " " + child.name.c_str());
        owned.emplace_back(&child);  // the record owns the removed child
        return r;
    }
    FBitmap::UndoBase* tileRecorder(FBitmap& layer) override {
        return made("tiles " + std::string(layer.name.c_str()));
    }

    std::vector<std::unique_ptr<FBitmap>> owned;

  private:
    FBitmap::UndoBase* made(const std::string& what) {
        log.push_back("made " + what);
        return new LoggedRecord(log, what);
    }
};

// A path with the fields of its archive record.
class FakePath : public FStroke::Basis {
  public:
    const char* name = nullptr;
    int32_t links[2] = {-1, -1};
    std::vector<int32_t> guides[2];
    std::vector<uint8_t> body;
    int* deletions = nullptr;

    ~FakePath() override {
        if (deletions) ++*deletions;
    }
    void setEditable(bool) override {}
    int32_t refreshUnits() override { return 0; }
    Basis* clone() const override {
        auto* c = new FakePath(*this);
        c->deletions = nullptr;
        return c;
    }
    const char* pathName() const override { return name; }
    int32_t linkedElementIndex(int32_t which) const override { return links[which]; }
    int32_t guideCount(int32_t list) const override {
        return static_cast<int32_t>(guides[list].size());
    }
    int32_t guideIndex(int32_t list, int32_t entry) const override {
        return guides[list][static_cast<size_t>(entry)];
    }
    void writeBody(ARCBase& arc) const override {
        arc.write(body.data(), static_cast<int32_t>(body.size()));
    }
};

class FakeAid : public Pinsel::PendingAid {
  public:
    FakeAid(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~FakeAid() override { log_.push_back("delete " + name_); }
    void commitPending(int32_t value) override {
        log_.push_back("commit " + name_ + " " + std::to_string(value));
    }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

// A view that counts the tree messages it receives.
class CountingView : public FBitmap::Cache {
  public:
    CountingView() : Cache(1, 1) {}
    int treeRects = 0;
    int treeValues = 0;
    int refreshes = 0;
    int steps = 0;
    std::vector<FStroke::Basis*> added;
    std::vector<FStroke::Basis*> removed;
    std::vector<int32_t> insertedAt;
    void onTreeRect(const BoundRect&, bool) override { ++treeRects; }
    void onTreeValue(int32_t) override { ++treeValues; }
    void refreshHook() override { ++refreshes; }
    void stepHook() override { ++steps; }
    void addPathView(FStroke::Basis* p) override { added.push_back(p); }
    void removePathView(FStroke::Basis* p) override { removed.push_back(p); }
    void insertPathView(int32_t index, FStroke::Basis*) override { insertedAt.push_back(index); }
};

// The edit-mask maker of the storage code: the source's coverage thresholded into 1 bit.
inline FBitmap* fakeCreate1BitMask(FBitmap& layer, bool fromOpeque, int32_t) {
    FBitmap* source = fromOpeque ? layer.opequePlane : &layer;
    if (!source || !source->isPlane()) return nullptr;
    FBitmap* mask = FBitmap::createPlane(layer.width, layer.height, 0, 1, nullptr);
    for (int32_t y = 0; y < layer.height; y += 64) {
        for (int32_t x = 0; x < layer.width; x += 64) {
            PixBlk16 t;
            source->readTile16(t, {x, y});
            mask->writeTile(t, {x, y}, false);
        }
    }
    return mask;
}

// Installs the fakes (and the tree's own services) for the lifetime of the object.
class NeighbourFakes {
  public:
    FakeUndoRecords records;

    NeighbourFakes() : saved_(rootNeighbours()), savedMask_(FBitmap::services().create1BitMask) {
        installTreeServices();
        rootNeighbours().undoRecords = &records;
        FBitmap::services().create1BitMask = &fakeCreate1BitMask;
    }
    ~NeighbourFakes() {
        rootNeighbours() = saved_;
        FBitmap::services().create1BitMask = savedMask_;
    }
    NeighbourFakes(const NeighbourFakes&) = delete;
    NeighbourFakes& operator=(const NeighbourFakes&) = delete;

  private:
    RootNeighbours saved_;
    FBitmap* (*savedMask_)(FBitmap&, bool, int32_t);
};

// An 8-bit plane of the size filled with a value, named.
inline FBitmap* namedPlane(const char* name, int32_t w, int32_t h, uint16_t fill) {
    FBitmap* p = FBitmap::createPlane(w, h, 0, 8, nullptr);
    p->fill(PixVec(fill), 0);
    p->name = String(name);
    return p;
}

}  // namespace roottest
