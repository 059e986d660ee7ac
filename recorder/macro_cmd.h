#pragma once
// One step of a recorder: the command with its flags and the message shown before it plays.

#include <cstdint>
#include <memory>
#include <string>

#include "recorder/macro_base.h"

class CMacroCmd {
  public:
    // The flags pass the same rules as their setters.
    CMacroCmd(int32_t code, bool showDialog, bool active, bool reserved);
    virtual ~CMacroCmd() = default;
    // The command's table name; false without a command.
    virtual bool getName(std::string& name) const;

    void setFlagDialog(bool on);
    void setFlagActive(bool on);
    void setFlagReserved(bool on);
    void setFlagContinue(bool on);
    void setFlagMessage(bool on) { messageOn_ = on; }
    void setMessage(std::string cp932) { message_ = std::move(cp932); }

    bool showDialog() const { return showDialog_ != 0; }
    bool active() const { return active_ != 0; }
    bool reserved() const { return reserved_ != 0; }
    bool messageOn() const { return messageOn_ != 0; }
    bool continueAllowed() const { return continueAllowed_ != 0; }
    // CP932 bytes.
    std::string getMessage() const { return message_; }
    CMacroBase* command() const { return command_.get(); }

    // Plays the step (macro_step_play.h): an inactive step is skipped (1), one without command
    // stops (0); its message shows first unless the playback started on this step.
    int play(bool startStep);
    // Runs the command with its dialog and keeps the confirmed block; 2 for an inactive step.
    int reconfigure();

    std::unique_ptr<CMacroCmd> clone() const;
    // False and nothing written without a command.
    bool write(MacroByteWriter& out) const;
    // Replaces the content from a step record, flags as stored; throws JQ::Err 100005 on a short
    // or malformed record and then keeps what it had.
    void read(MacroByteReader& in);

  private:
    std::unique_ptr<CMacroBase> command_;
    uint8_t showDialog_ = 0;
    uint8_t active_ = 0;
    uint8_t reserved_ = 0;
    uint8_t messageOn_ = 0;
    uint8_t continueAllowed_ = 0;
    std::string message_;
};
