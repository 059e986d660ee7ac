#pragma once
// The plug-in scan of start-up on a thread of its own: the main window shows and takes input
// while the folders are searched and the modules read, however large the folders are. The list
// comes back on the GUI thread when the scan ends.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/filter/plugin/scan/plugin_folder_scan.h"

class PluginScanTask {
  public:
    using Done = std::function<void(std::vector<PluginEntry> entries, bool cutShort)>;

    PluginScanTask();
    // Asks a running scan to stop and waits for it; its list is dropped.
    ~PluginScanTask();

    // Starts a scan of the folders (a running one is stopped and dropped first); done runs on
    // the GUI thread with the list once the scan ends, unless the scan was stopped before.
    void start(std::vector<PluginFolder> folders, PluginEntryReader reader, PluginScanBounds bounds,
               Done done);
    // Stops a running scan and drops its list.
    void stop();
    // From start until done has run (or the scan was stopped).
    bool running() const { return running_; }

  private:
    std::unique_ptr<QObject> receiver_;  // done is queued to it, so a task gone drops the list
    std::jthread thread_;
    uint64_t generation_ = 0;  // a list of a stopped scan still in the queue is not delivered
    bool running_ = false;
};
