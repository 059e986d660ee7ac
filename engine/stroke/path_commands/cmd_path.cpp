#include "engine/stroke/path_commands/cmd_path.h"

#include <utility>

namespace JQ::Pinsel {

CmdPath::CmdPath(std::unique_ptr<FStroke::Cmd> command)
    : Cmd(nullptr), wrapped(std::move(command)) {}

// The wrapped command goes with the tool (a path pen cuts its undo records loose itself).
CmdPath::~CmdPath() = default;

}  // namespace JQ::Pinsel
