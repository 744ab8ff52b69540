// The window tests run inside the program's own application object, made
// before the first test, as the entry point makes it.
#include "files/AnsiCodec.h"
#include "tests/support/ApplicationEnvironment.h"
#include "ui/UQuintape.h"

namespace {

class TUiEnvironment : public TApplicationEnvironment {
public:
    TUiEnvironment() : TApplicationEnvironment("ui_tests") {}

    void SetUp() override {
        NewProgramName = UnicodeToAnsi(u"新規プログラム");
        TApplicationEnvironment::SetUp();
    }
};

const auto* const Environment = testing::AddGlobalTestEnvironment(new TUiEnvironment);

} // namespace
