// Closing a modified document asks first: Yes saves, No discards, Cancel keeps it open; an
// unmodified document and a recorder's playback are never asked.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/tree/tree_builders.h"
#include "doc_host_test_support.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"

namespace {

class DocCloseQuestion : public doctest::StopCollectingTest {
  protected:
    void SetUp() override {
        StopCollectingTest::SetUp();
        newDocumentRequest().pendingTree = createStandardTree(6, 5, false, 8, false);
        ASSERT_TRUE(doc.OnNewDocument());
        // Saving here gives the document its file, so a later Yes writes to doc.zjx without a name
        // having to be chosen.
        ASSERT_TRUE(doc.OnSaveDocument(at("doc.zjx")));
        asked = 0;
    }
    void TearDown() override {
        // The prompt is shared by all documents and holds a pointer to this fixture, so it goes
        // before the fixture does.
        CDocument::setSavePrompt(nullptr);
        StopCollectingTest::TearDown();
    }
    void answer(CDocument::SavePromptAnswer a) {
        CDocument::setSavePrompt([this, a](CDocument&) {
            ++asked;
            return a;
        });
    }
    CZudDoc doc;
    int asked = 0;
};

TEST_F(DocCloseQuestion, TheAnswerDecides) {
    using A = CDocument::SavePromptAnswer;
    struct Case {
        A answer;
        bool mayClose;
        bool written;
    } cases[] = {{A::cancel, false, false}, {A::discard, true, false}, {A::save, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // With the file removed first, its existence after the question shows that this very round
        // wrote it.
        std::filesystem::remove(at("doc.zjx"));
        doc.SetModifiedFlag(true);
        answer(c.answer);
        asked = 0;
        EXPECT_EQ(doc.SaveModified(), c.mayClose);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(std::filesystem::exists(at("doc.zjx")), c.written);
        // Discard lets the close go on but leaves the flag set; a successful save clears it.
        EXPECT_EQ(doc.IsModified(), !c.written);
    }
}

TEST_F(DocCloseQuestion, UnmodifiedOrPlayingIsNotAsked) {
    // The installed answer is Cancel, so the true below can only come from a question not asked.
    // During playback a modified document is refused silently.
    answer(CDocument::SavePromptAnswer::cancel);
    EXPECT_TRUE(doc.SaveModified());
    docHost().recorderPlaying = [] { return true; };
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(asked, 0);
}

TEST_F(DocCloseQuestion, AFailedSaveKeepsTheDocumentOpen) {
    // Yes on a document whose file cannot be written: the close does not go on.
    doc.SetPathName(at("no-such-folder/doc.zjx"));
    doc.SetModifiedFlag(true);
    answer(CDocument::SavePromptAnswer::save);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());
    // The answer was Yes, yet the failed write turns it into a refusal, with exactly one stop
    // collected.
    EXPECT_EQ(stops.size(), 1u);
}

}  // namespace
