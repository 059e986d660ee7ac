/*
 * Runs a folder scan on a worker thread and queues the result back to a receiver object the task
 * owns. Starting first stops and joins any earlier scan, so one worker exists at a time. A
 * generation number, changed by each stop, tells a current result from a stale one.
 */
#include "ui/app/plugin_scan_task.h"

#include <QMetaObject>
#include <utility>

PluginScanTask::PluginScanTask() : receiver_(std::make_unique<QObject>()) {}

PluginScanTask::~PluginScanTask() {
    stop();
}

void PluginScanTask::stop() {
    // A result queued under generation 1 finds 2 here after a restart and is dropped.
    ++generation_;
    running_ = false;
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void PluginScanTask::start(std::vector<PluginFolder> folders, PluginEntryReader reader,
                           PluginScanBounds bounds, Done done) {
    stop();
    running_ = true;
    const uint64_t generation = generation_;
    // The raw pointer stays valid because the destructor joins the worker before the receiver
    // goes.
    QObject* receiver = receiver_.get();
    thread_ = std::jthread([this, receiver, generation, folders = std::move(folders),
                            reader = std::move(reader), bounds,
                            done = std::move(done)](std::stop_token stopToken) mutable {
        PluginScanBudget budget(bounds, stopToken);
        std::vector<PluginEntry> entries = scanPluginFolders(folders, reader, budget);
        if (stopToken.stop_requested()) return;
        const bool cutShort = budget.cutShort();
        // Only the GUI thread touches the task's state and the program's list.
        QMetaObject::invokeMethod(
            receiver,
            [this, generation, entries = std::move(entries), cutShort,
             done = std::move(done)]() mutable {
                if (generation != generation_) return;
                running_ = false;
                // Joined and marked idle before done runs, so done may start another scan.
                if (thread_.joinable()) thread_.join();
                if (done) done(std::move(entries), cutShort);
            },
            Qt::QueuedConnection);
    });
}
