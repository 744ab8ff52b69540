// The command's tests run inside the program's own application object, as
// the window tests do, so that the window's picture and program box can be
// set beside the command's.
#include "files/AnsiCodec.h"
#include "tests/support/ApplicationEnvironment.h"
#include "ui/UQuintape.h"

namespace {

class TCliEnvironment : public TApplicationEnvironment {
public:
    TCliEnvironment() : TApplicationEnvironment("cli_tests") {}

    void SetUp() override {
        NewProgramName = UnicodeToAnsi(u"新規プログラム");
        TApplicationEnvironment::SetUp();
    }
};

const auto* const Environment = testing::AddGlobalTestEnvironment(new TCliEnvironment);

} // namespace
