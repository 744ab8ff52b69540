#pragma once
// CP932 to and from UTF-16, for the codec alone. Whole turns false when a
// byte is no character or a character has no code; neither direction stops
// there.
#include <cstddef>
#include <string>
#include <string_view>

// FirstBad, when given, receives the offset of the first byte that is no
// character (left as it is when every byte is one).
std::u16string Cp932ToUnicode(std::string_view Bytes, bool& Whole,
                              std::size_t* FirstBad = nullptr);
// With StopEarly, ends at the first character without a code.
std::string UnicodeToCp932(std::u16string_view Text, bool& Whole, bool StopEarly = false);
