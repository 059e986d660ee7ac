// The three usage tables and the idle packing that JQGlobal::idle drives for the 8- and 16-bit
// tables. Each table lives for the whole process (never destroyed, so super-tiles destroyed at
// exit still find it).

#include <new>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/planes/super_tile.h"
#include "engine/bitmap/tiles/tile_chunk.h"
#include "engine/bitmap/planes/usage_table.h"

namespace JQ {

namespace {

template <class Tile>
bool packOwner(SuperTileBase& owner) {
    return static_cast<SuperTileOf<Tile>&>(owner).packAll();
}

// Plugs one table into the runtime's idle step.
class TableSweeper final : public JQGlobal::IdleSweeper {
  public:
    TableSweeper(TileUsageTable& table, BlockRing& (*ring)(), bool drainsItself)
        : table_(table), ring_(ring), drainsItself_(drainsItself) {}

    void drainDeferredFree() override {
        if (!tileMemoryGone()) ring_().flush();
    }
    void restartSweep() override { restart_ = true; }
    bool sweepStep() override {
        if (drainsItself_ && (calls_++ & 63) == 63) drainDeferredFree();
        const bool restart = restart_;
        restart_ = false;
        return table_.idleStep(restart);
    }

  private:
    TileUsageTable& table_;
    BlockRing& (*ring_)();
    bool drainsItself_;
    bool restart_ = false;
    uint32_t calls_ = 0;
};

// Storage that is constructed on first use and never destroyed.
template <class T>
union Forever {
    T object;
    template <class... A>
    explicit Forever(A&&... args) : object(static_cast<A&&>(args)...) {}
    ~Forever() {}
};

TileUsageTable& table16() {
    static Forever<TileUsageTable> table(&packOwner<PixBlk16>);
    return table.object;
}

TileUsageTable& table8() {
    static Forever<TileUsageTable> table(&packOwner<PixBlk8>);
    return table.object;
}

TableSweeper& sweeper16() {
    static Forever<TableSweeper> s(table16(), &blockRing16, true);
    return s.object;
}

TableSweeper& sweeper8() {
    static Forever<TableSweeper> s(table8(), &blockRing8, false);
    return s.object;
}

// Both sweepers are plugged in together on the first use of either table.
void plugSweepers() {
    static const bool plugged = (installIdleSweepers(), true);
    (void)plugged;
}

}  // namespace

TileUsageTable& usageTable16() {
    plugSweepers();
    return table16();
}

TileUsageTable& usageTable8() {
    plugSweepers();
    return table8();
}

void installIdleSweepers() {
    JQGlobal::setIdleSweeper(JQGlobal::IdleTable::tiles16, &sweeper16());
    JQGlobal::setIdleSweeper(JQGlobal::IdleTable::tiles8, &sweeper8());
}

TileUsageTable& usageTable1() {
    static Forever<TileUsageTable> table(&packOwner<PixBlk1>);
    return table.object;
}

}  // namespace JQ
