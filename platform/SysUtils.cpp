/*
 * Reads a typed number into a signed 32-bit value and cuts a path at its last slash. The parser
 * goes once from left to right, over spaces, sign, base prefix and digits, and reports failure as
 * an empty optional, which StrToInt turns into EConvertError. The two path functions cut at the
 * same place, so folder and name joined give the path back, also when it has no slash.
 */
#include "platform/SysUtils.h"

#include "files/Exception.h"

#include <optional>

namespace {

// A character outside the three ranges keeps -1. The last test depends on Base: 'a' is 10, which
// passes in base 16 and gives -1 in base 10.
int DigitValue(QChar C, int Base) {
    const char16_t c = C.unicode();
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < Base ? value : -1;
}

std::optional<int32_t> ParseInt(const QString& Text) {
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n && Text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (Text[i] == u'+' || Text[i] == u'-')) {
        negative = Text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (Text[i] == u'$' || Text[i] == u'x' || Text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && Text[i] == u'0' && (Text[i + 1] == u'x' || Text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // An empty text, a lone sign and a bare prefix such as "0x" have no digits and fail here.
    if (i == n)
        return std::nullopt;
    // Decimal must fit a signed 32-bit value; hexadecimal may use all 32 bits
    // ($FFFFFFFF is -1).
    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(Text[i], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Tested after each digit, so the product above starts from at most 0xFFFFFFFF and cannot
        // overflow 64 bits, however long the text.
        if (magnitude > limit)
            return std::nullopt;
    }
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negated as unsigned, because "-2147483648" has the magnitude 0x80000000, which has no
    // positive int32_t.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

} // namespace

int32_t StrToInt(const QString& Text) {
    if (const std::optional<int32_t> value = ParseInt(Text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' は整数ではありません").arg(Text));
}

AnsiString ExtractFilePath(const AnsiString& Path) {
    const size_t slash = Path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : Path.substr(0, slash + 1);
}

AnsiString ExtractFileName(const AnsiString& Path) {
    const size_t slash = Path.rfind('/');
    return slash == AnsiString::npos ? Path : Path.substr(slash + 1);
}
