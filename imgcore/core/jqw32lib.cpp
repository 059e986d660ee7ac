/*
 * Records the program's name and title and the library's file path in static storage, then checks
 * the interface version. The pointers handed out refer to that storage, so a later Init can change
 * or invalidate them.
 */
#include "imgcore/core/jqw32lib.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "imgcore/core/platform_seams.h"

namespace {

char g_appName[50];
char g_appTitle[50];
std::string g_modulePath;  // whole, however deep the library is installed

void keep(char (&field)[50], const char* text) {
    if (!text) return;
    // strncpy adds no NUL when the text fills all 49 bytes, so the last byte is set by hand.
    std::strncpy(field, text, 49);
    field[49] = 0;
}

void findModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&findModulePath), &info) && info.dli_fname)
        g_modulePath = info.dli_fname;
}

}  // namespace

bool JQW32LIB::Init(const char* appName, const char* appTitle, int version) {
    // Path and name are filled before the version check because the mismatch message quotes both.
    findModulePath();
    keep(g_appName, appName);
    keep(g_appTitle, appTitle);
    if (version == INTERFACE_VERSION) return true;
    const std::string text = "実行ファイルと ＤＬＬ ( " + g_modulePath +
                             " ) のバージョンが一致していません。\n" + g_appName +
                             " の起動を中止します。\n";
    Notifier::current().show(NoticeKind::Error, g_appName, text.c_str());
    return false;
}

bool JQW32LIB::Exit() {
    return true;
}

const char* JQW32LIB::appName() {
    return g_appName;
}
const char* JQW32LIB::appTitle() {
    return g_appTitle;
}
const char* JQW32LIB::modulePath() {
    return g_modulePath.c_str();
}
