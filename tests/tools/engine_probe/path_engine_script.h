#pragma once
// The engine's path mode in engine_probe path: a painting engine whose current tool is a path
// tool, with the engine's path drafter on the script's path, runs the engine's own edit actions
// and Edit entry points. Each document step the engine finishes joins the script's undo list.
//   aid select-all|deselect|mirror lr|tb|rotate DEG|scale SX SY|connect-line|connect-curve
//   op copy|cut|clear|paste|dup

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace JQ::FStroke {
class Basis;
class Undo;
}  // namespace JQ::FStroke

namespace engine_probe {

class PathEngineHost;

class PathEngineLines {
  public:
    using Steps = std::vector<std::unique_ptr<JQ::FStroke::Undo>>;

    PathEngineLines(JQ::FStroke::Basis& path, Steps& done, Steps& undone);
    ~PathEngineLines();

    static bool isEngineWord(const std::string& word) { return word == "aid" || word == "op"; }
    // Runs the rest of an aid or op line; false when it cannot be run.
    bool runLine(const std::string& word, std::istringstream& in);

  private:
    std::unique_ptr<PathEngineHost> host;
};

}  // namespace engine_probe
