#pragma once
// The format handlers' option panels, registered by type name; a handler's loadOpt and
// saveOpt hand out the panel of their type for the options slot.
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/imgio.h"

IMGCORE_API void registerFormatPanel(const char* typeName, bool save, iIMGIO::DLGUI* panel);
// Puts the panel registered for types[type] (open or save) into the options slot (2).
IMGCORE_API void handOutOptionPanel(iIMGIO::DLGUI** panels, const ImgType_t* types, int type, bool save);
