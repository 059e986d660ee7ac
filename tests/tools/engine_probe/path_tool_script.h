#pragma once
// The path tools in engine_probe path: the probe hosts a path drafter on the script's path and
// sends it tool changes, pointer and key events and Edit operations. Every finished undo step
// joins the script's undo list (successive moves merge into one step, as the document does).
//   tool path-edit|path-object|path-handle|path-pen|path-ins|path-del|path-cut|path-rect|
//        path-oval|path-text
//   press|move|release|dblclick X Y      key down|up shift|ctrl
//   edit copy|cut|clear|paste|dup|select-all|select-none|connect-line|connect-curve|move DX DY

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace JQ::FStroke {
class Basis;
class Undo;
}  // namespace JQ::FStroke

namespace engine_probe {

class PathToolHost;

class PathTools {
  public:
    using Steps = std::vector<std::unique_ptr<JQ::FStroke::Undo>>;

    // scale > 0: the events arrive through a view of that scale.
    PathTools(JQ::FStroke::Basis& path, Steps& done, Steps& undone, float scale);
    ~PathTools();

    // Whether the word names a tool line ("move" is the pointer only while a tool is current).
    static bool isToolWord(const std::string& word);
    bool hasTool() const;
    // Runs the rest of a tool line; false when it cannot be run.
    bool runLine(const std::string& word, std::istringstream& in);

  private:
    std::unique_ptr<PathToolHost> host;
};

}  // namespace engine_probe
