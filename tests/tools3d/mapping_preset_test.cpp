// The mapping presets: the set the save writes, the load's versions, limits and refusals.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools3d/mapping/mapping_preset.h"

namespace {

// Converts through iconv into a buffer of twice the input plus 4 bytes: a CP932 character takes at
// most two bytes and a UTF-8 one at least one, so the result fits.
std::string toCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // iconv lowers ol by each byte it writes, so size minus ol is the length written. Without the
    // trim, trailing zero bytes would make every title comparison fail.
    out.resize(out.size() - ol);
    return out;
}

// The process id keeps test processes running at the same time apart. Within one process the same
// name gives the same path, so callers remove the file after reading it.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           (std::string("mapping_preset_") + std::to_string(::getpid()) + "_" + name);
}

// A preset file written by hand: the header and one set of the given types and values.
std::string writePreset(const std::string& name, const std::string& title, const std::string& types,
                        const std::vector<std::string>& values) {
    const auto path = tempFile(name);
    std::ofstream f(path, std::ios::binary);
    // KeyNum and Check come from types but the keys below come from values, so callers must pass
    // both with the same length. Binary mode keeps the CP932 title and the CR LF endings as
    // written.
    f << "[Header]\r\nDescription=" << title
      << "\r\nSecNum=1\r\n[Section0000]\r\nKeyNum=" << types.size() << "\r\nCheck=" << types
      << "\r\n";
    for (size_t i = 0; i < values.size(); ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "Key%04zu", i);
        f << key << "=" << values[i] << "\r\n";
    }
    // The stream is flushed and closed as the function returns, so the caller can read the path at
    // once.
    return path.string();
}

ParamFileData readFile(const std::string& path) {
    ParamFileData d;
    d.read(path);
    return d;
}

// By position: primitive, forwardBack, the horizontal and vertical angles, the mapping type and
// the light position come first, the texture source is at 7, the path at 8 and the colour at 9 to
// 11. 150, 60, -60 and 0 lie outside their limits on purpose, for the limit test.
const std::vector<std::string> kTwelve = {"3", "150", "60",      "-60", "0",   "-30.5",
                                          "1", "0",   "pic.png", "100", "200", "300"};

TEST(MappingPreset, TitlesAreTheCp932BytesOfTheVersionTitles) {
    EXPECT_EQ(kMappingPresetTitle, toCp932("ﾂｰﾙ ﾏｯﾋﾟﾝｸﾞ ver 1.1"));
    EXPECT_EQ(kMappingPresetTitle10, toCp932("ﾂｰﾙ ﾏｯﾋﾟﾝｸﾞ ver 1.0"));
}

TEST(MappingPreset, SavingAndLoadingRestoresEveryStoredSetting) {
    Tool3DMappingData s;
    s.primitive = 4;
    s.forwardBack = 77;
    s.horizontalAngle = -12;
    s.verticalAngle = 33;
    s.mappingType = 9;
    s.lightPosition = -123.25;
    s.lightDepth = 12.5;
    s.lightStrength = 64;
    // 2000 is not a multiple of 257, so a colour cut to 8 bits on its way through the file would
    // come back changed.
    s.lightColor = JQ::FColor16(100, 2000, 65535, 0xFFFF);
    s.tilePicture = 1;
    s.showDocumentSize = 1;
    s.textureSource = 0;
    s.texturePath = "/tmp/a b.png";
    s.textureColor[0] = 1;
    s.textureColor[1] = 2;
    s.textureColor[2] = 3;
    ParamFileData file;
    file.description = kMappingPresetTitle;
    file.sets.addSet() = mappingPresetSet(s);
    const std::string path = tempFile("round.Y3M").string();
    ASSERT_EQ(file.write(path), 1);
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    // Seventeen is the twelve values of version 1.0 plus light depth, light strength and three
    // light colour words.
    EXPECT_NE(text.str().find("KeyNum=17"), std::string::npos);
    // One digit per value: 0 for an integer, 1 for a real, 2 for text. The reals are the light
    // position at 5 and the light depth at 12; the text is the path at 8.
    EXPECT_NE(text.str().find("Check=00000100200010000"), std::string::npos);
    EXPECT_NE(text.str().find("Key0005=-123.25"), std::string::npos);
    Tool3DMappingData loaded;
    ASSERT_TRUE(loadMappingPreset(readFile(path), loaded));
    std::filesystem::remove(path);
    // Equality leaves showDocumentSize out, so the next line checks it alone: it was 1 when saved
    // and loads as 0, since the preset does not carry it.
    EXPECT_TRUE(loaded == s);
    EXPECT_EQ(loaded.showDocumentSize, 0);
    EXPECT_EQ(loaded.lightColor.green, 2000);
    EXPECT_EQ(loaded.texturePath, "/tmp/a b.png");
}

