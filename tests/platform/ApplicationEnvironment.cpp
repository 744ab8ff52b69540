// The platform tests run inside the program's own application object, made
// before the first test, so that every test sees its title, its fonts and its
// exception handling.
#include "platform/Application.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class TApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        FApplication = std::make_unique<TApplication>(FArgc, FArgv);
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "platform_tests";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<TApplication> FApplication;
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

} // namespace
