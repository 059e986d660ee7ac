// The codec libraries opened on first use: a library or a function that cannot be found raises
// the library's program error, its text naming what is missing; one that is there binds.
#include "imgcore/formats/common/format_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imgcore/core/image_lib.h"

namespace {

// The text of the error a call raises ("" when it raises none).
template <typename F>
std::string raisedText(F&& call, int& code) {
    code = 0;
    try {
        call();
    } catch (const ImageLIB::Err& e) {
        code = e.xerr();
        return e.xmsg() ? e.xmsg() : "";
    }
    return "";
}

TEST(FormatLibrary, MissingLibraryRaisesTheProgramErrorNamingIt) {
    int code = 0;
    const std::string text =
        raisedText([] { FormatLibrary lib("libimgcore-no-such-codec.so.9"); }, code);
    EXPECT_EQ(code, IXERR_PROGRAM);
    EXPECT_EQ(text.rfind(iXERR::defaultText(IXERR_PROGRAM), 0), 0u) << text;
    EXPECT_NE(text.find("libimgcore-no-such-codec.so.9"), std::string::npos) << text;
    // The same failure again gives the same text, kept as long as the process lives.
    const std::string again =
        raisedText([] { FormatLibrary lib("libimgcore-no-such-codec.so.9"); }, code);
    EXPECT_EQ(again, text);
}

TEST(FormatLibrary, BindsPresentFunctionsAndNamesAMissingOne) {
    const FormatLibrary lib("libc.so.6");
    size_t (*length)(const char*) = nullptr;
    lib.bind(length, "strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    int code = 0;
    const std::string text = raisedText(
        [&] {
            void (*none)() = nullptr;
            lib.bind(none, "imgcore_no_such_function");
        },
        code);
    EXPECT_EQ(code, IXERR_PROGRAM);
    EXPECT_NE(text.find("imgcore_no_such_function"), std::string::npos) << text;
}

}  // namespace
