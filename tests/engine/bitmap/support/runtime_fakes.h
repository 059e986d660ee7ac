#pragma once
// Fakes for the runtime tests: a heap that fails on demand and an environment that records.

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/bitmap/runtime/jq_global.h"

namespace jqtest {

class FailingHeap : public JQ::Heap {
  public:
    bool failing = false;
    std::map<void*, size_t> sizes;       // live blocks taken through this heap
    std::vector<size_t> allocatedSizes;  // sizes of the blocks taken, in order
    std::vector<size_t> releasedSizes;   // sizes of the tracked blocks given back, in order

    void* allocate(size_t size) override {
        if (failing) return nullptr;
        void* p = std::malloc(size);
        sizes[p] = size;
        allocatedSizes.push_back(size);
        return p;
    }
    void* reallocate(void* block, size_t size) override {
        if (failing) return nullptr;
        sizes.erase(block);
        void* p = std::realloc(block, size);
        sizes[p] = size;
        return p;
    }
    void release(void* block) override {
        if (!block) return;
        auto it = sizes.find(block);
        if (it != sizes.end()) {
            releasedSizes.push_back(it->second);
            sizes.erase(it);
        }
        std::free(block);
    }
};

class RecordingEnv : public JQ::JQGlobal::Env {
  public:
    FailingHeap* heap = nullptr;
    int freeCalls = 0;
    int releasesLeft = 0;  // freeMemory calls that "release" memory (ends the heap failure)
    std::vector<std::tuple<int, int, int>> warnings;
    std::vector<std::string> errors;

    void warnMemory(int32_t level, int32_t given, int32_t total) override {
        warnings.emplace_back(level, given, total);
        JQ::JQGlobal::Env::warnMemory(level, given, total);
    }
    int32_t freeMemory(size_t) override {
        ++freeCalls;
        if (releasesLeft > 0) {
            --releasesLeft;
            if (heap) heap->failing = false;
            return 1;
        }
        return 0;
    }
    void showError(const char* text) override { errors.emplace_back(text); }
};

}  // namespace jqtest
