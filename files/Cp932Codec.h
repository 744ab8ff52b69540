#pragma once
// CP932 to and from UTF-16, for the codec alone. Whole turns false when a
// byte is no character or a character has no code; neither direction stops
// there.
#include <string>
#include <string_view>

std::u16string Cp932ToUnicode(std::string_view Bytes, bool& Whole);
// With StopEarly, ends at the first character without a code.
std::string UnicodeToCp932(std::u16string_view Text, bool& Whole, bool StopEarly = false);
