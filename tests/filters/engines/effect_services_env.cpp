// The effect-engine tests run layers through the buffered driver, which asks the lower folders'
// services (content bounds, resampling) as the program does.
#include <gtest/gtest.h>

#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"

namespace {

class EffectEngineServices : public ::testing::Environment {
  public:
    void SetUp() override {
        JQ::installTreeServices();
        JQ::installStorageServices();
    }
};

const auto* const effectEngineServices =
    ::testing::AddGlobalTestEnvironment(new EffectEngineServices);

}  // namespace
