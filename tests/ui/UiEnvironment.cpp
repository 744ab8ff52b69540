// The window tests run inside the program's own application object, made
// before the first test, as the entry point makes it.
#include "machine/AnsiCodec.h"
#include "platform/Application.h"
#include "ui/UQuintape.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class TUiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        NewProgramName = UnicodeToAnsi(u"新規プログラム");
        FApplication = std::make_unique<TApplication>(FArgc, FArgv);
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "ui_tests";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<TApplication> FApplication;
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TUiEnvironment);

} // namespace
