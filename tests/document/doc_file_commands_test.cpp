// The document's save commands through their recorded form: every writable format is written,
// only a save of the document itself moves its path, a failed save keeps the previous file, and
// each step is recorded with the path it used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "doc_host_test_support.h"
#include "doc_magick.h"
#include "document/commands/command_answer.h"
#include "document/commands/doc_file_commands.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "platform/docview/document.h"

namespace {

namespace fs = std::filesystem;

// Drives the file commands of an open document through runFileMacroCommand and checks four things
// after each: the answer, the bytes on disk, the document's path and modified flag, and the steps
// handed to the recorder. The fixture opens a noise PNG, marks it modified and hooks the recorder
// so that steps land in a list shared by the tests, emptied once setup is done. Most commands get
// their path in a zero-padded 260-byte block. Failures are provoked by capping the file size for
// the process, and dialogs are replaced by a save-as prompt that returns a fixed path.
struct RecordedStep {
    int32_t id;
    std::vector<uint8_t> block;
};
std::vector<RecordedStep> recordedSteps;

// A file that is missing or cannot be opened gives an empty string, so callers see it as a size or
// content mismatch.
std::string fileBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The path must stay under 260 bytes, so that it fits and at least one zero is left behind it as
// the terminator. Longer paths need a block built by hand.
std::vector<uint8_t> pathBlock(const std::string& path) {
    std::vector<uint8_t> block(260, 0);
    std::memcpy(block.data(), path.data(), path.size());
    return block;
}

// A picture of noise (a small linear congruential sequence), so no format squeezes it small.
doctest::Picture noise(int32_t w, int32_t h) {
    // The seed is fixed, so a second call with the same size gives the same pixels, and tests
    // compare against a fresh noise(48, 40) instead of keeping the source.
    doctest::Picture p{w, h, {}};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a sequence repeat after a few steps, so the byte is taken from bits
        // 16 to 23.
        return uint8_t(seed >> 16);
    };
    for (int32_t i = 0; i < w * h; ++i) p.pixels.push_back({next(), next(), next(), 255});
    return p;
}

// Writes beyond `bytes` fail (EFBIG) while it lives; works for any user, root included.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
        // save code can handle.
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Lowering just the soft limit leaves the hard one in place, so the destructor can raise
        // it again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousSignal_);
    }

  private:
    rlimit previous_{};
    sighandler_t previousSignal_;
};

class DocFileCommands : public doctest::StopCollectingTest {
  protected:
    // The base setup resets the document's hooks, so it has to run before the recorder hooks are
    // installed.
    void SetUp() override {
        StopCollectingTest::SetUp();
        if (!doctest::haveMagick()) GTEST_SKIP() << "ImageMagick is not installed";
        recordedSteps.clear();
        docHost().isRecording = [] { return true; };
        docHost().appendRecorderStep = [](int32_t id, const uint8_t* block, int32_t size) {
            // The block is copied, and a step without one is kept as an empty vector, which is how
            // a bare save shows up.
            recordedSteps.push_back(
                {id, block ? std::vector<uint8_t>(block, block + size) : std::vector<uint8_t>{}});
        };
        doctest::writePam(at("in.pam"), noise(48, 40));
        ASSERT_TRUE(doctest::magick(at("in.pam"), "", at("in.png")));
        ASSERT_TRUE(doc.OnOpenDocument(at("in.png")));
        // A freshly opened document is unmodified; setting the flag lets a test tell a save that
        // clears it from one that does not.
        doc.SetModifiedFlag(true);
        recordedSteps.clear();
    }
    void TearDown() override {
        // The prompt is set on the class, not in the host hooks, so the base teardown would leave
        // it in place for the next test.
        CDocument::setSaveAsPrompt(nullptr);
        StopCollectingTest::TearDown();
    }
    // The block is local, so a path handed back through store is lost here; tests that check it
    // call runFileMacroCommand themselves.
    int run(int32_t code, const std::string& path, bool show = false, bool store = false) {
        std::vector<uint8_t> block = pathBlock(path);
        return runFileMacroCommand(doc, code, show, store, block);
    }
    CZudDoc doc;
};

// The first bytes of each writable format, as the formats define them.
struct WrittenFormat {
    const char* name;
    std::string magic;
};
const WrittenFormat kWritableFormats[] = {
    {"copy.bmp", "BM"},
    {"copy.gif", "GIF8"},
    {"copy.jpg", "\xFF\xD8\xFF"},
    {"copy.png", "\x89PNG"},
    {"copy.tif", "II*"},
    {"copy.eps", "\xC5\xD0\xD3\xC6"},
    {"copy.zjx", "\xD0\xCF\x11\xE0"},
};

