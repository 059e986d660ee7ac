#pragma once
// The command line as the running instance reads it at the end of start-up: every file parameter
// opens its document while it is parsed, so no empty document is made for it.

#include <functional>
#include <string>

#include "platform/docview/command_line_info.h"

class CZudCommandLineInfo : public CCommandLineInfo {
  public:
    // Opens one named file (the application's OpenDocumentFile, which normalises the path).
    using OpenFile = std::function<void(const std::string& path)>;
    explicit CZudCommandLineInfo(OpenFile openFile) : openFile_(std::move(openFile)) {}

    // The end-of-line step is not run: after file parameters alone the shell command stays
    // the new-file command (flags such as the print flag still change it).
    void ParseParam(const char* param, bool flag, bool last) override;

  private:
    OpenFile openFile_;
};
