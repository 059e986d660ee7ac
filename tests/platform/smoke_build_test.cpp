/*
 * Builds the environment without message boxes and maps one key.
 */
#include "platform/host/w_global_env.h"

#include <gtest/gtest.h>

TEST(WGlobalEnvBuild, Constructs) {
    JQ::WGlobalEnv env;
    EXPECT_EQ(env.mapKey(9), 9);
}
