// The 3D text settings: defaults, the render comparison, the reset, and the preset files'
// versions, limits and refusals, read from files written by hand here.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools3d/text/text_preset.h"

namespace {

// The buffer is large enough because a CP932 character takes at most two bytes and a UTF-8 one at
// least one. iconv moves the pointers and counts down the room left, so the written length is the
// buffer size less that rest. "あい" is 6 bytes of UTF-8 with a buffer of 16; 4 bytes are written,
// 12 are left and the result is cut to 4.
std::string textCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

// Writes a preset by hand, reads it back through ParamFileData and removes it, so the caller gets
// only the parsed data. KeyNum comes from the length of types, while the keys come from values, so
// the two must agree unless a test wants a mismatch. With sets 0 only the header is written.
ParamFileData textPresetFile(const std::string& name, const std::string& title,
                             const std::string& types, const std::vector<std::string>& values,
                             int sets = 1) {
    // The process id keeps test processes running side by side from using the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("text_preset_" + std::to_string(::getpid()) + "_" + name);
    {
        // Binary mode keeps the written line ends as they are, and the enclosing block closes the
        // stream, and so flushes it, before the file is read.
        std::ofstream f(path, std::ios::binary);
        f << "[Header]\r\nDescription=" << title << "\r\nSecNum=" << sets << "\r\n";
        for (int s = 0; s < sets; ++s) {
            char section[32];
            std::snprintf(section, sizeof section, "[Section%04d]", s);
            f << section << "\r\nKeyNum=" << types.size() << "\r\nCheck=" << types << "\r\n";
            for (size_t i = 0; i < values.size(); ++i) {
                char key[32];
                std::snprintf(key, sizeof key, "Key%04zu", i);
                f << key << "=" << values[i] << "\r\n";
            }
        }
    }
    ParamFileData d;
    d.read(path.string());
    std::filesystem::remove(path);
    return d;
}

// One digit for each value of a 1.1 set, in the same order: 2 marks a text, 1 a number with a
// fraction and 0 a whole number. The 1 at index 15, for instance, belongs to "95.5".
const std::string kTypes11 = "22000000100200010000";
// Many numbers lie outside their limits on purpose, so one load shows several corrections. Index
// 15 is the light depth, and the values from there on are missing from a 1.0 set.
const std::vector<std::string> kValues11 = {"ABC", "Face", "1", "0", "-60",   "60", "250",
                                            "0",   "500",  "1", "7", "p.png", "1",  "2",
                                            "3",   "95.5", "0", "1", "2",     "3"};

TEST(TextSettings, DefaultsComparisonAndReset) {
    Tool3DStringData d;
    EXPECT_EQ(d.text, "Lumicraft");
    EXPECT_EQ(d.faceName, textCp932("ＭＳ ゴシック"));
    EXPECT_EQ(d.thickness, 50);
    EXPECT_EQ(d.mappingType, 4);
    EXPECT_EQ(d.textureSource, 1);

    Tool3DStringData other;
    other.showDocumentSize = 1;
    EXPECT_EQ(d.sameForRender(other), 1) << "the document outline takes no part";
    other.thickness = 51;
    EXPECT_EQ(d.sameForRender(other), 0);
    // Brings the two back to equal, so that the next check turns on the alpha word alone.
    other.copy(d);
    other.lightColor.alpha = 0;
    EXPECT_EQ(d.sameForRender(other), 1) << "the light's alpha word takes no part";
    other.lightDepth = 45.5;
    EXPECT_EQ(d.sameForRender(other), 0);

    Tool3DStringData s;
    s.text = "ABC";
    s.textureSource = 0;
    s.texturePath = "pic.png";
    s.textureWidth = 7;
    s.faceName = "x";
    s.italic = 1;
    s.forwardBack = 9;
    s.horizontalAngle = s.verticalAngle = 30;
    s.thickness = 2;
    s.mappingType = 20;
    s.lightPosition = 10;
    s.lightDepth = 80;
    s.lightStrength = 99;
    s.lightColor.red = 0;
    s.tilePicture = s.showDocumentSize = 1;
    // The reset keeps the text and the picture's source, path and size, and puts back the face,
    // shape and light. The object compared below is therefore a default one with just those kept
    // fields filled in.
    s.resetToDefaults();
    Tool3DStringData want;
    want.text = "ABC";
    want.textureSource = 0;
    want.texturePath = "pic.png";
    want.textureWidth = 7;
    EXPECT_EQ(s.sameForRender(want), 1);
    // Checked by itself because sameForRender ignores this field.
    EXPECT_EQ(s.showDocumentSize, 0);
    // Each accessor hands out one lasting object, and the two objects are distinct, so changing
    // the current settings leaves the last rendered ones alone.
    EXPECT_EQ(&currentStringSettings(), &currentStringSettings());
    EXPECT_NE(&currentStringSettings(), &lastRenderedStringSettings());
}

TEST(TextSettings, PresetRoundTripAndTitles) {
    // Titles are compared as CP932 bytes, half-width kana included, because a file is accepted by
    // its title.
    EXPECT_EQ(kStringPresetTitle, textCp932("ﾂｰﾙ 3D文字 ver 1.1"));
    EXPECT_EQ(kStringPresetTitle10, textCp932("ﾂｰﾙ 3D文字 ver 1.0"));
    Tool3DStringData s;
    s.text = textCp932("あい");
    s.italic = 1;
    s.forwardBack = 77;
    s.thickness = 3;
    // This value and the depth below are fractions a double holds exactly, so writing them as
    // decimals need not lose anything and the strict comparison at the end is fair.
    s.lightPosition = -123.25;
    s.lightDepth = 12.5;
    s.lightColor = JQ::FColor16(100, 2000, 65535, 0xFFFF);
    s.textureSource = 0;
    s.texturePath = "/tmp/a b.png";
    const auto path = std::filesystem::temp_directory_path() /
                      ("text_preset_" + std::to_string(::getpid()) + "_round.Y3S");
    ParamFileData out;
    // The title has to be set by hand: stringPresetSet supplies only the set of values, and the
    // loader refuses a file with an unknown title.
    out.description = kStringPresetTitle;
    out.sets.addSet() = stringPresetSet(s);
    ASSERT_EQ(out.write(path.string()), 1);
    ParamFileData in;
    ASSERT_EQ(in.read(path.string()), 1);
    std::filesystem::remove(path);
    Tool3DStringData loaded;
    ASSERT_TRUE(loadStringPreset(in, loaded));
    EXPECT_EQ(loaded.sameForRender(s), 1);
}

TEST(TextSettings, PresetLimitsVersionsAndRefusals) {
    Tool3DStringData r;
    ASSERT_TRUE(
        loadStringPreset(textPresetFile("l.Y3S", kStringPresetTitle, kTypes11, kValues11), r));
    struct Row {
        int got, want;
        const char* why;
    };
    const Row rows[] = {
        {r.forwardBack, 1, "forwardBack 0 gives 1"},
        {r.horizontalAngle, -45, "-60 gives -45"},
        {r.verticalAngle, 45, "60 gives 45"},
        {r.thickness, 100, "250 gives 100"},
        {r.mappingType, 1, "0 gives 1"},
        {r.lightStrength, 1, "0 gives 1"},
        {r.textureSource, 1, "a source other than 0 reads as 1"},
        {r.italic, 1, "taken as read"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.got, row.want) << row.why;
    EXPECT_EQ(r.lightDepth, 89.0) << "95.5 gives 89";
    EXPECT_EQ(r.lightPosition, 500.0) << "taken as read";
    EXPECT_EQ(r.text, "ABC");

    auto depth = kValues11;
    // Index 15 is the light depth, whose limits are 0 and 89.
    depth[15] = "-3";
    ASSERT_TRUE(loadStringPreset(textPresetFile("d.Y3S", kStringPresetTitle, kTypes11, depth), r));
    EXPECT_EQ(r.lightDepth, 0.0);
    // Not-a-number needs its own case because every ordered comparison with it is false, so a
    // plain limit check could let it through.
    depth[15] = "nan";
    ASSERT_TRUE(loadStringPreset(textPresetFile("n.Y3S", kStringPresetTitle, kTypes11, depth), r));
    EXPECT_EQ(r.lightDepth, 0.0) << "not a number gives 0";

    // A 1.0 set ends after 15 values, just before the light depth. The load before this one left
    // the depth at 0 and the strength at 1, so the 45 and 50 expected below must come from this
    // load.
    const std::vector<std::string> fifteen(kValues11.begin(), kValues11.begin() + 15);
    ASSERT_TRUE(loadStringPreset(
        textPresetFile("v10.Y3S", kStringPresetTitle10, kTypes11.substr(0, 15), fifteen), r));
    EXPECT_EQ(r.lightDepth, 45.0) << "a 1.0 file: depth 45, strength 50, white";
    EXPECT_EQ(r.lightStrength, 50);
    EXPECT_EQ(r.lightColor.green, 0xFFFF);

    // The text was "ABC" until here, so finding the default shows that the old settings are
    // replaced and not merely kept.
    ASSERT_TRUE(loadStringPreset(textPresetFile("none.Y3S", kStringPresetTitle, "", {}, 0), r));
    EXPECT_EQ(r.text, "Lumicraft") << "no sets: every default, the text included";

    Tool3DStringData untouched;
    untouched.text = "keep";
    // Each file breaks one rule. In the last, the first type digit is 0 instead of 2, so the text
    // "ABC" is declared a whole number.
    const struct {
        ParamFileData file;
        const char* why;
    } refused[] = {
        {textPresetFile("t.Y3S", "other 1.1", kTypes11, kValues11), "another title"},
        {textPresetFile("s.Y3S", kStringPresetTitle, kTypes11.substr(0, 15), fifteen),
         "a 1.1 set of 15 values"},
        {textPresetFile("m.Y3S", kStringPresetTitle, "02000000100200010000", kValues11),
         "a mistyped value"},
    };
    for (const auto& c : refused) {
        // All refusals share one target, so a load that failed halfway and had already changed the
        // text would show up here.
        EXPECT_FALSE(loadStringPreset(c.file, untouched)) << c.why;
        EXPECT_EQ(untouched.text, "keep") << c.why;
    }
}

TEST(TextSettings, ApplyingAPresetRebuildsTheColourPicture) {
    Tool3DStringData loaded;
    // The picture holds 8 bits a channel and takes the high byte of the 16-bit colour: 0x1234
    // becomes 0x12.
    loaded.textureColor[0] = 0x1234;
    loaded.showDocumentSize = 1;
    Tool3DStringData current;
    applyStringPreset(current, loaded);
    ASSERT_TRUE(current.texturePixels);
    EXPECT_EQ(current.textureWidth, 10);
    EXPECT_EQ((*current.texturePixels)[0], 0x12);
    // The preset object has this flag set to 1, yet applying it leaves the flag at 0.
    EXPECT_EQ(current.showDocumentSize, 0);
    // The colour picture from the first call is still in current, so the empty pointer below shows
    // that applying a file source drops it.
    loaded.textureSource = 0;
    applyStringPreset(current, loaded);
    EXPECT_FALSE(current.texturePixels) << "a file picture is read by the caller";
}

}  // namespace
