#include "ui/app/zud_command_line_info.h"

void CZudCommandLineInfo::ParseParam(const char* param, bool flag, bool /*last*/) {
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    // Only a file parameter opens: a flag's text is no file name, even after one was seen.
    if (!flag && m_nShellCommand == FileNew && !m_strFileName.empty() && openFile_)
        openFile_(param);
}
