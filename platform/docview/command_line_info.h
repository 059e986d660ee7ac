#pragma once
// The command line as the application reads it: a shell command, the file it names and, for the
// print-to form (-pt FILE PRINTER DRIVER PORT), the printer's names.

#include <string>

class CCommandLineInfo {
  public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, FileNothing };

    virtual ~CCommandLineInfo() = default;

    // One argument: flag (its leading '-' removed) or parameter; last marks the final argument.
    virtual void ParseParam(const char* param, bool flag, bool last);

    bool m_bShowSplash = true;
    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    // Set by the print-direct command when it printed every page of a command-line print.
    bool m_bPrintCompleted = false;

  protected:
    void ParseParamFlag(const char* param);
    void ParseParamNotFlag(const char* param);
    void ParseLast(bool last);
};
