#pragma once
// A test program runs inside the program's own application object, made
// before the first test, so that every test sees its title, its fonts and
// its exception handling.
#include "platform/Application.h"
#include "tests/support/StandInFonts.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

class TApplicationEnvironment : public testing::Environment {
public:
    // ProgramName is the application's title, as the executable's name is.
    explicit TApplicationEnvironment(std::string ProgramName) : FName(std::move(ProgramName)) {}

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        FApplication = std::make_unique<TApplication>(FArgc, FArgv);
        UseStandInsForMissingWindowsFonts();
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    std::string FName;
    char* FArgv[2] = {FName.data(), nullptr};
    std::unique_ptr<TApplication> FApplication;
};
