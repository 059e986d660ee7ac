// The services a running program installs at start-up: the tree's and storage's (the layer
// writer that texture images are saved with, resampling).
#include <gtest/gtest.h>

#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

namespace {

class ParamsServices : public ::testing::Environment {
  public:
    void SetUp() override {
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
    }
};

const auto* const paramsServices = ::testing::AddGlobalTestEnvironment(new ParamsServices);

}  // namespace
