/*
 * Settles the process's role: with the lock taken the exit code stays unset, otherwise forwarding
 * the arguments supplies it.
 */
#include "ui/app/instance_role.h"

#include <ostream>

#include "ui/app/instance_names.h"

InstanceRole takeInstanceRole(const std::vector<std::string>& arguments,
                              const DdeClientTiming& timing, std::ostream& errors) {
    InstanceRole role;
    std::optional<std::filesystem::path> folder = instanceFolder();
    if (!folder) {
        errors << "Lumicraft: no private runtime folder for the instance lock\n";
        // Without a folder there is neither a lock to take nor a socket to forward to.
        role.exitCode = 1;
        return role;
    }
    role.folder = *folder;
    role.lock = InstanceLock::tryTake(firstInstanceLockPath(role.folder));
    if (!role.lock)
        role.exitCode = forwardToRunningInstance(mainInstanceSocketPath(role.folder), arguments,
                                                 errors, timing);
    return role;
}