TEST_F(DocFileCommands, SaveCopyWritesEveryWritableFormatAndLeavesTheDocumentAlone) {
    for (const WrittenFormat& f : kWritableFormats) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(run(105, at(f.name)), kCommandDone);
        const std::string bytes = fileBytes(at(f.name));
        ASSERT_GE(bytes.size(), f.magic.size());
        // EPS may come as plain PostScript too.
        if (std::string(f.name).ends_with(".eps") && bytes.starts_with("%!PS")) continue;
        EXPECT_EQ(bytes.substr(0, f.magic.size()), f.magic);
    }
    EXPECT_EQ(doc.GetPathName(), at("in.png"));
    EXPECT_EQ(doc.GetTitle(), "in.png");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(stops.empty()) << stops.front();
    // One step per format, in table order, so step 0 belongs to copy.bmp.
    ASSERT_EQ(recordedSteps.size(), std::size(kWritableFormats));
    EXPECT_EQ(recordedSteps[0].id, 57611);
    EXPECT_EQ(recordedSteps[0].block, pathBlock(at("copy.bmp")));
    // ImageMagick reads the copy back pixel for pixel.
    ASSERT_TRUE(doctest::magick(at("copy.png"), "-depth 8 -alpha on", "PAM:" + at("back.pam")));
    const doctest::Picture back = doctest::readPam(at("back.pam"));
    EXPECT_EQ(back.pixels, noise(48, 40).pixels);
}

TEST_F(DocFileCommands, SaveAsTakesThePathAndClearsTheFlagWhileACopyDoesNot) {
    EXPECT_EQ(run(104, at("as.bmp")), kCommandDone);
    EXPECT_EQ(doc.GetPathName(), at("as.bmp"));
    EXPECT_EQ(doc.GetTitle(), "as.bmp");
    EXPECT_FALSE(doc.IsModified());
    ASSERT_NE(doc.lastSaveOptions.blob(), nullptr);
    EXPECT_TRUE(doc.lastSaveOptions.blob()->verifyName(at("as.bmp").c_str(), false));
    ASSERT_EQ(recordedSteps.size(), 1u);
    EXPECT_EQ(recordedSteps[0].id, 57604);
    EXPECT_EQ(recordedSteps[0].block, pathBlock(at("as.bmp")));

    // Save under the document's path: recorded bare, the file rewritten.
    fs::remove(at("as.bmp"));
    doc.SetModifiedFlag(true);
    EXPECT_EQ(runFileMacroCommand(doc, 103, false, false, {}), kCommandDone);
    EXPECT_TRUE(fs::exists(at("as.bmp")));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(recordedSteps.size(), 2u);
    EXPECT_EQ(recordedSteps[1].id, 57603);
    EXPECT_TRUE(recordedSteps[1].block.empty());
}

TEST_F(DocFileCommands, LayerSaveWritesTheCurrentLayerAtTheDocumentSize) {
    EXPECT_EQ(run(108, at("layer.png")), kCommandDone);
    ASSERT_TRUE(doctest::magick(at("layer.png"), "-depth 8 -alpha on", "PAM:" + at("l.pam")));
    const doctest::Picture back = doctest::readPam(at("l.pam"));
    EXPECT_EQ(back.width, 48);
    EXPECT_EQ(back.height, 40);
    // The opened PNG gives a single layer, so the layer's picture equals the whole source.
    EXPECT_EQ(back.pixels, noise(48, 40).pixels);
    EXPECT_EQ(doc.GetPathName(), at("in.png"));
    ASSERT_EQ(recordedSteps.size(), 1u);
    EXPECT_EQ(recordedSteps[0].id, 33003);
}

TEST_F(DocFileCommands, BlocksThatNameNoPathAreRefused) {
    std::vector<uint8_t> unterminated(260, 'a');
    std::vector<uint8_t> empty(260, 0);
    std::vector<uint8_t> shortBlock = pathBlock(at("x.png"));
    // The path in it is still terminated; 259 bytes is refused for the length alone.
    shortBlock.resize(259);
    for (int32_t code : {104, 105, 108}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(runFileMacroCommand(doc, code, false, false, unterminated),
                  kCommandNotApplicable);
        EXPECT_EQ(runFileMacroCommand(doc, code, false, false, empty), kCommandNotApplicable);
        EXPECT_EQ(runFileMacroCommand(doc, code, false, false, shortBlock), kCommandNotApplicable);
        EXPECT_EQ(runFileMacroCommand(doc, code, false, false, {}), kCommandNotApplicable);
    }
    EXPECT_EQ(runFileMacroCommand(doc, 33004, false, false, {}), kCommandNotApplicable);
    EXPECT_TRUE(recordedSteps.empty());
    EXPECT_EQ(doc.GetPathName(), at("in.png"));
}

