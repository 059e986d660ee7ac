// The engine's path tools: what they report about the wrapped path command, how the engine hands
// it to the drafter, and what deleting the tool does to it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pinsel/engine.h"
#include "engine/stroke/commands/cmd_bez_in.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/stroke/path_commands/cmd_path.h"

namespace {

using JQ::Pinsel::CmdPath;

// A path command that logs its activation and its end under a name.
class LoggingPathCommand : public JQ::FStroke::Cmd {
  public:
    LoggingPathCommand(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    // The log is held by reference, so a test must declare it before the tools that own these
    // commands; it then outlives their destructors, which still write to it.
    ~LoggingPathCommand() override { log_.push_back(name_ + " deleted"); }
    void activate() override { log_.push_back(name_ + " on"); }
    void deactivate() override { log_.push_back(name_ + " off"); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Returns the base type, so that the different tools fit into one vector and are deleted through
// CmdPath.
template <class Tool>
std::unique_ptr<CmdPath> cmdPathTool(std::vector<std::string>& log, const std::string& name) {
    return std::make_unique<Tool>(std::make_unique<LoggingPathCommand>(log, name));
}

TEST(CmdPath, EverySubToolReportsItsWrappedCommandAndItsPressedFlag) {
    using namespace JQ::Pinsel;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<CmdPath>> tools;
    tools.push_back(cmdPathTool<CmdPathEdit>(log, "edit"));
    tools.push_back(cmdPathTool<CmdPathEditObject>(log, "object"));
    tools.push_back(cmdPathTool<CmdPathRect>(log, "rect"));
    tools.push_back(cmdPathTool<CmdPathOval>(log, "oval"));
    tools.push_back(cmdPathTool<CmdPathBezIn>(log, "pen"));
    tools.push_back(cmdPathTool<CmdPathPtIns>(log, "insert"));
    tools.push_back(cmdPathTool<CmdPathPtDel>(log, "delete"));
    tools.push_back(cmdPathTool<CmdPathEditHandle>(log, "handle"));
    tools.push_back(cmdPathTool<CmdPathBezCut>(log, "cut"));
    tools.push_back(cmdPathTool<CmdPathString>(log, "text"));
    for (auto& tool : tools) {
        // A plain pointer: the tool keeps ownership, and the command lives until tools.clear().
        JQ::FStroke::Cmd* wrapped = tool->wrapped.get();
        EXPECT_EQ(tool->pathCommand(), wrapped);
        EXPECT_TRUE(tool->isPathCommand());
        EXPECT_EQ(tool->compose, nullptr);
        EXPECT_TRUE(tool->roundsToNearest()) << "event positions snap before the drafter";
        EXPECT_FALSE(tool->isBusy());
        // isBusy() must follow the flag of the wrapped command, so the test changes it there and
        // not on the tool.
        wrapped->pressed = 1;
        EXPECT_TRUE(tool->isBusy());
        wrapped->pressed = 0;
    }
    EXPECT_TRUE(log.empty()) << "built, nothing activated yet";
    tools.clear();
    // One entry per tool: each takes its wrapped command with it, and no "off" is logged for a
    // command that was never on.
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.front(), "edit deleted");
}

TEST(CmdPath, MadeCurrentTheWrappedCommandGoesToTheDrafterAndLeavesItAgain) {
    using namespace JQ::Pinsel;
    std::vector<std::string> log;
    Engine engine;
    engine.drafter = std::make_unique<PathDrafter>(&engine);
    auto pen = cmdPathTool<CmdPathBezIn>(log, "pen");
    auto edit = cmdPathTool<CmdPathEdit>(log, "edit");
    // Not a path command, so making it current must end path mode and switch off the last wrapped
    // command.
    JQ::Pinsel::Cmd plain;
    engine.setCommand(pen.get(), 0);
    EXPECT_TRUE(engine.isPathMode());
    engine.setCommand(edit.get(), 0);
    engine.setCommand(&plain, 0);
    EXPECT_FALSE(engine.isPathMode());
    // The pen's "off" comes before the edit's "on": the drafter lets go of the old command before
    // it starts the next. The last entry comes from the switch to plain.
    EXPECT_EQ(log, (std::vector<std::string>{"pen on", "pen off", "edit on", "edit off"}));
    edit->wrapped->pressed = 1;
    engine.setCommand(edit.get(), 0);
    EXPECT_TRUE(engine.command->isBusy()) << "no move shortcuts during a path gesture";
    // The tools are declared after the engine and destroyed before it, so it must not keep one as
    // its current command.
    engine.setCommand(nullptr, 0);
}

TEST(CmdPath, DeletingThePenToolLeavesItsUndoRecordsHarmless) {
    // The tool takes ownership below; the plain pointer is kept only to build and register the
    // record.
    auto* pen = new JQ::FStroke::CmdBezIn;
    auto tool = std::make_unique<JQ::Pinsel::CmdPathBezIn>(std::unique_ptr<JQ::FStroke::Cmd>(pen));
    auto* record = new JQ::FStroke::CmdBezIn::UndoBezIn(pen);
    // The pen can clear alive only in records listed here. It does not own them, so the test
    // deletes the record itself.
    pen->undoRecords.add(record);
    tool.reset();  // the record outlives the pen in the undo history
    EXPECT_EQ(record->alive, 0);
    record->apply();  // reaches nothing
    delete record;
}

}  // namespace
