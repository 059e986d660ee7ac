// The filter tests run with the lower folders' services installed, as the program does.
#include <gtest/gtest.h>

#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

namespace {

class FilterServices : public ::testing::Environment {
  public:
    void SetUp() override {
        JQ::installTreeServices();
        JQ::installStorageServices();
    }
};

const auto* const filterServices = ::testing::AddGlobalTestEnvironment(new FilterServices);

}  // namespace
