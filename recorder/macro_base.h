#pragma once
// One recordable command: its macro code and parameter block. The class follows the code's
// target kind and decides whether the command has a dialog and how it replays.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class MacroByteReader;
class MacroByteWriter;

class CMacroBase {
  public:
    virtual ~CMacroBase() = default;
    virtual int32_t getCode() const { return code_; }
    // The table name (UTF-8) and true; empty and false for a code without a row.
    virtual bool getName(std::string& name) const;
    virtual bool hasDialog() const { return false; }
    // Three predicates that every command answers true and one that answers false; the program
    // asks none of them.
    virtual bool canRecord() const { return true; }
    virtual bool canEdit() const { return true; }
    // Answers kMacroPlay* (macro_playback.h).
    virtual int play(bool showDialog, bool writeBack);
    virtual bool canCopy() const { return true; }
    virtual bool writeParams(MacroByteWriter& out) const;
    // Replaces the block with length bytes read from the input.
    virtual bool readParams(MacroByteReader& in, int32_t length);
    virtual bool allowsReserved() const { return false; }
    virtual bool acceptsTarget(int32_t) const { return false; }

    // The class of the code's target kind with the code set and no parameters.
    static std::unique_ptr<CMacroBase> createByCode(int32_t code);
    // Reads a command record; throws JQ::Err 100005 on a short or negative length.
    static std::unique_ptr<CMacroBase> read(MacroByteReader& in);
    void write(MacroByteWriter& out) const;

    // Frees the old block; copies length bytes when length > 0.
    void setParam(const void* data, int32_t length);
    int32_t paramLength() const { return static_cast<int32_t>(params_.size()); }
    // False for a null buffer or one smaller than the block; else copies and sets *length.
    bool copyParams(void* buffer, int32_t* length) const;
    std::span<const uint8_t> params() const { return params_; }

  protected:
    std::span<uint8_t> mutableParams() { return params_; }
    // The block itself, for a player that may replace it with a record of another size.
    std::vector<uint8_t>& paramBlock() { return params_; }

  private:
    int32_t code_ = 0;
    std::vector<uint8_t> params_;
};

// Kind 0 and codes without a row: no dialog, replays as nothing.
class CMacroDummy final : public CMacroBase {};

// Has a dialog when the code's row says so.
class CMacroRowDialog : public CMacroBase {
  public:
    bool hasDialog() const override;
};

// Replays through the installed dispatcher of its kind.
template <int32_t Kind>
class CMacroDispatched : public CMacroRowDialog {
  public:
    int play(bool showDialog, bool writeBack) override;
};

// The tool palettes' boxes record steps that playback cannot repeat.
class CMacroBoxBase : public CMacroRowDialog {
  public:
    int play(bool, bool) override;
};

class CMacroAppMenu final : public CMacroDispatched<1> {};
class CMacroMainFrameMenu final : public CMacroDispatched<2> {};
class CMacroChildFrameMenu final : public CMacroDispatched<3> {};
class CMacroDocMenu final : public CMacroDispatched<4> {};
class CMacroViewMenu final : public CMacroDispatched<5> {};

class CMacroFilterWithDialog final : public CMacroBase {
  public:
    bool hasDialog() const override { return true; }
    int play(bool showDialog, bool writeBack) override;
};

class CMacroFilterNoDialog final : public CMacroBase {
  public:
    int play(bool showDialog, bool writeBack) override;
};

class CMacroToolBox final : public CMacroBoxBase {};
class CMacroColorBox final : public CMacroBoxBase {};
class CMacroBrushBox final : public CMacroBoxBase {};
class CMacroCharPenBox final : public CMacroBoxBase {};
class CMacroOptionBox final : public CMacroBoxBase {};
class CMacroTSampleBox final : public CMacroBoxBase {};
class CMacroTGradBox final : public CMacroBoxBase {};
class CMacroTTextureBox final : public CMacroBoxBase {};
class CMacroLayerBook final : public CMacroDispatched<16> {};
class CMacroChannelBook final : public CMacroDispatched<17> {};
class CMacroSelectBook final : public CMacroDispatched<18> {};
class CMacroUndoBook final : public CMacroDispatched<19> {};
class CMacroMacroBook final : public CMacroDispatched<20> {};
class CMacroPathBook final : public CMacroDispatched<21> {};
class CMacroScrapBook final : public CMacroDispatched<22> {};
class CMacroFileBook final : public CMacroDispatched<23> {};
