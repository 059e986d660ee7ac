#pragma once
// engine_probe filter: runs one pixel filter over a picture's layer.
//   engine_probe filter CLASS IN.pam OUT.pam [name=value ...]

#include <memory>
#include <string>
#include <vector>

namespace JQ::Pinsel {
class Filter;
}

namespace engine_probe {

// One row of the probe's class table: how to make the class and set one of its keys (false:
// not a key of the class, or a value it refuses).
struct ProbeFilterClass {
    const char* name;
    std::unique_ptr<JQ::Pinsel::Filter> (*make)();
    bool (*setKey)(JQ::Pinsel::Filter& filter, const std::string& key, const std::string& value);
};

// Adds a row (filter families register theirs from registerProbeFilterClasses).
void registerProbeFilterClass(const ProbeFilterClass& row);
void registerProbeFilterClasses();

// Comma-separated whole numbers in lo..hi (at least one).
bool filterProbeList(const std::string& text, std::vector<long>& out, long lo, long hi);

int filterCommand(int argc, char** argv);

}  // namespace engine_probe
