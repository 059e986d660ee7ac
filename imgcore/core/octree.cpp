/*
 * Reduces a stream of colours to a bounded set by summing them in the leaves of a tree. insert()
 * follows or builds the path of a colour, add() then merges until the leaf count fits, and
 * palette() averages the sums of each leaf into an entry. Nodes live in blocks the tree owns and
 * pass through a free list when merged away.
 */
#include "imgcore/core/octree.h"

namespace {
constexpr int kBlock = 1024;
}

Octree::Octree(int maxLeaves) : m_maxLeaves(maxLeaves < 1 ? 1 : maxLeaves) {}

Octree::~Octree() = default;

OctreeNode* Octree::newNode() {
    if (m_free) {
        // The link that chained the node in the free list must not survive, so the node is reset
        // to its defaults before reuse.
        OctreeNode* n = m_free;
        m_free = n->next;
        *n = OctreeNode{};
        return n;
    }
    if (m_blocks.empty() || m_blockUsed == kBlock) {
        m_blocks.push_back(std::make_unique<OctreeNode[]>(kBlock));
        m_blockUsed = 0;
    }
    return &m_blocks.back()[m_blockUsed++];
}

void Octree::freeNode(OctreeNode* n) {
    n->next = m_free;
    m_free = n;
}

void Octree::add(int red, int green, int blue) {
    insert(red, green, blue);
    while (m_leaves > m_maxLeaves) reduce();
}

bool Octree::addDistinct(int red, int green, int blue) {
    insert(red, green, blue);
    return m_leaves <= m_maxLeaves;
}

void Octree::insert(int red, int green, int blue) {
    OctreeNode** slot = &m_root;
    for (int level = 0;; ++level) {
        OctreeNode* n = *slot;
        if (!n) {
            n = *slot = newNode();
            if (level == kDepth) {
                n->leaf = true;
                ++m_leaves;
            } else {
                n->next = m_reducible[static_cast<size_t>(level)];
                m_reducible[static_cast<size_t>(level)] = n;
            }
        }
        if (n->leaf) {
            ++n->pixels;
            n->red += static_cast<uint64_t>(red);
            n->green += static_cast<uint64_t>(green);
            n->blue += static_cast<uint64_t>(blue);
            break;
        }
        const int shift = 7 - level;
        // Red gives bit 2, green bit 1 and blue bit 0: the colour 255, 0, 128 at level 0 goes to
        // child 4 + 0 + 1 = 5.
        const int index =
            (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
        slot = &n->child[index];
    }
}

void Octree::reduce() {
    // The deepest non-empty list is taken first, so the children of the node found are leaves with
    // sums ready to add.
    int level = kDepth - 1;
    while (level > 0 && !m_reducible[static_cast<size_t>(level)]) --level;
    OctreeNode* n = m_reducible[static_cast<size_t>(level)];
    if (!n) {  // nothing left to merge: only possible with a single leaf
        m_maxLeaves = m_leaves;
        return;
    }
    m_reducible[static_cast<size_t>(level)] = n->next;
    int merged = 0;
    for (OctreeNode*& c : n->child) {
        if (!c) continue;
        n->pixels += c->pixels;
        n->red += c->red;
        n->green += c->green;
        n->blue += c->blue;
        freeNode(c);
        c = nullptr;
        ++merged;
    }
    n->leaf = true;
    // Merging three children changes the count by 1 - 3 = -2; an only child changes nothing, so
    // add() may loop again.
    m_leaves += 1 - merged;
}

namespace {
void walk(const OctreeNode* n, RGB32_t* entries, int capacity, int& count) {
    if (!n) return;
    if (n->leaf) {
        if (count < capacity && n->pixels) {
            entries[count++] = RGB32_t{static_cast<uint8_t>(n->blue / n->pixels),
                                       static_cast<uint8_t>(n->green / n->pixels),
                                       static_cast<uint8_t>(n->red / n->pixels), 255};
        }
        return;
    }
    for (const OctreeNode* c : n->child) walk(c, entries, capacity, count);
}
}  // namespace

int Octree::palette(RGB32_t* entries, int capacity) const {
    int count = 0;
    walk(m_root, entries, capacity, count);
    return count;
}
