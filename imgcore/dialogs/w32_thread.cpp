#include "imgcore/dialogs/w32_thread.h"

#include <system_error>

W32Thread::~W32Thread() {
    // A subclass should have waited; joining here keeps a forgotten thread from aborting the
    // process.
    if (thread_.joinable()) thread_.join();
}

bool W32Thread::start() {
    if (thread_.joinable()) return false;
    try {
        thread_ = std::thread([this] { exitCode_ = run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

uint32_t W32Thread::wait() {
    if (thread_.joinable()) thread_.join();
    return 0;
}
