#pragma once
// The `record` line of engine_probe paint: a tool built through its parameter record, with a
// default brush of the kind the command panel gives the tool (or a brush block from a file) and
// the script's colour as a solid drawing-colour record.
//   record ID [block=FILE] [brush=FILE]
// block= is the tool's parameter block (as `params get` writes it); brush= a tagged brush block
// (int32 kind, then the block's record). A build that gives no command prints "record none"
// and leaves the engine without a command.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/pinsel/engine.h"

namespace JQ {
class DataBrushParaBase;
class DataCmdParaBase;
class DataColorParaBase;
}  // namespace JQ

namespace engine_probe {

class PaintRecordTools {
  public:
    PaintRecordTools();
    ~PaintRecordTools();

    // False for a malformed line, an unknown tool, a file that cannot be read, or a block or
    // brush that is refused.
    bool run(JQ::Pinsel::Engine& engine, const std::array<uint16_t, 3>& colour,
             const std::vector<std::string>& words);

  private:
    // What one record line made; kept, since the engine may still point at the command. The
    // record goes first: its commands point at the brush's tip form.
    struct Built {
        std::unique_ptr<JQ::DataColorParaBase> colour;
        std::unique_ptr<JQ::DataBrushParaBase> brush;
        std::unique_ptr<JQ::DataCmdParaBase> record;
    };
    std::vector<Built> built_;
};

// The brush kind the command panel's tool table gives the tool; 0 for none.
int32_t panelBrushKind(int32_t toolId);

}  // namespace engine_probe
