#include "ui/app/help_request.h"

namespace {
// The help ids of menu commands (0x10000 + id).
constexpr uint32_t kFirstMenuHelpId = 65536;
constexpr uint32_t kLastMenuHelpId = 98303;
// The help ids of resources 128 (main frame) and 129 (document).
constexpr uint32_t kMainFrameHelpId = 131200;
constexpr uint32_t kDocumentHelpId = 131201;
}  // namespace

HelpRequest mapHelpRequest(HelpRequest request) {
    if (request.command == kHelpContext && request.data >= kFirstMenuHelpId &&
        request.data <= kLastMenuHelpId)
        return {request.data, kHelpContextPopup};
    if (request.data == kMainFrameHelpId || request.data == kDocumentHelpId ||
        (request.data & 0xFFFF) == 0)
        return {0, kHelpFinder};
    return request;
}
