/*
 * Registers the environment during static initialisation, before the tests run; googletest owns
 * the object.
 */
#include "tests/support/ApplicationEnvironment.h"

namespace {

const auto* const Environment =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment("platform_tests"));

} // namespace
