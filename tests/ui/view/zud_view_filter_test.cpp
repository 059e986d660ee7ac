// The view's filter commands offscreen: a Filter-menu command runs its record on the worker, the
// end message leaves one undo step and the repeat command on; the recorder gets one step with
// the command's code and record; Ctrl+G is off before a confirmed run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/buffered/filter_buff_memory.h"
#include "filters/blurs/blur_commands.h"
#include "filters/filter_makers.h"
#include "filters/records/filter_point_commands.h"
#include "filters/run/filter_runner.h"
#include "tests/ui/view/view_test_support.h"

namespace {

struct FilterViewRecorder {
    static inline bool recording = false;
    static inline std::vector<std::pair<int32_t, std::vector<uint8_t>>> steps;
};

// Handles the worker's messages until the document is idle and no run is left.
bool settleFilterRun(viewtest::ShownView& shown) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (shown.busy == 0 && filterPendingRequests() == 0) {
            // One more round for the deferred release of the finished command.
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

std::array<uint16_t, 3> filterViewPixel(JQ::FBitmap& layer, int32_t x, int32_t y) {
    JQ::PixVec c;
    layer.getColor({x, y}, c);
    return {c.get(0), c.get(1), c.get(2)};
}

}  // namespace

TEST(ZudViewFilter, MenuCommandRunsOnTheWorkerLeavesOneUndoStepAndRecords) {
    registerFilterCommandMakers();
    filterCommandIds() = {};
    auto doc = viewtest::uniformDocument(70, 40, 10000, 40000, 30000);
    viewtest::ShownView shown(doc, 120, 80);

    CCmdUI before(33401);
    ASSERT_TRUE(shown.view->OnCmdMsg(33401, &before));
    EXPECT_FALSE(before.enabled()) << "Ctrl+G before any confirmed run";

    docHost().isRecording = [] { return FilterViewRecorder::recording; };
    docHost().appendRecorderStep = [](int32_t id, const uint8_t* block, int32_t size) {
        FilterViewRecorder::steps.emplace_back(
            id, std::vector<uint8_t>(block, block + (block ? size : 0)));
    };
    FilterViewRecorder::recording = true;
    CFilterPostalization::staticRecord() = {{CFilterPostalization::kTag, 2}};
    ASSERT_TRUE(shown.view->OnCmdMsg(CFilterPostalization::kCommandId, nullptr));
    ASSERT_TRUE(settleFilterRun(shown));
    FilterViewRecorder::recording = false;

    EXPECT_EQ(filterViewPixel(*doc.layer, 5, 5), (std::array<uint16_t, 3>{0, 65535, 0}));
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    EXPECT_EQ(filterCommandIds().last, CFilterPostalization::kCommandId);
    ASSERT_EQ(FilterViewRecorder::steps.size(), 1u);
    EXPECT_EQ(FilterViewRecorder::steps[0].first, 503);
    EXPECT_EQ(FilterViewRecorder::steps[0].second,
              (std::vector<uint8_t>{0x57, 0x0C, 0, 0, 2, 0, 0, 0}));  // 3159, 2

    CCmdUI after(33401);
    ASSERT_TRUE(shown.view->OnCmdMsg(33401, &after));
    EXPECT_TRUE(after.enabled());
    // Undo takes the layer back; Ctrl+G runs the command again as a second step.
    shown.state.undo.undo();
    EXPECT_EQ(filterViewPixel(*doc.layer, 5, 5), (std::array<uint16_t, 3>{10000, 40000, 30000}));
    ASSERT_TRUE(shown.view->OnCmdMsg(33401, nullptr));
    ASSERT_TRUE(settleFilterRun(shown));
    EXPECT_EQ(filterViewPixel(*doc.layer, 5, 5), (std::array<uint16_t, 3>{0, 65535, 0}));
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    EXPECT_EQ(FilterViewRecorder::steps.size(), 1u) << "not recording any more";
    docHost().isRecording = nullptr;
    docHost().appendRecorderStep = nullptr;
}

TEST(ZudViewFilter, BusyDocumentOrMissingCommandRunsNothing) {
    registerFilterCommandMakers();
    auto doc = viewtest::uniformDocument(20, 20, 10000, 40000, 30000);
    viewtest::ShownView shown(doc, 60, 60);
    shown.view->runFilter(nullptr);
    shown.busy = 1;
    CFilterPostalization::staticRecord() = {{CFilterPostalization::kTag, 2}};
    shown.view->onFilterCommand(CFilterPostalization::kCommandId);
    shown.busy = 0;
    QCoreApplication::processEvents();
    EXPECT_EQ(filterViewPixel(*doc.layer, 5, 5), (std::array<uint16_t, 3>{10000, 40000, 30000}));
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
    shown.view->setBusy(1);
    EXPECT_EQ(shown.busy, 1);
    shown.view->setBusy(0);
}

// The buffered driver keeps a run's buffers for the final run after a preview; a closing view
// gives them back.
TEST(ZudViewFilter, ClosingViewGivesTheDriverBuffersBack) {
    registerFilterCommandMakers();
    filterCommandIds() = {};
    auto doc = viewtest::uniformDocument(70, 40, 10000, 40000, 30000);
    {
        viewtest::ShownView shown(doc, 120, 80);
        CFilterMirrage::staticRecord() = CFilterMirrage::defaultRecord();
        ASSERT_TRUE(shown.view->OnCmdMsg(CFilterMirrage::kCommandId, nullptr));
        ASSERT_TRUE(settleFilterRun(shown));
        EXPECT_EQ(shown.state.undo.undoCount(), 1);
        EXPECT_GT(JQ::Pinsel::keptFilterBuffBytes(), 0u) << "the whole-region run's block is kept";
    }
    EXPECT_EQ(JQ::Pinsel::keptFilterBuffBytes(), 0u);
}
