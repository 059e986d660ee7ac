#pragma once
// How a document is put on paper: image size and resolution, paper, printed size and place,
// tiling, background and the decorations printed around the image. Lengths in 1/100 mm.

#include <cstdint>
#include <string>

struct PageSetupData {
    int32_t imageWidth = 640;
    int32_t imageHeight = 480;
    int32_t imageResolution = 72;
    int32_t paperWidth = 21000;  // A4 portrait without a default printer
    int32_t paperHeight = 29700;
    int32_t fitType = 0;
    int32_t printedWidth = 0;
    int32_t printedHeight = 0;
    int32_t positionPreset = 6;
    int32_t left = 0;
    int32_t top = 0;
    int32_t tiling = 0;
    int32_t tilesAcross = 1;
    int32_t tilesDown = 1;
    int32_t whiteBackground = 1;
    int32_t backgroundColor = 0xFFFFFF;  // 0x00BBGGRR
    uint16_t printOptions = 0x7B;
    int32_t bleedWidth = 300;
    int32_t frameWidth = 200;
    int32_t sizeMode = 0;
    int32_t positionMode = 0;
    int32_t reserved = 0;
    int32_t tileMarginAcross = 2000;
    int32_t tileMarginDown = 2000;
    int32_t centreMarkLength = 700;
    int32_t markGap = 250;
    int32_t markDistance = 318;
    int32_t markLineWidth = 10;
    int32_t thumbnailMarkDistance = 350;
    std::string titleText;
    std::string subtitleText;
    std::string textFont =
        "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック, CP932
    int32_t textSize = 100;
};
