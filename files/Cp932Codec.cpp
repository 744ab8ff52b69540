#include "files/Cp932Codec.h"

#include <array>
#include <cstdint>

// Windows' code page 932 and glibc's iconv differ in a few characters, so
// the program carries one table of its own, made from glibc's converter, and
// gives the same bytes and characters on every system.
#include "files/Cp932Table.inc"

namespace {

constexpr char16_t NoCharacter = 0xFFFF;

bool IsHighSurrogate(char16_t C) {
    return C >= 0xD800 && C <= 0xDBFF;
}
bool IsLowSurrogate(char16_t C) {
    return C >= 0xDC00 && C <= 0xDFFF;
}

// The code encoding writes for each character of the Basic Multilingual
// Plane: 0 for none, else the byte count in the top byte and the code below.
class TEncodeTable {
public:
    TEncodeTable() {
        for (int b = 0; b < 256; ++b)
            if (Cp932Single[b] != NoCharacter)
                Claim(Cp932Single[b], 1u << 16 | static_cast<std::uint32_t>(b));
        for (int lead = 0; lead < 256; ++lead) {
            const int row = Cp932LeadIndex[lead];
            if (row < 0)
                continue;
            for (int trail = Cp932TrailFirst; trail <= Cp932TrailLast; ++trail) {
                const char16_t c = Cp932Double[row][trail - Cp932TrailFirst];
                if (c != NoCharacter)
                    Claim(c, 2u << 16 | static_cast<std::uint32_t>(lead << 8 | trail));
            }
        }
        for (const TCp932Exception& e : Cp932EncodeExceptions)
            FCodes[e.Character] =
                e.Length == 0 ? 0
                : e.Length == 1
                    ? 1u << 16 | e.Bytes[0]
                    : 2u << 16 | static_cast<std::uint32_t>(e.Bytes[0] << 8 | e.Bytes[1]);
    }

    // Appends the character's code; false when it has none.
    bool Append(char16_t C, std::string& Out) const {
        const std::uint32_t code = FCodes[C];
        if (code == 0)
            return false;
        if (code >> 16 == 2)
            Out += static_cast<char>(code >> 8 & 0xFF);
        Out += static_cast<char>(code & 0xFF);
        return true;
    }

private:
    void Claim(char16_t C, std::uint32_t Code) {
        if (FCodes[C] == 0)
            FCodes[C] = Code;
    }

    std::array<std::uint32_t, 0x10000> FCodes{};
};

const TEncodeTable& EncodeTable() {
    static const TEncodeTable table;
    return table;
}

} // namespace

std::u16string Cp932ToUnicode(std::string_view Bytes, bool& Whole, std::size_t* FirstBad) {
    std::u16string out;
    out.reserve(Bytes.size());
    auto bad = [&](std::size_t At) {
        if (Whole && FirstBad != nullptr)
            *FirstBad = At;
        Whole = false;
        out += u'\uFFFD';
    };
    std::size_t i = 0;
    while (i < Bytes.size()) {
        const auto byte = static_cast<unsigned char>(Bytes[i]);
        if (const char16_t c = Cp932Single[byte]; c != NoCharacter) {
            out += c;
            ++i;
            continue;
        }
        const int row = Cp932LeadIndex[byte];
        if (row < 0) {
            bad(i++);
            continue;
        }
        if (i + 1 == Bytes.size()) { // a lead byte cut off at the end
            bad(i);
            break;
        }
        const auto trail = static_cast<unsigned char>(Bytes[i + 1]);
        const char16_t c = trail >= Cp932TrailFirst && trail <= Cp932TrailLast
                               ? Cp932Double[row][trail - Cp932TrailFirst]
                               : NoCharacter;
        if (c == NoCharacter) {
            // Only the lead byte is lost: the byte after it may be a
            // character of its own.
            bad(i++);
            continue;
        }
        out += c;
        i += 2;
    }
    return out;
}

std::string UnicodeToCp932(std::u16string_view Text, bool& Whole, bool StopEarly) {
    const TEncodeTable& table = EncodeTable();
    std::string out;
    out.reserve(Text.size() * 2);
    // One character without a code (a surrogate pair, or half of one alone)
    // becomes exactly one "?".
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (table.Append(Text[i], out))
            continue;
        Whole = false;
        if (StopEarly)
            break;
        if (i + 1 < Text.size() && IsHighSurrogate(Text[i]) && IsLowSurrogate(Text[i + 1]))
            ++i;
        out += '?';
    }
    return out;
}
