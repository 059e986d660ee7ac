#pragma once
// What a pen page asks of the panel: rebuild the current tool after a change of its brush, and
// the pen sample file commands, which are greyed while the panel offers none.

class PenPageHost {
  public:
    virtual ~PenPageHost() = default;
    virtual void reinstallTool() = 0;
    virtual bool penSampleFilesAvailable() const { return false; }
    // Each true when the presets changed (the grid then recomputes its rows).
    virtual bool importPenPresets() { return false; }
    virtual bool exportPenPresets() { return false; }
    virtual bool replacePenPresets() { return false; }
    virtual bool resetPenPresets() { return false; }
};
