/*
 * Keeps a map from type name and direction to an option panel, filled at registration and read
 * when a handler hands out its panels.
 */
#include "imgcore/core/format_panels.h"

#include <map>
#include <string>

namespace {

std::map<std::pair<std::string, bool>, iIMGIO::DLGUI*>& formatPanelRegistry() {
    static std::map<std::pair<std::string, bool>, iIMGIO::DLGUI*> r;
    return r;
}

}  // namespace

void registerFormatPanel(const char* typeName, bool save, iIMGIO::DLGUI* panel) {
    if (typeName) formatPanelRegistry()[{typeName, save}] = panel;
}

void handOutOptionPanel(iIMGIO::DLGUI** panels, const ImgType_t* types, int type, bool save) {
    if (!panels || !types || type < 0) return;
    // Walks up to type, since the list's length is known only by its null name.
    for (int i = 0; i <= type; ++i)
        if (!types[i].name) return;  // past the descriptor's end
    const auto it = formatPanelRegistry().find({types[type].name, save});
    if (it != formatPanelRegistry().end()) panels[2] = it->second;
}
