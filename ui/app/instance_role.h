#pragma once
// Which role this process takes at start-up: the running instance (it holds the lock until it
// ends) or a second start, which waits for the running instance to become ready, hands over its
// arguments and ends.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ui/app/dde_client.h"
#include "ui/app/instance_lock.h"

struct InstanceRole {
    std::optional<InstanceLock> lock;  // set: this process is the running instance
    std::filesystem::path folder;      // where the lock and the socket live
    std::optional<int> exitCode;       // set: a second start that is done (0, or 1 on failure)
};

// Takes the lock, or forwards the arguments (the program's name left out) to the instance
// that holds it.
InstanceRole takeInstanceRole(const std::vector<std::string>& arguments,
                              const DdeClientTiming& timing, std::ostream& errors);
