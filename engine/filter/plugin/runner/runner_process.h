#pragma once
// A started plug-in runner: the process, its message socket and the shared image block. The
// block is a sealed memfd that only this side may shrink, so a runner cannot pull pages out from
// under the host.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace JQ::Pinsel {

// Where the runner executable is: the path given by setPluginRunnerPath, else the environment
// variable LUMICRAFT_8BF_RUNNER, else lumicraft-8bf-runner beside this program.
std::filesystem::path pluginRunnerPath();
// An empty path restores the default.
void setPluginRunnerPath(const std::filesystem::path& path);

class RunnerProcess {
  public:
    RunnerProcess() = default;
    ~RunnerProcess() { stop(); }
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    // Starts the executable with the socket and the block as descriptors 3 and 4.
    bool start(const std::filesystem::path& executable);
    bool running() const { return pid_ > 0; }
    int socket() const { return socket_; }

    // Grows the block to hold at least `bytes`; false when memory is short. The mapping may
    // move, so earlier addresses of the block are stale after a call.
    bool reserve(uint64_t bytes);
    uint8_t* block() { return block_; }
    uint64_t blockBytes() const { return blockBytes_; }

    // Ends the process: asks it to quit and waits a little when `gently`, then kills it.
    void stop(bool gently = false);

  private:
    pid_t pid_ = -1;
    int socket_ = -1;
    int blockFd_ = -1;
    uint8_t* block_ = nullptr;
    uint64_t blockBytes_ = 0;
};

}  // namespace JQ::Pinsel