// The twelve values hold no light depth, strength or colour, so those three keep 45, 50 and white.
// Of the rest, 150 comes down to 100, 60 to 45, -60 up to -45 and mapping type 0 up to 1.
TEST(MappingPreset, Version10LoadsWithTheDefaultLightAndValuesAreLimited) {
    const std::string path =
        writePreset("v10.Y3M", toCp932("ﾂｰﾙ ﾏｯﾋﾟﾝｸﾞ ver 1.0"), "000001002000", kTwelve);
    Tool3DMappingData d;
    ASSERT_TRUE(loadMappingPreset(readFile(path), d));
    std::filesystem::remove(path);
    EXPECT_EQ(d.primitive, 3);
    EXPECT_EQ(d.forwardBack, 100);
    EXPECT_EQ(d.horizontalAngle, 45);
    EXPECT_EQ(d.verticalAngle, -45);
    EXPECT_EQ(d.mappingType, 1);
    EXPECT_EQ(d.lightPosition, -30.5);
    EXPECT_EQ(d.lightDepth, 45.0);
    EXPECT_EQ(d.lightStrength, 50);
    EXPECT_EQ(d.lightColor, JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    EXPECT_EQ(d.textureSource, 0);
    EXPECT_EQ(d.texturePath, "pic.png");
    EXPECT_EQ(d.textureColor[2], 300);
}

// Depth is held to 0..89 and strength to 1..100. 88.75 passes unchanged, so the depth is limited
// as a real and not rounded.
TEST(MappingPreset, LightDepthAndStrengthLimitsOfVersion11) {
    const struct {
        const char* depth;
        const char* strength;
        double wantDepth;
        int wantStrength;
    } cases[] = {{"95.5", "0", 89, 1},
                 {"89", "101", 89, 100},
                 {"-3", "50", 0, 50},
                 {"0", "50", 0, 50},
                 {"88.75", "1", 88.75, 1}};
    for (const auto& c : cases) {
        auto values = kTwelve;
        // Five more values turn the 1.0 set into a 1.1 set; the last, 3, is Key0016, the blue of
        // the light.
        values.insert(values.end(), {c.depth, c.strength, "1", "2", "3"});
        const std::string path =
            writePreset("limits.Y3M", kMappingPresetTitle, "00000100200010000", values);
        Tool3DMappingData d;
        ASSERT_TRUE(loadMappingPreset(readFile(path), d)) << c.depth;
        std::filesystem::remove(path);
        EXPECT_EQ(d.lightDepth, c.wantDepth) << c.depth;
        EXPECT_EQ(d.lightStrength, c.wantStrength) << c.strength;
        EXPECT_EQ(d.lightColor.blue, 3);
    }
}

// Values out of range fall back to a fixed choice and not to the nearest limit: primitive 9
// becomes 0, not 7, and source -2 becomes 1, not 0.
TEST(MappingPreset, SourcesAndPrimitivesOutsideTheirRangesReadAsDrawable) {
    const struct {
        const char* primitive;
        const char* source;
        int wantPrimitive, wantSource;
    } cases[] = {{"9", "5", 0, 1}, {"-1", "-2", 0, 1}, {"7", "1", 7, 1}, {"5", "0", 5, 0}};
    for (const auto& c : cases) {
        auto values = kTwelve;
        values[0] = c.primitive;
        values[7] = c.source;
        const std::string path =
            writePreset("range.Y3M", kMappingPresetTitle10, "000001002000", values);
        Tool3DMappingData d;
        ASSERT_TRUE(loadMappingPreset(readFile(path), d));
        std::filesystem::remove(path);
        EXPECT_EQ(d.primitive, c.wantPrimitive);
        EXPECT_EQ(d.textureSource, c.wantSource);
    }
}

TEST(MappingPreset, OtherTitlesShortSetsAndOtherTypesAreRefused) {
    const struct {
        std::string title, types;
        std::vector<std::string> values;
        const char* why;
    } cases[] = {
        {toCp932("ﾂｰﾙ 3D文字 ver 1.1"), "000001002000", kTwelve, "another tool's title"},
        {toCp932("ﾂｰﾙ ﾏｯﾋﾟﾝｸﾞ ver 1.2"), "000001002000", kTwelve, "an unknown version"},
        {kMappingPresetTitle, "000001002000", kTwelve, "1.1 with twelve values"},
        {kMappingPresetTitle10, "00000100200", {kTwelve.begin(), kTwelve.end() - 1}, "eleven"},
        {kMappingPresetTitle10, "200001002000", kTwelve, "text where a number belongs"},
        {kMappingPresetTitle10, "000000002000", kTwelve, "integer where a real belongs"},
    };
    for (const auto& c : cases) {
        const std::string path = writePreset("refused.Y3M", c.title, c.types, c.values);
        Tool3DMappingData d;
        // A marker away from the default 50: a refused load must leave the target as it was,
        // neither half filled nor reset.
        d.forwardBack = 7;
        EXPECT_FALSE(loadMappingPreset(readFile(path), d)) << c.why;
        std::filesystem::remove(path);
        EXPECT_EQ(d.forwardBack, 7) << c.why;
    }
}

TEST(MappingPreset, AFileWithoutSetsGivesTheDefaultsAndTheColourPicture) {
    ParamFileData file;
    file.description = kMappingPresetTitle;
    Tool3DMappingData loaded;
    ASSERT_TRUE(loadMappingPreset(file, loaded));
    // These start away from the defaults, so the checks below show that applying the preset
    // replaces them and builds the 10 x 10 picture.
    Tool3DMappingData current;
    current.primitive = 3;
    current.showDocumentSize = 1;
    applyMappingPreset(current, loaded);
    EXPECT_EQ(current.primitive, 0);
    EXPECT_EQ(current.showDocumentSize, 0);
    ASSERT_NE(current.texturePixels, nullptr);
    EXPECT_EQ(current.textureWidth, 10);
    EXPECT_EQ((*current.texturePixels)[0], 255);  // plain red
}

}  // namespace
