// The root's path list against a plain model of it (a vector searched from the front): a long
// run of adds, inserts and removals, with paths coming back after removal, keeps the same order
// and the views hear the same changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "root_test_support.h"

namespace {

using namespace roottest;

// The list as the root promises it: no path twice, a listed path stays where it is, an insert
// outside the list appends.
struct PathListModel {
    std::vector<FStroke::Basis*> paths;
    std::vector<FStroke::Basis*> added, removed;
    std::vector<int32_t> insertedAt;

    bool listed(FStroke::Basis* p) const {
        return std::find(paths.begin(), paths.end(), p) != paths.end();
    }
    void add(FStroke::Basis* p) {
        if (listed(p)) return;
        paths.push_back(p);
        added.push_back(p);
    }
    void insert(int32_t index, FStroke::Basis* p) {
        if (listed(p)) return;
        const auto count = static_cast<int32_t>(paths.size());
        paths.insert(index < 0 || index >= count ? paths.end() : paths.begin() + index, p);
        insertedAt.push_back(index);
    }
    void remove(FStroke::Basis* p) {
        const auto it = std::find(paths.begin(), paths.end(), p);
        if (it == paths.end()) return;
        paths.erase(it);
        removed.push_back(p);
    }
};

std::vector<FStroke::Basis*> listOf(const FBitmapRoot& root) {
    return {root.paths.begin(), root.paths.end()};
}

TEST(RootPathOrder, AddsInsertsAndRemovalsMatchThePlainList) {
    constexpr int kPool = 48;
    std::vector<std::unique_ptr<FakePath>> pool;
    for (int i = 0; i < kPool; ++i) pool.push_back(std::make_unique<FakePath>());
    FBitmapRoot root(8, 8);
    FBitmap* layer = namedPlane("layer", 8, 8, 0);
    root.appendChild(layer, false);
    CountingView view;
    layer->addView(&view, false);
    PathListModel model;
    // A fixed pseudo-random run: every kind of step meets listed and unlisted paths alike.
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int step = 0; step < 4000; ++step) {
        FStroke::Basis* p = pool[next(kPool)].get();
        switch (next(4)) {
            case 0:
            case 1:
                root.addPath(p);
                model.add(p);
                break;
            case 2: {
                const auto index = static_cast<int32_t>(next(kPool + 4)) - 2;
                root.insertPath(index, p);
                model.insert(index, p);
                break;
            }
            default:
                root.removePath(p);
                model.remove(p);
                break;
        }
        ASSERT_EQ(listOf(root), model.paths) << "step " << step;
    }
    EXPECT_EQ(view.added, model.added);
    EXPECT_EQ(view.insertedAt, model.insertedAt);
    EXPECT_EQ(view.removed, model.removed);
    // The pool owns the paths: the root lets them go before it is destroyed.
    for (auto& p : pool) root.removePath(p.get());
    EXPECT_EQ(root.paths.count, 0);
    layer->removeView(&view, false, false);
}

TEST(RootPathOrder, PathsAddedTwiceKeepTheirFirstPlaces) {
    constexpr int kPaths = 4096;
    FBitmapRoot root(8, 8);
    std::vector<std::string> names(kPaths);
    std::vector<FStroke::Basis*> made;
    for (int i = 0; i < kPaths; ++i) {
        names[size_t(i)] = std::to_string(i);
        auto* p = new FakePath;
        p->name = names[size_t(i)].c_str();
        made.push_back(p);
    }
    for (FStroke::Basis* p : made) root.addPath(p);
    for (auto it = made.rbegin(); it != made.rend(); ++it) root.addPath(*it);
    root.insertPath(0, made.back());
    ASSERT_EQ(listOf(root), made);
    // A path taken out and added again goes to the end.
    root.removePath(made[7]);
    root.addPath(made[7]);
    EXPECT_EQ(root.paths[kPaths - 1], made[7]);
    EXPECT_EQ(root.paths[7], made[8]);
    // A copy of the root lists clones in the same order.
    std::unique_ptr<FBitmap> copy(root.convert(nullptr, 0, 0, false, false, false, false));
    auto& copied = static_cast<FBitmapRoot&>(*copy);
    ASSERT_EQ(copied.paths.count, kPaths);
    for (int32_t i = 0; i < kPaths; i += 257) {
        EXPECT_NE(copied.paths[i], root.paths[i]) << "a clone, not the same path";
        EXPECT_STREQ(copied.paths[i]->pathName(), root.paths[i]->pathName());
    }
}

}  // namespace
