#pragma once
// The octree colour reduction: pixels go down the tree by their colour bits from the top
// bit; whenever there are more leaves than allowed, the most recently added reducible node
// of the deepest level is merged into one leaf.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "imgcore/core/pixel_types.h"

struct OctreeNode {
    bool leaf = false;
    uint32_t pixels = 0;
    uint64_t red = 0, green = 0, blue = 0;  // 64-bit: no overflow on any image size
    OctreeNode* child[8] = {};
    OctreeNode* next = nullptr;  // next node of its level's reducible list
};

class Octree {
  public:
    static constexpr int kDepth = 8;

    // maxLeaves is raised to 1 when smaller.
    explicit Octree(int maxLeaves);
    ~Octree();
    Octree(const Octree&) = delete;
    Octree& operator=(const Octree&) = delete;

    void add(int red, int green, int blue);
    // Adds without merging; false once the tree holds more colours than its maximum (the tree
    // is then over its size and only good for dropping).
    bool addDistinct(int red, int green, int blue);
    int leaves() const { return m_leaves; }
    // Writes one opaque entry per leaf, depth first, children in index order; answers the
    // number written (at most `capacity`).
    int palette(RGB32_t* entries, int capacity) const;

  private:
    void insert(int red, int green, int blue);
    OctreeNode* newNode();
    void freeNode(OctreeNode* n);
    void reduce();

    OctreeNode* m_root = nullptr;
    int m_leaves = 0;
    int m_maxLeaves;
    std::array<OctreeNode*, kDepth + 1> m_reducible{};  // head = added last
    // Nodes come from blocks; freed ones are reused first.
    std::vector<std::unique_ptr<OctreeNode[]>> m_blocks;
    int m_blockUsed = 0;
    OctreeNode* m_free = nullptr;
};
