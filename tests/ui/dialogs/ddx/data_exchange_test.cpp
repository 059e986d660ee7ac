// Numeric fields: what the exchange reads, what it refuses, the messages it shows and where the
// dialog stays when a field is refused.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "platform/controls/control_id.h"
#include "ui/dialogs/ddx/data_exchange.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/ddx/tenths_exchange.h"

namespace {

// A dialog with two edits (ids 10 and 11) whose messages the test collects.
class DdxFixture : public ::testing::Test {
  protected:
    // The edits need their ids before the first exchange, because the DDX calls name a field by
    // id. The dialog owns both edits as their parent.
    void SetUp() override {
        first = new QLineEdit(&dialog);
        platform::setControlId(*first, 10, QString());
        second = new QLineEdit(&dialog);
        platform::setControlId(*second, 11, QString());
        setDialogAnswerer(
            {[this](QWidget*, const QString& text) { messages.push_back(text); }, nullptr});
        dialog.show();
    }
    // The answerer set in SetUp captures this fixture, so it has to be taken away before the
    // fixture is destroyed; otherwise a later message would call into a dead object.
    void TearDown() override { setDialogAnswerer({}); }

    QDialog dialog;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    std::vector<QString> messages;
};

TEST(TenthsParse, ReadsOneDecimalAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<int32_t> want;
    };
    // An empty optional means refused, which differs from 0: empty text reads as 0. A space can
    // take the place of the point, so "12 5" is 125 tenths, and a space in the decimal's place
    // counts as no decimal, but one after the decimal is refused.
    const Case cases[] = {
        {"12.5", 125},
        {" 7", 70},
        {".5", 5},
        {"12 5", 125},
        {"12.", 120},
        {"12. ", 120},
        {"", 0},
        {"0.0", 0},
        {"12.55", {}},
        {"-", {}},
        {"-1", {}},
        {"1.5 ", {}},
        {"1,5", {}},
        {"12a", {}},
        {"214748364", 2147483640},
        // Nine digits times ten leave the int range: not a number rather than a wrapped value.
        {"999999999", {}},
        {"214748365", {}},
        // Only the first nine characters count.
        {"12345678.9", 123456780},
    };
    // The edge cases traced: 214748364 x 10 = 2147483640 still fits below 2147483647, while
    // 214748365 x 10 = 2147483650 does not. "12345678.9" is cut to "12345678." and so loses its
    // last digit.
    for (const Case& c : cases) EXPECT_EQ(parseTenths(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(TenthsParse, WritesTheTenthsWithOneDecimal) {
    EXPECT_EQ(tenthsText(125), "12.5");
    // Below ten tenths the whole part is 0 and must still be written.
    EXPECT_EQ(tenthsText(5), "0.5");
    EXPECT_EQ(tenthsText(20000), "2000.0");
}

TEST_F(DdxFixture, TenthsOutOfRangeNamesTheBoundsAndPutsTheNearerOne) {
    // 2000.1 reads as 20001 tenths, one above the bound of 20000; the bounds are given in tenths
    // too, so 80 is shown as 8.0.
    first->setText(QStringLiteral("2000.1"));
    int32_t value = 0;
    const bool ok = updateData(dialog, true, [&](CDataExchange& dx) {
        DDX_TextTenths(dx, 10, value);
        DDV_MinMaxTenths(dx, 10, value, 80, 20000);
    });
    // The exchange still reports failure although the value has been replaced, so the user gets to
    // see the new number first.
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              QStringLiteral(
                  "8.0 と 2000.0 の間の数値でなければなりま\nせん。最も近い数値で置き換えます。"));
    EXPECT_EQ(value, 20000);
    EXPECT_EQ(first->text(), "2000.0");
    EXPECT_EQ(first->selectedText(), "2000.0");
}

TEST_F(DdxFixture, TenthsNotANumberFailsSilentlyOnThatField) {
    first->setText(QStringLiteral("12.55"));
    // Starting at 7 tells a variable left alone from one that was set to 0.
    int32_t value = 7;
    EXPECT_FALSE(
        updateData(dialog, true, [&](CDataExchange& dx) { DDX_TextTenths(dx, 10, value); }));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(value, 7);
    EXPECT_EQ(first->selectedText(), "12.55");
}

TEST_F(DdxFixture, IntegerFieldsRefuseWithTheFrameworkMessages) {
    struct Case {
        const char* text;
        int kind;  // 0 signed, 1 unsigned, 2 float
        bool accepted;
        const char* message;
    };
    // The large numbers are range cases: 3000000000 is above the signed limit of 2147483647, and
    // 4294967296 is one more than an unsigned 32-bit value can hold.
    const Case cases[] = {
        {" -12 ", 0, true, ""},
        {"12x", 0, false, "整数を入力してください。"},
        {"", 0, false, "整数を入力してください。"},
        {"3000000000", 0, false, "整数を入力してください。"},
        {"16", 1, true, ""},
        {"-1", 1, false, "正の整数を入力してください。"},
        {"4294967296", 1, false, "正の整数を入力してください。"},
        {"359.5", 2, true, ""},
        {"abc", 2, false, "数字を入力してください。"},
    };
    for (const Case& c : cases) {
        messages.clear();
        first->setText(QString::fromUtf8(c.text));
        int32_t i = 0;
        uint32_t u = 0;
        float f = 0;
        const bool ok = updateData(dialog, true, [&](CDataExchange& dx) {
            // The type of the variable picks the DDX_Text overload, and with it the parsing and
            // the message; kind lets one table cover all three.
            if (c.kind == 0) DDX_Text(dx, 10, i);
            if (c.kind == 1) DDX_Text(dx, 10, u);
            if (c.kind == 2) DDX_Text(dx, 10, f);
        });
        EXPECT_EQ(ok, c.accepted) << c.text;
        if (!c.accepted) {
            ASSERT_EQ(messages.size(), 1u) << c.text;
            EXPECT_EQ(messages[0], QString::fromUtf8(c.message)) << c.text;
            // The whole refused text is selected, so the next key typed replaces it.
            EXPECT_EQ(first->selectedText(), first->text()) << c.text;
        }
    }
}

TEST_F(DdxFixture, RangeCheckStopsAtTheFailingFieldAfterTheOnesBefore) {
    first->setText(QStringLiteral("5"));
    second->setText(QStringLiteral("17"));
    uint32_t a = 0, b = 0;
    // Each range check must directly follow the read of its field: DDV_MinMaxUInt gets no control
    // id, yet the field selected on refusal is the one read last. The value 5 is already stored in
    // a when 17 fails.
    const bool ok = updateData(dialog, true, [&](CDataExchange& dx) {
        DDX_Text(dx, 10, a);
        DDV_MinMaxUInt(dx, a, 1, 16);
        DDX_Text(dx, 11, b);
        DDV_MinMaxUInt(dx, b, 1, 16);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(a, 5u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("1 から 16 までの整数を入力してください。"));
    EXPECT_EQ(second->selectedText(), "17");
}

}  // namespace
