/*
 * Checks which texts StrToInt converts to a 32-bit integer and which it refuses with an
 * EConvertError. Two parameterised suites share the work: one compares the returned value, the
 * other expects the exception and compares its message. In both, the text passes from UTF-8 to
 * QString before the call, and SpelledOut turns it into a test name, since signs and blanks are
 * not allowed there.
 */
#include "files/Exception.h"
#include "platform/SysUtils.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

struct AcceptedCase {
    const char* Text;
    int32_t Value;
};

void PrintTo(const AcceptedCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Text << '"';
}

class StrToIntAcceptsTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(StrToIntAcceptsTest, Converts) {
    EXPECT_EQ(StrToInt(QString::fromUtf8(GetParam().Text)), GetParam().Value);
}

// Hexadecimal is accepted up to 32 bits and taken as two's complement, so $FFFFFFFF is -1, while
// decimal must lie in the signed range. A sign goes before the prefix, as in -$10, which is -16.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToIntAcceptsTest,
    ::testing::Values(AcceptedCase{"50", 50}, AcceptedCase{"   50", 50}, AcceptedCase{"+7", 7},
                      AcceptedCase{"-1", -1}, AcceptedCase{"0", 0}, AcceptedCase{"007", 7},
                      AcceptedCase{"$1F", 31}, AcceptedCase{"$1f", 31}, AcceptedCase{"x10", 16},
                      AcceptedCase{"X10", 16}, AcceptedCase{"0x10", 16}, AcceptedCase{"0X10", 16},
                      AcceptedCase{"-$10", -16}, AcceptedCase{" -0x10", -16},
                      AcceptedCase{"2147483647", 2147483647},
                      AcceptedCase{"-2147483648", INT32_MIN}, AcceptedCase{"$7FFFFFFF", INT32_MAX},
                      AcceptedCase{"$FFFFFFFF", -1}),
    [](const auto& Info) { return SpelledOut(Info.param.Text); });

// The implicit constructor lets the list of values below consist of plain string literals.
struct RefusedCase {
    RefusedCase(const char* Text) : Text(Text) {}
    const char* Text;
};

void PrintTo(const RefusedCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Text << '"';
}

class StrToIntRefusesTest : public ::testing::TestWithParam<RefusedCase> {};

// FAIL is reached only if the call returns, and it leaves the test at once. An exception of
// another type is not caught here, so gtest reports it as a failure too.
TEST_P(StrToIntRefusesTest, RaisesConvertErrorNamingTheText) {
    const QString text = QString::fromUtf8(GetParam().Text);
    try {
        StrToInt(text);
        FAIL() << "accepted " << GetParam().Text;
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("'%1' は整数ではありません").arg(text));
    }
}

// Blanks are allowed in front but not behind or after a sign, and a tab is no blank. The range
// cases lie one step outside: 2147483648 is one above the largest value, $100000000 needs a 33rd
// bit.
INSTANTIATE_TEST_SUITE_P(Forms, StrToIntRefusesTest,
                         ::testing::Values("", " ", "50 ", "abc", "5a", "-", "+", "$", "0x", "x",
                                           "$G", "1.5", "+-1", "- 1", "\t50", "１２", "2147483648",
                                           "-2147483649", "$100000000", "99999999999999999999"),
                         [](const auto& Info) { return SpelledOut(Info.param.Text); });

} // namespace
