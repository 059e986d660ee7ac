// The help mapping alone (no help file ships, so the help items stay greyed).
#include <gtest/gtest.h>

#include "ui/app/help_request.h"

namespace {

// Each row gives a request as data and command, then the expected result. Row order mirrors
// precedence: 65536 has low 16 bits 0, yet with command 1 it becomes a popup, since the menu range
// 65536 to 98303 is tested first. Frame and document ids are 131072 plus the resource, so 131200
// is 128.
TEST(HelpRequest, MenuCommandsPopUpFrameAndDocumentOpenTheFinder) {
    struct Case {
        HelpRequest in, out;
        const char* why;
    };
    const Case cases[] = {
        {{65536 + 100, 1}, {65536 + 100, 8}, "a menu command's context help: popup"},
        {{65536, 1}, {65536, 8}, "the menu range comes before the low-bits rule"},
        {{65536, 3}, {0, 11}, "not context help, low bits 0: finder"},
        {{98303, 1}, {98303, 8}, "the last menu help id"},
        {{98304, 1}, {98304, 1}, "past the menu ids: unchanged"},
        {{65537, 3}, {65537, 3}, "another help command on a menu id: unchanged"},
        {{131200, 1}, {0, 11}, "main frame (resource 128): finder"},
        {{131201, 3}, {0, 11}, "document (resource 129): finder"},
        {{131202, 1}, {131202, 1}, "another resource: unchanged"},
        {{0, 3}, {0, 11}, "no data: finder"},
        {{0x30000, 1}, {0, 11}, "low 16 bits 0: finder"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapHelpRequest(c.in), c.out) << c.why;
}

}  // namespace
