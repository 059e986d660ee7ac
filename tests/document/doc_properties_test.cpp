// The properties command's data: the compact path, the size text in 64 bits, the file facts
// against coreutils' stat, and the summary texts taken back: only changed ones, as CP932.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/text/cp932_convert.h"
#include "app/tree/tree_builders.h"
#include "doc_host_test_support.h"
#include "document/commands/doc_properties.h"
#include "document/commands/doc_properties_facts.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"

namespace {

// The first line a shell command prints.
std::string shellLine(const std::string& command) {
    // The result stays empty when the pipe cannot be opened or the command prints nothing, so
    // callers compare against an empty string and do not check for an error.
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        // One fgets call stops after the first newline or after 255 characters, whichever comes
        // first. That is ample for the numbers and dates asked for here; a longer line would be
        // cut.
        if (fgets(buffer.data(), int(buffer.size()), pipe)) out = buffer.data();
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// A path is shortened only when at least one folder can be left out before the last one:
// "/a/b/f.zjx" drops "a", while "/a/f.zjx" has nothing to drop and stays as it is. A leading
// "//host" is kept in front of the dots and does not count as a folder.
TEST(ShortenDisplayPath, KeepsTheLastFolderAndTheName) {
    struct Case {
        const char* path;
        const char* want;
    } cases[] = {
        {"/a/b/c/f.zjx", "/.../c/f.zjx"},
        {"/a/b/f.zjx", "/.../b/f.zjx"},
        {"/a/f.zjx", "/a/f.zjx"},
        {"/f.zjx", "/f.zjx"},
        {"/a/b/c/", "/.../c/"},  // a folder, as the location line shows it
        {"/a/", "/a/"},
        {"//host/a/b/f.zjx", "//host/.../b/f.zjx"},
        {"//host/b/f.zjx", "//host/b/f.zjx"},
        {"f.zjx", "f.zjx"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shortenDisplayPath(c.path), c.want) << c.path;
}

// The unit changes exactly at 1048576 and 1073741824 bytes, decided by the byte count and not by
// the rounded number. One byte below the limit, 1048575 / 1024 is 1023.999, which prints as
// "1024.0KB" instead of moving on to MB.
TEST(FileSizeText, ChoosesTheUnitAndKeepsAllSixtyFourBits) {
    struct Case {
        int64_t bytes;
        const char* want;
    } cases[] = {
        {0, "0.0KB(0 ﾊﾞｲﾄ)"},
        {1536, "1.5KB(1536 ﾊﾞｲﾄ)"},
        {1048575, "1024.0KB(1048575 ﾊﾞｲﾄ)"},
        {1048576, "1.0MB(1048576 ﾊﾞｲﾄ)"},
        {1073741823, "1024.0MB(1073741823 ﾊﾞｲﾄ)"},
        {1073741824, "1.0GB(1073741824 ﾊﾞｲﾄ)"},
        {2147483648LL, "2.0GB(2147483648 ﾊﾞｲﾄ)"},  // negative in 32 bits
        {5368709120LL, "5.0GB(5368709120 ﾊﾞｲﾄ)"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileSizeText(c.bytes), c.want) << c.bytes;
}

class DocFileFactsTest : public doctest::StopCollectingTest {};

TEST_F(DocFileFactsTest, SizeAndBirthAgreeWithStat) {
    const std::string small = at("small.bin");
    { std::ofstream(small, std::ios::binary) << std::string(12345, 'x'); }
    // A sparse file past 4 GiB costs no disk space.
    const std::string large = at("large.bin");
    { std::ofstream(large, std::ios::binary) << 'x'; }
    // truncate extends the one-byte file to 4294967303 bytes. A size cut to 32 bits would read 7,
    // so the comparison with stat below exposes a narrow field.
    ASSERT_EQ(truncate(large.c_str(), 4294967296LL + 7), 0);
    for (const std::string& path : {small, large}) {
        SCOPED_TRACE(path);
        const std::optional<DocFileFacts> facts = readDocFileFacts(path);
        ASSERT_TRUE(facts);
        EXPECT_EQ(std::to_string(facts->size), shellLine("stat -c %s '" + path + "'"));
        const std::string birth = shellLine("stat -c %W '" + path + "'");
        // stat prints 0 or - when the birth time is unknown, and the line is empty if the command
        // gave nothing. In those cases the facts must hold no creation time rather than a false
        // date in 1970.
        if (birth == "0" || birth == "-" || birth.empty()) {
            EXPECT_FALSE(facts->created);
        } else {
            ASSERT_TRUE(facts->created);
            // Both sides turn the same second into local time, so the comparison holds in whatever
            // time zone the test runs.
            EXPECT_EQ(localTimeText(*facts->created, true),
                      shellLine("date -d @" + birth + " '+%Y/%m/%d %H:%M:%S'"));
        }
        EXPECT_EQ(localTimeText(facts->modified, true),
                  shellLine("date -d @$(stat -c %Y '" + path + "') '+%Y/%m/%d %H:%M:%S'"));
    }
}

// Read-only means that the write bits are missing, and hidden means that the name starts with a
// dot. The two are independent of each other, as the cases show.
TEST_F(DocFileFactsTest, AttributesComeFromTheNameAndTheWriteBits) {
    struct Case {
        const char* name;
        mode_t mode;
        bool readOnly, hidden;
    } cases[] = {
        {"plain.zjx", 0644, false, false},
        {"locked.zjx", 0444, true, false},
        {".dotted.zjx", 0644, false, true},
        {"nothing.zjx", 0000, true, false},  // facts without opening: no read bit needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(at(c.name), std::ios::binary) << "abc"; }
        // The stream has closed at the end of its block, so the three bytes are on disk before the
        // mode takes away write access.
        ASSERT_EQ(chmod(at(c.name).c_str(), c.mode), 0);
        const std::optional<DocFileFacts> facts = readDocFileFacts(at(c.name));
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->size, 3);
        EXPECT_EQ(facts->readOnly, c.readOnly);
        EXPECT_EQ(facts->hidden, c.hidden);
    }
    // A missing file, a folder and an empty path give no facts at all, so a caller has to test the
    // optional before reading a field.
    EXPECT_FALSE(readDocFileFacts(at("missing.zjx")));
    EXPECT_FALSE(readDocFileFacts(folder.string()));
    EXPECT_FALSE(readDocFileFacts(""));
}

class DocPropertiesTest : public doctest::StopCollectingTest {
  protected:
    // The document is built from a pending tree, so no dialog answer is needed. A failed ASSERT
    // here leaves this helper but not the calling test, which then runs on.
    void makeDocument(CZudDoc& doc, int32_t w, int32_t h, int32_t bits, bool cmyk) {
        newDocumentRequest().pendingTree = createStandardTree(w, h, false, bits, cmyk);
        ASSERT_TRUE(doc.OnNewDocument());
        doc.state.info.bitsPerChannel = bits;
        doc.state.info.colorMode = cmyk ? 1 : 0;
    }
};

TEST_F(DocPropertiesTest, ANewDocumentShowsNoFileFacts) {
    CZudDoc doc;
    makeDocument(doc, 30, 20, 16, true);
    const DocPropertiesFields f = collectDocumentProperties(doc);
    EXPECT_EQ(f.windowTitle, "新規ﾌｧｲﾙのﾌﾟﾛﾊﾟﾃｨ");
    EXPECT_EQ(f.type, "Corvane File Format");
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.size, "");
    EXPECT_EQ(f.created, "(不明)");
    EXPECT_EQ(f.modified, "(不明)");
    EXPECT_EQ(f.accessed, "(不明)");
    EXPECT_EQ(f.iconFile, "");
    // The four flags are added up, so a single check covers them.
    EXPECT_EQ(f.readOnly + f.hidden + f.archive + f.system, 0);
    EXPECT_EQ(f.imageSize, "横30   縦20");
    EXPECT_EQ(f.layerCount, "1");
    EXPECT_EQ(f.colorModel, "CMYK");
    // Four CMYK channels of 16 bits make 64 bits per pixel.
    EXPECT_EQ(f.colors, "64ﾋﾞｯﾄ");
    EXPECT_FALSE(f.saveTime.empty()) << "the command sets the last-save time first";
}

TEST_F(DocPropertiesTest, ASavedDocumentShowsItsFile) {
    CZudDoc doc;
    makeDocument(doc, 12, 9, 8, false);
    // Two nested folders guarantee a part that the compact path can leave out, wherever the
    // temporary folder lies.
    std::filesystem::create_directories(folder / "x" / "y");
    const std::string path = (folder / "x" / "y" / "pic.zjx").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Write access is taken away after the save, since the save itself has to write the file; the
    // readOnly check below depends on this.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const DocPropertiesFields f = collectDocumentProperties(doc);
    // The title and the location use the shortened path, while iconFile below keeps the full one.
    EXPECT_EQ(f.windowTitle, "/.../y/pic.zjxのﾌﾟﾛﾊﾟﾃｨ");
    EXPECT_EQ(f.name, "pic.zjx");
    EXPECT_EQ(f.location, "/.../y/");
    EXPECT_EQ(f.size, fileSizeText(std::stoll(shellLine("stat -c %s '" + path + "'"))));
    EXPECT_EQ(f.readOnly, 1);
    EXPECT_EQ(f.iconFile, path);
    EXPECT_NE(f.modified, "(不明)");
    EXPECT_EQ(f.accessDate, f.accessed);
    EXPECT_EQ(f.imageSize, "横12   縦9");
    EXPECT_EQ(f.colorModel, "RGB");
    // Three channels of 8 bits make 24 bits, or 16,777,216 colours, which the label gives as about
    // 16 million.
    EXPECT_EQ(f.colors, "24ﾋﾞｯﾄ(1600万色)");
}

// Expected bytes from Python's cp932 codec.
TEST_F(DocPropertiesTest, ChangedSummaryTextsGoBackAsCp932AndMarkTheDocument) {
    CZudDoc doc;
    makeDocument(doc, 4, 4, 8, false);
    // A document made from a pending tree starts out modified, so the flag is cleared first;
    // otherwise the IsModified check below would prove nothing.
    doc.SetModifiedFlag(false);
    // The texts as shown are kept as the baseline: applyDocumentSummary compares the edited set
    // with them to find the changed fields.
    const DocSummaryTexts shown = collectDocumentProperties(doc).summary;
    DocSummaryTexts t = shown;
    t.title = "表題";
    t.subject = "副題";
    t.author = "ｷｰ";
    t.manager = "副題";
    t.company = "表題";
    t.category = "ｷｰ";
    t.keywords = "副題";
    // The field's LF, or a CR LF that came in a paste, is stored as CR LF.
    t.comments = "一行目\n二行目";
    ASSERT_TRUE(applyDocumentSummary(doc, shown, t));
    EXPECT_TRUE(doc.IsModified());
    // This is a reference into the document, so the last check sees the value written by the
    // second apply.
    const SummaryInfo& sum = doc.state.summary;
    // The second byte of the first character is 0x5C, the ASCII backslash. Code that handled the
    // bytes one by one as ASCII could damage it.
    EXPECT_EQ(sum.title(), "\x95\x5c\x91\xe8");
    EXPECT_EQ(sum.subject(), "\x95\x9b\x91\xe8");
    EXPECT_EQ(sum.author(), "\xb7\xb0");
    EXPECT_EQ(sum.keywords(), "\x95\x9b\x91\xe8");
    EXPECT_EQ(sum.comments(), "\x88\xea\x8d\x73\x96\xda\r\n\x93\xf1\x8d\x73\x96\xda");
    // Manager, company and category are stored in the document's info and not in its summary, but
    // take the same conversion.
    EXPECT_EQ(doc.state.info.manager, "\x95\x9b\x91\xe8");
    EXPECT_EQ(doc.state.info.company, "\x95\x5c\x91\xe8");
    EXPECT_EQ(doc.state.info.category, "\xb7\xb0");
    // Shown again, the same texts come back, the comments with the field's LF.
    const DocSummaryTexts again = collectDocumentProperties(doc).summary;
    EXPECT_EQ(again.title, t.title);
    EXPECT_EQ(again.manager, t.manager);
    EXPECT_EQ(again.comments, t.comments);
    // The field shows LF, so this CR LF text counts as changed and is written again. The stored
    // break must stay one CR LF and not grow to CR CR LF.
    t.comments = "一行目\r\n二行目";
    ASSERT_TRUE(applyDocumentSummary(doc, again, t));
    EXPECT_EQ(sum.comments(), "\x88\xea\x8d\x73\x96\xda\r\n\x93\xf1\x8d\x73\x96\xda");
}

// A changed text CP932 cannot hold is refused whole: no field changes, nothing is marked, and
// the caller learns it; the dialog itself keeps such text out.
TEST_F(DocPropertiesTest, AChangedTextWithoutACp932FormChangesNothing) {
    CZudDoc doc;
    makeDocument(doc, 4, 4, 8, false);
    doc.state.summary.setTitle("\x95\x5c\x91\xe8");
    doc.SetModifiedFlag(false);
    const DocSummaryTexts shown = collectDocumentProperties(doc).summary;
    for (const char* text : {"caf\xC3\xA9", "emoji \xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(text);
        DocSummaryTexts t = shown;
        // The subject could be converted by itself. It is changed together with the title to show
        // that one bad text holds back the good ones too.
        t.subject = "副題";
        t.title = text;
        EXPECT_FALSE(applyDocumentSummary(doc, shown, t));
        EXPECT_EQ(doc.state.summary.title(), "\x95\x5c\x91\xe8");
        EXPECT_EQ(doc.state.summary.subject(), "");
        EXPECT_FALSE(doc.IsModified());
    }
}

// Stored bytes that are not CP932 show what they hold, with U+FFFD for the bad byte (as Python's
// cp932 codec shows them), and OK without an edit keeps them byte for byte.
TEST_F(DocPropertiesTest, AnUntouchedFieldKeepsItsStoredBytes) {
    CZudDoc doc;
    makeDocument(doc, 4, 4, 8, false);
    // 0x81 starts a two-byte character, but a space cannot be its second byte. Just the 0x81
    // becomes U+FFFD and the space survives.
    const std::string damaged = "Ti\x81 tle";
    doc.state.summary.setTitle(damaged);
    doc.state.summary.setComments("a\nb");
    doc.state.info.company = damaged;
    const DocSummaryTexts shown = collectDocumentProperties(doc).summary;
    EXPECT_EQ(shown.title, "Ti\xEF\xBF\xBD tle");
    EXPECT_EQ(shown.company, "Ti\xEF\xBF\xBD tle");
    DocSummaryTexts t = shown;
    // One real edit makes the apply write something, while the damaged fields equal their baseline
    // and are skipped. Converting them back would lose the 0x81, as CP932 has no U+FFFD.
    t.author = "ｷｰ";
    ASSERT_TRUE(applyDocumentSummary(doc, shown, t));
    EXPECT_EQ(doc.state.summary.title(), damaged);
    EXPECT_EQ(doc.state.info.company, damaged);
    EXPECT_EQ(doc.state.summary.comments(), "a\nb") << "an older file's LF stays when untouched";
    EXPECT_EQ(doc.state.summary.author(), "\xb7\xb0");
}

}  // namespace
