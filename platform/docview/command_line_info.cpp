/*
 * Builds the shell command and its names from arguments passed one at a time, in order, since the
 * meaning of a plain argument depends on those before it.
 */
#include "platform/docview/command_line_info.h"

#include <strings.h>

void CCommandLineInfo::ParseParam(const char* param, bool flag, bool last) {
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const char* param) {
    if (strcasecmp(param, "pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (strcasecmp(param, "p") == 0)
        m_nShellCommand = FilePrint;
    else if (strcasecmp(param, "dde") == 0)
        m_nShellCommand = FileDDE;
    else if (strcasecmp(param, "nosplash") == 0)
        m_bShowSplash = false;
}

void CCommandLineInfo::ParseParamNotFlag(const char* param) {
    // Names fill in turn: file, printer, driver, port. Those after the file count only once -pt
    // has been seen, and a fifth is ignored.
    if (m_strFileName.empty())
        m_strFileName = param;
    else if (m_nShellCommand != FilePrintTo)
        return;
    else if (m_strPrinterName.empty())
        m_strPrinterName = param;
    else if (m_strDriverName.empty())
        m_strDriverName = param;
    else if (m_strPortName.empty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(bool last) {
    // A file name alone means open; a command set by a flag is kept.
    if (last && m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
}
