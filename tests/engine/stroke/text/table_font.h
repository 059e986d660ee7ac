#pragma once
// A font environment for the text tests: each character code has the advance of a table
// (default 10); every font made is noted. Installed for the fixture's lifetime.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_global.h"

namespace text_test {

struct MadeFont {
    std::string face;
    int32_t height = 0;
    bool italic = false;
    int32_t step = 0;
};

class TableFont : public JQ::JQGlobal::Env {
  public:
    TableFont() : saved_(JQ::JQGlobal::environment()) { JQ::JQGlobal::setEnvironment(this); }
    ~TableFont() override { JQ::JQGlobal::setEnvironment(saved_); }
    TableFont(const TableFont&) = delete;
    TableFont& operator=(const TableFont&) = delete;

    void createFont(const char* face, int32_t height, bool italic, int32_t step) override {
        fonts.push_back({face ? face : "", height, italic, step});
    }
    void glyphOutline(uint32_t code, TmpPolyPolygon&, float* advance) override {
        const auto it = advances.find(code);
        if (advance) *advance = it == advances.end() ? 10.0f : it->second;
    }

    std::map<uint32_t, float> advances;
    std::vector<MadeFont> fonts;

  private:
    JQ::JQGlobal::Env* saved_;
};

}  // namespace text_test
