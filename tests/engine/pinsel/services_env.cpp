// Every test of the painting engine runs with the lower folders' services installed, as the
// program installs them at start-up.
#include <gtest/gtest.h>

#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

namespace {

class PinselServices : public ::testing::Environment {
  public:
    void SetUp() override {
        JQ::installTreeServices();
        JQ::installStorageServices();
    }
};

const auto* const pinselServices = ::testing::AddGlobalTestEnvironment(new PinselServices);

}  // namespace
