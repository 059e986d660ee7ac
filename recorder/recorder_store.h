#pragma once
// The program's own recorders: Env/Recorder.dat read at start (the default Recorder.ini when it
// cannot be read) and written back at close. A damaged file is never written over: it is set
// aside as "<name>.damaged" before anything new is written, and the main window names it once
// (app/env/damaged_env_files.h).

#include <filesystem>

#include "recorder/recorder_file.h"

class RecorderStore {
  public:
    static constexpr const char* kDamagedSuffix = ".damaged";

    RecorderStore(std::filesystem::path file, std::filesystem::path defaults);

    // Replaces list with the file's recorders, else the defaults', else nothing. A file that
    // exists but is refused is set aside at once and noted for the start-up message.
    void load(MacroList& list);
    // Writes every recorder to the file. Refused (false, nothing written) while a damaged file
    // could not be set aside.
    bool save(const MacroList& list);

    const std::filesystem::path& file() const { return file_; }
    // Where the damaged file went; empty when none was found or it is still in place.
    const std::filesystem::path& setAside() const { return setAside_; }

  private:
    bool setDamagedAside();

    std::filesystem::path file_;
    std::filesystem::path defaults_;
    std::filesystem::path setAside_;
    bool damagedInPlace_ = false;  // refused at load and not yet moved: the file must survive
    bool told_ = false;
};
