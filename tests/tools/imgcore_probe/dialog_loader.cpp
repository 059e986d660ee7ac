#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "tests/tools/imgcore_probe/dialog_command.h"

int runDialog(int argc, char** argv, ImageLIB::FileIO& io) {
    // Beside the probe itself, never where the current folder or the environment points.
    char exe[PATH_MAX + 1] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, PATH_MAX);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    path = path.substr(0, path.rfind('/') + 1) + "imgcore_probe_dialog.so";
    void* module = path.size() > 1 ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    auto* entry =
        module
            ? reinterpret_cast<decltype(&imgcoreProbeDialog)>(dlsym(module, "imgcoreProbeDialog"))
            : nullptr;
    if (!entry) {
        std::fprintf(stderr, "imgcore_probe: cannot load the dialog command: %s\n", dlerror());
        return 1;
    }
    return entry(argc, argv, io);  // the module stays loaded until the probe ends
}
