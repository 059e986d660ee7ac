#pragma once
// A temporary folder per test with the document's hooks reset and its stop messages collected
// as "title:text".

#include <string>
#include <vector>

#include "document/doc_host.h"
#include "tests/app/app_test_support.h"

namespace doctest {

class StopCollectingTest : public apptest::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        docHost() = DocHost{};
        stops.clear();
        docHost().showStop = [](const std::string& text, const std::string& title) {
            stops.push_back(title + ":" + text);
        };
    }
    void TearDown() override {
        docHost() = DocHost{};
        TempFolderTest::TearDown();
    }
    std::string at(const char* name) const { return (folder / name).string(); }
    static inline std::vector<std::string> stops;
};

}  // namespace doctest
