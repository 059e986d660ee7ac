#pragma once
// The engine's path tools: a tool command that only wraps one path command. Made current, the
// engine hands the wrapped command to its drafter, which sends it the events; the engine's own
// forwarding reaches the do-nothing defaults. One subclass per sub-tool, so that the class tells
// which sub-tool is current; they add nothing.

#include <memory>

#include "engine/pinsel/cmd.h"
#include "engine/stroke/commands/cmd.h"

namespace JQ::Pinsel {

class CmdPath : public Cmd {
  public:
    std::unique_ptr<FStroke::Cmd> wrapped;

    // Takes the path command; no compositor.
    explicit CmdPath(std::unique_ptr<FStroke::Cmd> command);
    ~CmdPath() override;

    // Between a button-down the path command accepted and its button-up.
    bool isBusy() override { return wrapped && wrapped->pressed != 0; }
    FStroke::Cmd* pathCommand() override { return wrapped.get(); }
};

// Wraps the direct selection tool (points, segments and handles).
class CmdPathEdit : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the whole-chain selection tool.
class CmdPathEditObject : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the rectangle path tool.
class CmdPathRect : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the ellipse path tool.
class CmdPathOval : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the path pen.
class CmdPathBezIn : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the add-anchor tool.
class CmdPathPtIns : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the delete tool.
class CmdPathPtDel : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the handle (convert) tool.
class CmdPathEditHandle : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the cutter.
class CmdPathBezCut : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

// Wraps the new-text-on-path tool.
class CmdPathString : public CmdPath {
  public:
    using CmdPath::CmdPath;
};

}  // namespace JQ::Pinsel
