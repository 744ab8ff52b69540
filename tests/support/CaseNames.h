#pragma once
// Names for the cases of parameterised tests, so that test lists read as
// sentences. GoogleTest takes letters, digits and underscores only.
#include <cctype>
#include <gtest/gtest.h>
#include <string>

// Every character but letters and digits becomes an underscore.
inline std::string ValidName(std::string Text) {
    for (char& c : Text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return Text;
}

// A short UTF-8 text spelled out: "-$1F" gives "MinusDollar1F", " 50" gives
// "Space50", "50" gives "Number50", "" gives "Empty"; a character beyond ASCII
// gives its code point, "U" and hex digits.
inline std::string SpelledOut(const std::string& Text) {
    if (Text.empty())
        return "Empty";
    static const char* const digits = "0123456789ABCDEF";
    std::string name;
    for (size_t i = 0; i < Text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        if (c >= 0x80) {
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            unsigned code = c & (0x7F >> length);
            for (int k = 1; k < length && i + 1 < Text.size(); ++k)
                code = code << 6 | (static_cast<unsigned char>(Text[++i]) & 0x3F);
            std::string hex;
            for (; code != 0; code >>= 4)
                hex.insert(hex.begin(), digits[code & 15]);
            name += "U" + hex;
            continue;
        }
        switch (c) {
        case ' ':
            name += "Space";
            break;
        case '\t':
            name += "Tab";
            break;
        case '+':
            name += "Plus";
            break;
        case '-':
            name += "Minus";
            break;
        case '$':
            name += "Dollar";
            break;
        case '.':
            name += "Dot";
            break;
        default:
            name += std::isalnum(c) ? static_cast<char>(c) : '_';
        }
    }
    // A name of digits alone would pass for a case's index.
    if (name.find_first_not_of("0123456789") == std::string::npos)
        name = "Number" + name;
    return name;
}

// Names each case after its Name member.
struct ByName {
    template <typename TCase>
    std::string operator()(const testing::TestParamInfo<TCase>& Info) const {
        return Info.param.Name;
    }
};
