#pragma once
// The image buffers of the last host advance, mirrored in the runner's shared block: the host's
// input, mask and (prefilled) output go in after an advance, the plug-in's output comes back
// before the host writes it back.

#include <cstdint>

#include "engine/filter/plugin/lumicraft_8bf.h"
#include "engine/filter/plugin/runner/runner_protocol.h"

namespace JQ::Pinsel {

class RunnerProcess;

// Rows (or columns) of a buffer sampled from `extent` source rows at a 16.16 rate, as the host
// sizes its buffers.
int64_t runnerSampledExtent(int64_t extent, int32_t rate);

class RunnerBuffers {
  public:
    // Copies the buffers the host's last successful advance made into the block.
    void takeHostBuffers(const FilterRecord& record, RunnerProcess& process);
    // Copies the plug-in's output from the block into the host's output buffer.
    void giveOutputBack(RunnerProcess& process);
    // The host's buffers are no longer to be touched.
    void forget();
    PluginWire::SharedLayout layout(const RunnerProcess& process) const;

  private:
    struct Mirror {
        uint8_t* host = nullptr;
        uint64_t bytes = 0;
        uint64_t offset = 0;
    };
    Mirror in_, out_, mask_;
};

}  // namespace JQ::Pinsel
