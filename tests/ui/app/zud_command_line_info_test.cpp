// The running instance's command line: file parameters open while they are parsed.
#include <gtest/gtest.h>

#include "ui/app/zud_command_line_info.h"
#include "ui/app/zud_doc_template.h"

namespace {

// Feeds parameter lists to the command line parser and compares the files it opened and the shell
// command it ended with, then reads a document template's resource number and strings. Each row of
// the first table gets a parser of its own, whose callback records the paths, so no state passes
// from one row to the next. Both tests work on plain values and open no window.
TEST(ZudCommandLineInfo, FileParametersOpenAtOnceAndTheShellCommandStaysNew) {
    struct Case {
        std::vector<std::pair<std::string, bool>> line;  // parameter, is-flag
        std::vector<std::string> opened;
        CCommandLineInfo::ShellCommand command;
        const char* why;
    };
    using SC = CCommandLineInfo;
    const Case cases[] = {
        {{{"a.png", false}, {"b.jpg", false}},
         {"a.png", "b.jpg"},
         SC::FileNew,
         "both open in order; no end-of-line step turns New into Open"},
        {{{"nosplash", true}, {"a.png", false}}, {"a.png"}, SC::FileNew, "a flag before"},
        {{{"a.png", false}, {"x", true}, {"b.png", false}},
         {"a.png", "b.png"},
         SC::FileNew,
         "a flag's text opens nothing"},
        {{{"p", true}, {"a.png", false}}, {}, SC::FilePrint, "the print flag: nothing opens"},
        {{{"a.png", false}, {"p", true}, {"b.png", false}},
         {"a.png"},
         SC::FilePrint,
         "after the print flag nothing more opens"},
        {{}, {}, SC::FileNew, "no arguments"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        // Files are reported through this callback during ParseParam itself, so the list is
        // complete as soon as the last parameter has been parsed.
        CZudCommandLineInfo info([&](const std::string& p) { opened.push_back(p); });
        // The third argument is true for the final parameter only: "a.png", "b.jpg" passes false,
        // then true. An empty line makes no call, so its row checks the state the constructor
        // leaves.
        for (size_t i = 0; i < c.line.size(); ++i)
            info.ParseParam(c.line[i].first.c_str(), c.line[i].second, i + 1 == c.line.size());
        EXPECT_EQ(opened, c.opened) << c.why;
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.why;
    }
}

TEST(ZudDocTemplate, ResourceAndStrings) {
    ZudDocTemplate docTemplate;
    EXPECT_EQ(docTemplate.resourceId(), 129u);
    struct Case {
        CDocTemplate::DocStringIndex index;
        const char* text;
    };
    // The texts are compared byte for byte, so the half-width kana in the filter name must not be
    // changed to full width.
    for (Case c : {Case{CDocTemplate::windowTitle, ""}, Case{CDocTemplate::docName, "名称未設定"},
                   Case{CDocTemplate::fileNewName, "Lumicraft"},
                   Case{CDocTemplate::filterName, "Lumicraft ﾌｧｲﾙ (*.zjx)"},
                   Case{CDocTemplate::filterExt, ".zjx"},
                   Case{CDocTemplate::regFileTypeId, "Lumicraft.Document"},
                   Case{CDocTemplate::regFileTypeName, "Lumicraft Document"}}) {
        std::string text;
        docTemplate.GetDocString(text, c.index);
        EXPECT_EQ(text, c.text) << c.index;
    }
}

}  // namespace
