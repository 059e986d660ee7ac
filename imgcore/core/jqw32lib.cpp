#include "imgcore/core/jqw32lib.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "imgcore/core/platform_seams.h"

namespace {

char g_appName[50];
char g_appTitle[50];
char g_modulePath[261];

void keep(char (&field)[50], const char* text) {
    if (!text) return;
    std::strncpy(field, text, 49);
    field[49] = 0;
}

void findModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&findModulePath), &info) && info.dli_fname) {
        std::strncpy(g_modulePath, info.dli_fname, 260);
        g_modulePath[260] = 0;
    }
}

}  // namespace

bool JQW32LIB::Init(const char* appName, const char* appTitle, int version) {
    findModulePath();
    keep(g_appName, appName);
    keep(g_appTitle, appTitle);
    if (version == INTERFACE_VERSION) return true;
    char text[600];
    std::snprintf(text, sizeof text,
                  "実行ファイルと ＤＬＬ ( %s ) のバージョンが一致していません。\n%s "
                  "の起動を中止します。\n",
                  g_modulePath, g_appName);
    Notifier::current().show(NoticeKind::Error, g_appName, text);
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
    return g_modulePath;
}
