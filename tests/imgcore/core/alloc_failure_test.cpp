// Allocation failures outside the transfer engine: every allocation of a call is made to
// fail in turn (this program's own operator new, armed per case), and what reaches the
// caller must be the library's memory error, never std::bad_alloc, with the library's
// state as it was before the call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "imgcore/core/dlgopt.h"
#include "xfer_fakes.h"

namespace {

// Allocations still to be made before one fails; 0: none fails.
long g_untilFailure = 0;
bool g_failed = false;

bool failThisOne() {
    if (g_untilFailure == 0 || --g_untilFailure != 0) return false;
    g_failed = true;
    return true;
}

void* allocate(std::size_t n) {
    if (failThisOne()) return nullptr;
    return std::malloc(n ? n : 1);
}

// Out of line, so that the compiler does not pair an inlined new with this free.
[[gnu::noinline]] void release(void* p) noexcept {
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

using namespace xfer_test;
using DLGOPT = ImageLIB::DLGOPT;

namespace {

std::vector<uint8_t> bytesOf(const DLGOPT* o) {
    auto* b = reinterpret_cast<const uint8_t*>(o);
    return o ? std::vector<uint8_t>(b, b + o->size) : std::vector<uint8_t>();
}

// Runs call with its 1st, 2nd, ... allocation failing until a run no longer reaches the
// failing one. A run that fails must raise iXERR IXERR_MEMORY of the class Want and
// leave state() as it was before the run. Answers how many runs failed.
template <typename Want, typename Call, typename State>
int failEachAllocation(Call call, State state) {
    int failures = 0;
    for (long n = 1; n < 100000; ++n) {
        const auto before = state();
        g_failed = false;
        g_untilFailure = n;
        try {
            call();
            g_untilFailure = 0;
            if (!g_failed) return failures;  // every allocation of the call was made
        } catch (const iXERR& e) {
            g_untilFailure = 0;
            ++failures;
            EXPECT_NE(dynamic_cast<const Want*>(&e), nullptr) << "allocation " << n;
            EXPECT_EQ(e.xerr(), IXERR_MEMORY) << "allocation " << n;
            EXPECT_STREQ(e.xmsg(), "メモリが不足しています。");
            EXPECT_TRUE(state() == before) << "allocation " << n;
        } catch (const std::bad_alloc&) {
            g_untilFailure = 0;
            ADD_FAILURE() << "std::bad_alloc escaped at allocation " << n;
        } catch (...) {
            g_untilFailure = 0;
            ADD_FAILURE() << "an unexpected exception at allocation " << n;
        }
    }
    ADD_FAILURE() << "the call never ran to its end";
    return failures;
}

class AllocFailureTest : public ::testing::Test, protected TwoFormats {};

}  // namespace

TEST_F(AllocFailureTest, BuildingTheDefaultsKeepsTheOldOnes) {
    FakeFormat gif{"GIF", "gif\0", "GIF\0*.gif\0", 13};
    io.count = 3;
    io.io[2] = &gif;
    auto defaults = [] {
        return std::make_pair(ImageLIB::defaultOpenFileDLGOPT,
                              std::vector{bytesOf(ImageLIB::defaultOpenFileDLGOPT),
                                          bytesOf(ImageLIB::defaultSaveFileDLGOPT),
                                          bytesOf(factoryFileDLGOPT(0).blob()),
                                          bytesOf(factoryFileDLGOPT(1).blob())});
    };
    EXPECT_GT(failEachAllocation<iXERR>([&] { ImageLIB::initFileDLGOPT(io, false); }, defaults), 4);
    EXPECT_EQ(ImageLIB::defaultOpenFileDLGOPT->typeNum(), 4);  // the last run made them
    EXPECT_EQ(ImageLIB::defaultOpenFileDLGOPT, currentFileDLGOPT(0).blob());
}

TEST_F(AllocFailureTest, ReadingTheOptionsFileKeepsTheTargets) {
    const std::string file = dir.path("Imgcore.dat");
    currentFileDLGOPT(0).blob()->dlgInfo("jpg")->user = 9;
    ImageLIB::writeFileDLGOPT(file.c_str(), &currentFileDLGOPT(0), &currentFileDLGOPT(1));
    ImageLIB::FileDLGOPT open, save;
    auto targets = [&] { return std::vector{bytesOf(open.blob()), bytesOf(save.blob())}; };
    EXPECT_GT(failEachAllocation<iXERR>(
                  [&] { ImageLIB::readFileDLGOPT(file.c_str(), &open, &save); }, targets),
              2);
    EXPECT_EQ(open.blob()->dlgInfo("jpg")->user, 9);
    EXPECT_EQ(save.blob()->kind(), 1);
}

TEST_F(AllocFailureTest, CopyingAndMergingBlobs) {
    const DLGOPT* open = currentFileDLGOPT(0).blob();
    ImageLIB::FileDLGOPT target;
    auto targetBytes = [&] { return bytesOf(target.blob()); };
    EXPECT_EQ(failEachAllocation<iXERR>([&] { target = open; }, targetBytes), 1);
    EXPECT_EQ(bytesOf(target.blob()), bytesOf(open));
    EXPECT_EQ(failEachAllocation<iXERR>([&] { ImageLIB::FileDLGOPT copy(target); }, targetBytes),
              1);

    ImageLIB::FileDLGOPT merged;
    auto mergedBytes = [&] { return bytesOf(merged.blob()); };
    EXPECT_GT(failEachAllocation<iXERR>([&] { merged = ImageLIB::openOPT(open); }, mergedBytes), 1);
    EXPECT_EQ(bytesOf(merged.blob()), bytesOf(open));
}

// The facade's own allocations (the format table, the result options) and the engine's
// leave the library as ImageLIB::Err.
TEST_F(AllocFailureTest, LoadAndSaveRaiseTheLibrarysError) {
    jpg.image = gradient(3, 2);
    jpg.fileDpi = 200;
    const std::string in = dir.file("a.jpg");
    MemSink sink;
    auto nothing = [] { return 0; };
    EXPECT_GT(failEachAllocation<ImageLIB::Err>(
                  [&] { lib.load(in.c_str(), sink, io, false, nullptr, false); }, nothing),
              3);
    EXPECT_EQ(sink.rows.px, jpg.image.px);
    EXPECT_EQ(sink.told.xResolution, 200);

    MemSource src(gradient(2, 2));
    const std::string out = dir.path("b.jpg");
    EXPECT_GT(failEachAllocation<ImageLIB::Err>(
                  [&] { lib.save(out.c_str(), src, io, false, nullptr, false); }, nothing),
              3);
    EXPECT_EQ(jpg.written.px, src.image.px);
}
