/*
 * Starts the runner executable with a socket and a memory file, grows the mapping of that file on
 * demand, and tears everything down again. start() fills the members only when the spawn
 * succeeded, and reserve() works only after that. stop() returns the object to its empty state, so
 * it can run repeatedly and comes first in start(). The path lookup is separate and guarded by its
 * own mutex.
 */
#include "engine/filter/plugin/runner/runner_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/filter/plugin/runner/runner_protocol.h"

extern char** environ;

namespace JQ::Pinsel {

namespace {

std::mutex runnerPathMutex;
std::filesystem::path runnerPathOverride;

// Moves a descriptor above the ones the child is given, close-on-exec.
int runnerLiftDescriptor(int fd) {
    // Without the lift, a block descriptor that happened to be 3 would be overwritten when the
    // socket is duplicated onto 3 in the child. The old descriptor is closed even if the
    // duplication fails; the result is then negative.
    int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return lifted;
}

}  // namespace

std::filesystem::path pluginRunnerPath() {
    {
        std::lock_guard lock(runnerPathMutex);
        if (!runnerPathOverride.empty()) return runnerPathOverride;
    }
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("LUMICRAFT_8BF_RUNNER"); env != nullptr && *env != 0)
        return env;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the bare name remains, which posix_spawn resolves against the
    // current directory without searching PATH.
    return (ec ? std::filesystem::path() : self.parent_path()) / "lumicraft-8bf-runner";
}

void setPluginRunnerPath(const std::filesystem::path& path) {
    std::lock_guard lock(runnerPathMutex);
    runnerPathOverride = path;
}

bool RunnerProcess::start(const std::filesystem::path& executable) {
    stop();
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    int hostEnd = runnerLiftDescriptor(pair[0]);
    int childEnd = runnerLiftDescriptor(pair[1]);
    int blockFd = ::memfd_create("lumicraft-8bf-block", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (blockFd >= 0) blockFd = runnerLiftDescriptor(blockFd);
    // After the seal no holder of the descriptor can shorten the file, this process included, so
    // reserve() only grows it. A shortened file would make access to the mapped pages raise
    // SIGBUS.
    if (hostEnd < 0 || childEnd < 0 || blockFd < 0 ||
        ::fcntl(blockFd, F_ADD_SEALS, F_SEAL_SHRINK) != 0) {
        for (int fd : {hostEnd, childEnd, blockFd})
            if (fd >= 0) ::close(fd);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates at 3 and 4 lose the close-on-exec flag and survive into the runner, while the
    // lifted originals close there.
    posix_spawn_file_actions_adddup2(&actions, childEnd, 3);
    posix_spawn_file_actions_adddup2(&actions, blockFd, 4);
    std::string program = executable.string();
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    // The host drops its copy of the child's end next, so that the runner's death shows as end of
    // stream instead of an endless wait.
    posix_spawn_file_actions_destroy(&actions);
    ::close(childEnd);
    if (spawned != 0) {
        ::close(hostEnd);
        ::close(blockFd);
        return false;
    }
    pid_ = pid;
    socket_ = hostEnd;
    blockFd_ = blockFd;
    return true;
}

bool RunnerProcess::reserve(uint64_t bytes) {
    if (bytes <= blockBytes_) return true;
    if (blockFd_ < 0) return false;
    // Whole pages, with room to grow so that tile after tile does not remap.
    uint64_t want = (bytes + bytes / 4 + 0xFFFF) & ~uint64_t(0xFFFF);
    // A request for 100000 bytes makes want 131072: 125000 with the quarter added, rounded up to a
    // multiple of 65536. The file must grow before the mapping, as pages past its end cannot be
    // touched.
    if (::ftruncate(blockFd_, static_cast<off_t>(want)) != 0) return false;
    void* at = block_ == nullptr
                   ? ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_SHARED, blockFd_, 0)
                   : ::mremap(block_, blockBytes_, want, MREMAP_MAYMOVE);
    // On failure the old mapping and its size stay valid, so the block can still be used at its
    // former length.
    if (at == MAP_FAILED) return false;
    block_ = static_cast<uint8_t*>(at);
    blockBytes_ = want;
    return true;
}

void RunnerProcess::stop(bool gently) {
    if (pid_ > 0) {
        bool ended = false;
        if (gently && socket_ >= 0) {
            PluginWire::sendFrame(socket_, static_cast<uint32_t>(PluginWire::MessageKind::quit),
                                  {});
            // Up to 40 checks with 5 ms between them give the runner about 200 ms to quit.
            for (int i = 0; i < 40 && !ended; ++i) {
                ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // SIGKILL cannot be ignored, so the blocking waitpid that follows returns and leaves no
        // zombie.
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    if (socket_ >= 0) ::close(socket_);
    if (blockFd_ >= 0) ::close(blockFd_);
    if (block_ != nullptr) ::munmap(block_, blockBytes_);
    socket_ = blockFd_ = -1;
    block_ = nullptr;
    blockBytes_ = 0;
}

}  // namespace JQ::Pinsel
