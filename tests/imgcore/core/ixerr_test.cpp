/*
 * Checks how error objects choose their message and how library start-up reports a version
 * mismatch. The error classes share numeric codes, but each has its own ranges for which it
 * supplies a default text. The start-up test swaps in a recording notifier, so the message can be
 * inspected instead of shown.
 */
#include "imgcore/core/ixerr.h"

#include <gtest/gtest.h>

#include "imgcore/core/fsio.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/platform_seams.h"

#include <cstring>
#include <string>

TEST(IxerrTest, DefaultTextsFollowEachClassRanges) {
    struct Case {
        const char* what;
        const char* got;
        const char* want;
    };
    // The temporaries are gone before the loop runs, so the texts must not live inside the error
    // objects.
    const Case cases[] = {
        {"base 1000", iXERR(1000, nullptr).xmsg(), "メモリが不足しています。"},
        {"base 2003", iXERR(2003, nullptr).xmsg(), nullptr},
        {"fsio 2003", iFSIO::Err(2003).xmsg(), "読み込みに失敗しました。"},
        {"fsio 4000", iFSIO::Err(4000).xmsg(), nullptr},
        {"fsio 1000", iFSIO::Err(1000).xmsg(), nullptr},
        {"imgio 4003", iIMGIO::Err(4003).xmsg(), "このファイルは壊れている可能性があります。"},
        {"imgio 2001", iIMGIO::Err(2001).xmsg(),
         "ファイルのオープンに失敗しました。\n書き込み禁止になっています。"},
        {"imgio 6000", iIMGIO::Err(6000).xmsg(), nullptr},
        {"lib 2003", ImageLIB::Err(2003).xmsg(), "読み込みに失敗しました。"},
        {"lib 6000 with text", ImageLIB::Err(6000, "x").xmsg(), nullptr},
        {"lib 1002", ImageLIB::Err(1002).xmsg(), "処理が中断されました。"},
        {"twain 1000", iXERR::twainText(1000),
         "メモリが不足しているために、\nＴＷＡＩＮの読み込みに失敗しました。"},
        {"twain 7000", iXERR::twainText(7000), "ＴＷＡＩＮの読み込みに失敗しました。"},
        {"twain 2000", iXERR::twainText(2000), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null want means no text for that code in that class; code 6000 drops even the text its
        // thrower passed.
        if (!c.want) {
            EXPECT_EQ(c.got, nullptr);
        } else {
            ASSERT_NE(c.got, nullptr);
            EXPECT_STREQ(c.got, c.want);
        }
    }
}

TEST(IxerrTest, ThrowerTextIsKeptAndCopiesShareIt) {
    static const char kText[] = "own text";
    ImageLIB::Err e(2003, kText);
    // Comparing the pointers proves that the text is not copied, so a thrower must pass text that
    // outlives every copy of the error.
    EXPECT_EQ(e.xmsg(), kText);
    ImageLIB::Err copy(e);
    EXPECT_EQ(copy.xmsg(), e.xmsg());
    iXERR base;
    EXPECT_EQ(base.xerr(), 0);
    EXPECT_EQ(base.xmsg(), nullptr);
    base = copy;
    EXPECT_EQ(base.xerr(), 2003);
    EXPECT_EQ(base.xmsg(), kText);
}

TEST(IxerrTest, CaughtByBaseKeepsClass) {
    try {
        // Catching by reference keeps the derived object whole; a catch by value would slice it
        // and the cast would fail.
        throw iFSIO::Err(2006);
    } catch (const iXERR& e) {
        EXPECT_EQ(e.xerr(), 2006);
        EXPECT_NE(dynamic_cast<const iFSIO::Err*>(&e), nullptr);
        EXPECT_STREQ(e.xmsg(), "Ｉ／Ｏエラーが発生しました。");
    }
}

TEST(JqW32LibTest, VersionCheckAndCaptionRecord) {
    RecordingNotifier rec;
    Notifier* prev = Notifier::install(&rec);
    // A long name is cut rather than refused: 60 characters come back as 49.
    std::string name60(60, 'n');
    EXPECT_TRUE(JQW32LIB::Init(name60.c_str(), "Title", 1043));
    EXPECT_TRUE(rec.notices.empty());
    EXPECT_EQ(std::strlen(JQW32LIB::appName()), 49u);
    EXPECT_STREQ(JQW32LIB::appTitle(), "Title");

    EXPECT_TRUE(JQW32LIB::Init("Lumicraft", nullptr, 1043));
    EXPECT_STREQ(JQW32LIB::appTitle(), "Title");  // null keeps the field

    EXPECT_FALSE(JQW32LIB::Init("Lumicraft", "Lumicraft", 1042));
    ASSERT_EQ(rec.notices.size(), 1u);
    EXPECT_EQ(rec.notices[0].caption, "Lumicraft");
    EXPECT_EQ(rec.notices[0].kind, NoticeKind::Error);
    EXPECT_NE(rec.notices[0].text.find(
                  "のバージョンが一致していません。\nLumicraft の起動を中止します。\n"),
              std::string::npos);
    // Only the start and the later sentence are compared; whatever stands between them is left
    // open.
    EXPECT_EQ(rec.notices[0].text.rfind("実行ファイルと ＤＬＬ ( ", 0), 0u);
    EXPECT_TRUE(JQW32LIB::Exit());
    // The recorder is a local, so the notifier must stop pointing at it before it dies.
    Notifier::install(prev);
}
