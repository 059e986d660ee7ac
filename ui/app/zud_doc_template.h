#pragma once
// The program's one document template: resource 129 (the document's menu and icon) with its
// strings, making a CZudDoc shown by a CZudView in a CZudChildFrame.

#include "platform/docview/doc_template.h"

inline constexpr uint32_t kZudDocResource = 129;
// Window title, document name, new-file name, filter, extension, type id, type name.
inline constexpr char kZudDocStrings[] =
    "\n名称未設定\nLumicraft\nLumicraft ﾌｧｲﾙ (*.zjx)\n.zjx\nLumicraft.Document\nLumicraft Document";

class ZudDocTemplate : public CMultiDocTemplate {
  public:
    ZudDocTemplate();
    // With other makers (tests).
    explicit ZudDocTemplate(Factories factories);
};

// The document, frame and view makers of the program.
CDocTemplate::Factories zudDocFactories();
