// Command-line options of imgcore_probe: name=value arguments and where each named option
// lives in a format's option record.
#pragma once

#include <string>

// Splits an argument written name=value; false when it has no '='.
bool splitOption(const char* arg, std::string& name, const char*& value);

// A whole number lo..hi written in full; false otherwise.
bool parseNumber(const char* text, int lo, int hi, int& out);

// A size: a whole number 1..65536.
bool parseSize(const char* text, int& out);

// "W,H", each a size.
bool parseSizePair(const char* text, int& width, int& height);

// The byte of a save record that option `name` of `format` sets (the main extension: "bmp",
// "jpg", "tif", ...); jpg's preset-dependent options take `preset`'s byte. -1 when unknown.
int saveOptionOffset(const std::string& format, const std::string& name, int preset);

// A byte of a load record and the largest value it takes.
struct LoadOption {
    int offset = -1;  // -1: the type has no such option
    int max = 0;
};

// Load option `name` of the type with main extension `format` ("pcd", "psd").
LoadOption loadOption(const std::string& format, const std::string& name);
