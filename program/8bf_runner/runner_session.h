#pragma once
// The runner's side of one plug-in module: loads it, answers the host's messages, calls the
// entry with a record of its own and forwards the plug-in's host callbacks. The buffer and
// handle suites are served here, so the plug-in's blocks never cross to the host.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"
#include "engine/filter/plugin/runner/runner_protocol.h"
#include "program/8bf_runner/runner_tables.h"

class RunnerSession {
  public:
    RunnerSession(int socketFd, int sharedFd);
    ~RunnerSession();
    RunnerSession(const RunnerSession&) = delete;
    RunnerSession& operator=(const RunnerSession&) = delete;

    // Answers the host until it quits or goes away; the process's exit code.
    int serve();

    // The session whose plug-in is running: the callbacks receive no context of their own.
    static RunnerSession& current();

    // Callbacks the plug-in reaches through the record.
    int16_t abortFlag() const { return abortFlag_; }
    void progress(int32_t done, int32_t total);
    int16_t advanceState();
    int16_t colorServices(L8bfColorServicesInfo* info);
    int16_t displayPixels(const L8bfPixelMap* source, const L8bfRect* srcRect, int32_t dstRow,
                          int32_t dstCol, L8bfDisplayTarget* target);
    int16_t getProperty(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple,
                        L8bfHandle* complex);
    int16_t setProperty(uint32_t signature, uint32_t key, int32_t index, intptr_t simple);
    int16_t countResources(uint32_t type);
    L8bfHandle getResource(uint32_t type, int16_t index);
    void deleteResource(uint32_t type, int16_t index);
    int16_t addResource(uint32_t type);

    RunnerBlockTable& handles() { return handles_; }
    RunnerBlockTable& buffers() { return buffers_; }
    int32_t maxSpace() const { return record_.maxSpace; }

  private:
    void onOpen(JQ::Pinsel::PluginWire::WireReader& in);
    void onHasEntry(JQ::Pinsel::PluginWire::WireReader& in);
    void onCall(JQ::Pinsel::PluginWire::WireReader& in);
    void onAbout(JQ::Pinsel::PluginWire::WireReader& in);
    L8bfEntryProc entry(const std::string& name);
    // Takes the host's record, abort flag and buffer places.
    void applyHostState(const JQ::Pinsel::PluginWire::HostState& state);
    // Sends a callback and waits for the host's reply; the reader stands after the host state.
    JQ::Pinsel::PluginWire::WireReader forward(JQ::Pinsel::PluginWire::CallbackKind kind,
                                               const JQ::Pinsel::PluginWire::WireWriter& args);
    void send(JQ::Pinsel::PluginWire::MessageKind kind,
              const JQ::Pinsel::PluginWire::WireWriter& payload);
    [[noreturn]] void hostGone();
    void installCallbacks();

    int socket_;
    int sharedFd_;
    uint8_t* shared_ = nullptr;
    uint64_t sharedBytes_ = 0;
    void* module_ = nullptr;
    std::map<std::string, L8bfEntryProc> entries_;
    FilterRecord record_{};
    L8bfPlatformData platform_{};
    int16_t abortFlag_ = 0;
    RunnerBlockTable handles_;
    RunnerBlockTable buffers_;
    JQ::Pinsel::PluginWire::Frame reply_;
};