TEST_F(DocFileCommands, SaveWithoutAPathNeedsTheDialog) {
    CZudDoc fresh;
    newDocumentRequest().pendingTree = createStandardTree(8, 8, false, 8, false);
    ASSERT_TRUE(fresh.OnNewDocument());
    EXPECT_EQ(runFileMacroCommand(fresh, 103, false, false, {}), kCommandNotApplicable);
    // With the dialog, the save-as prompt names the file; store hands the path back.
    CDocument::setSaveAsPrompt([this](CDocument&) { return at("asked.zjx"); });
    // An all-zero block is refused without the dialog, but with show set the prompt supplies the
    // path.
    std::vector<uint8_t> block(260, 0);
    EXPECT_EQ(runFileMacroCommand(fresh, 104, true, true, block), kCommandDone);
    EXPECT_EQ(block, pathBlock(at("asked.zjx")));
    EXPECT_EQ(fresh.GetPathName(), at("asked.zjx"));
    // A cancelled prompt answers 0 and writes nothing.
    CDocument::setSaveAsPrompt([](CDocument&) { return std::string(); });
    EXPECT_EQ(runFileMacroCommand(fresh, 105, true, false, {}), kCommandCancelled);
}

// A path of 260 bytes or more travels in a block as long as it and its NUL: such a block plays,
// and a block handed back takes a new path that fits it, never a cut one.
TEST_F(DocFileCommands, ALongPathTravelsInABlockOfItsOwnLength) {
    // Two nested folders of 150 characters pass 300 bytes in total while each name stays below the
    // usual limit of 255 for one component.
    const fs::path deep = fs::path(folder) / std::string(150, 'd') / std::string(150, 'e');
    fs::create_directories(deep);
    const std::string first = (deep / "first.png").string(),
                      second = (deep / "second.png").string();
    ASSERT_GE(first.size(), 300u);
    std::vector<uint8_t> block(first.begin(), first.end());
    block.push_back(0);
    EXPECT_EQ(runFileMacroCommand(doc, 104, false, false, block), kCommandDone);
    EXPECT_TRUE(fs::exists(first));
    ASSERT_EQ(recordedSteps.size(), 1u);
    EXPECT_EQ(recordedSteps[0].block, block) << "recorded whole";

    struct Case {
        size_t blockSize;
        bool takesIt;
    };
    for (const Case& c : {Case{second.size() + 1, true}, Case{260, false}}) {
        SCOPED_TRACE(c.blockSize);
        CDocument::setSaveAsPrompt([&](CDocument&) { return second; });
        // The filler is a terminated string of x, so even a partial write into the block would
        // show.
        std::vector<uint8_t> stored(c.blockSize, 'x');
        stored.back() = 0;
        const std::vector<uint8_t> before = stored;
        // The save succeeds in both cases; a block too small to return the path does not turn the
        // answer into a failure.
        EXPECT_EQ(runFileMacroCommand(doc, 104, true, true, stored), kCommandDone);
        if (c.takesIt) {
            std::vector<uint8_t> want(second.begin(), second.end());
            want.push_back(0);
            EXPECT_EQ(stored, want);
        } else {
            EXPECT_EQ(stored, before) << "a path the block cannot hold is not cut into it";
        }
    }
}

TEST_F(DocFileCommands, AFailedSaveKeepsThePreviousFileInEveryFormat) {
    for (const WrittenFormat& f : kWritableFormats) {
        SCOPED_TRACE(f.name);
        const std::string previous = "the previous file";
        { std::ofstream(at(f.name), std::ios::binary) << previous; }
        {
            // The 17-byte previous file is written before the cap starts. The noise is 48 x 40 x 4
            // = 7680 bytes raw, so no format gets it under 200, and the cap ends before the
            // results are read.
            FileSizeLimit limit(200);
            EXPECT_EQ(run(105, at(f.name)), kCommandCancelled);
            EXPECT_EQ(run(104, at(f.name)), kCommandCancelled);
        }
        EXPECT_EQ(fileBytes(at(f.name)), previous);
        EXPECT_EQ(doc.GetPathName(), at("in.png"));
        EXPECT_TRUE(doc.IsModified());
    }
    // Nothing but the files themselves is left in the folder.
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    // Seven formats plus the two inputs make 9; a temporary file left by a failed save would raise
    // the count.
    EXPECT_EQ(entries, std::size(kWritableFormats) + 2);  // in.pam, in.png
    EXPECT_TRUE(recordedSteps.empty());
}

}  // namespace
