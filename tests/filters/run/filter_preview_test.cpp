#include <gtest/gtest.h>

#include "tests/filters/run/filter_run_support.h"

using namespace filterruntest;

namespace {

struct PreviewFixture {
    Doc doc{40, 40};
    RunLog log;
    DirectView view{log};
    std::unique_ptr<CFilterBase> command = std::make_unique<CFilterBase>();
    std::vector<uint16_t> before = samples(*doc.layer);

    PreviewFixture() {
        doc.aim(command->engineContext);
        command->view = &view;
    }
    void join() {
        if (command->worker.joinable()) command->worker.join();
    }
};

TEST(FilterPreview, ARunKeepsItsUndoListAndANullRequestRestoresTheBytes) {
    PreviewFixture f;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 4));
    f.join();
    EXPECT_EQ(f.command->running.load(), 0);
    EXPECT_EQ(f.command->finished.load(), 1);
    EXPECT_NE(f.command->engineContext.keptList(), nullptr);
    const std::vector<uint16_t> after = samples(*f.doc.layer);
    ASSERT_EQ(after.size(), f.before.size());
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], 65535 - f.before[i]) << i;
    EXPECT_EQ(f.view.busy.load(), 0) << "the end message clears the busy flag";

    f.command->startPreview(nullptr);
    EXPECT_FALSE(f.command->worker.joinable()) << "a null request starts no worker";
    EXPECT_EQ(samples(*f.doc.layer), f.before);
    EXPECT_EQ(f.command->engineContext.keptList(), nullptr);
    EXPECT_EQ(f.command->currentFilter, nullptr);
    EXPECT_EQ(f.log.take(),
              (std::vector<std::string>{"1125", "run a", "1124", "done a", "1126", "delete a"}));
    EXPECT_EQ(f.view.waits, 0) << "a finished worker needs no stop";
}

// Requests made while an older run is being stopped replace each other: one stop, one rollback,
// and only the last request runs.
TEST(FilterPreview, RequestsDuringARunningPreviewRunOnlyTheLast) {
    PreviewFixture f;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 100000, true));
    waitFor(f.view.progressSeen);
    f.view.whileWaiting = [&] {
        f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "c", 2));
        f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "d", 2));
        EXPECT_EQ(filterPendingRequests(), 3);
    };
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "b", 2));
    f.join();
    EXPECT_EQ(f.view.waits, 1) << "one stop";
    EXPECT_EQ(filterPendingRequests(), 0);
    EXPECT_EQ(f.log.take(),
              (std::vector<std::string>{"1125", "run a", "1124", "delete b", "delete c", "1126",
                                        "delete a", "1125", "run d", "done d", "1126"}));
    // The layer shows one negative of the original (a's rolled back, d's applied).
    const std::vector<uint16_t> after = samples(*f.doc.layer);
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], 65535 - f.before[i]) << i;
    f.command->startPreview(nullptr);
    EXPECT_EQ(samples(*f.doc.layer), f.before);
}

// Deleting the command while its worker runs (closing the document, a failed dialog) stops and
// joins the worker before its members go, and rolls the kept preview back.
TEST(FilterPreview, DeletingTheCommandStopsItsWorkerAndRollsBack) {
    PreviewFixture f;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 100000, true));
    waitFor(f.view.progressSeen);
    f.command.reset();
    EXPECT_EQ(samples(*f.doc.layer), f.before);
    EXPECT_EQ(f.view.waits, 1);
    EXPECT_EQ(f.log.take(),
              (std::vector<std::string>{"1125", "run a", "1124", "1126", "delete a"}));
}

// A target the layer lacks (no plane for the channel) leaves nothing to run.
TEST(FilterPreview, NoTargetRunsNothing) {
    PreviewFixture f;
    f.command->engineContext.target = nullptr;
    f.command->startPreview(std::make_unique<SteppedNegative>(f.log, "a", 2));
    EXPECT_FALSE(f.command->worker.joinable());
    EXPECT_EQ(f.command->running.load(), 0);
    EXPECT_EQ(f.log.take(), (std::vector<std::string>{"delete a"}));
}

}  // namespace
