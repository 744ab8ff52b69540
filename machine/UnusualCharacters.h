#pragma once
// Characters a reader cannot tell from a space, or cannot see at all, in
// the texts of a program: named by code and name, so that a message can say
// what is there.
#include "machine/AnsiString.h"

#include <cstddef>
#include <string_view>

// "U+200B ZERO WIDTH SPACE"; "U+XXXX" alone for a character without a
// name here.
AnsiString CharacterName(char32_t Code);

// True for the characters that look like a space or like nothing: control
// characters (the tab among them), spaces other than the plain space (the
// no-break and the ideographic space, ...), zero-width characters, bidi
// controls, the soft hyphen, the byte-order mark, variation selectors.
bool IsUnusualCharacter(char32_t Code);

// True when Text holds an unusual character, or a byte that is no part of
// a UTF-8 character.
bool HasUnusualCharacters(std::string_view Text);

// True when Text holds a character that looks like a space but is none to
// the parser: a tab, a vertical tab or form feed, the no-break space, the
// ideographic space and the other typographic spaces.
bool HasSpaceLikeCharacters(std::string_view Text);

// The number of characters of Text; a byte that is no UTF-8 counts as one.
std::size_t CharacterCount(std::string_view Text);

// Text with each unusual character (and, when AllNonAscii, every character
// beyond ASCII) named: "R followed by U+200B ZERO WIDTH SPACE",
// "q0 followed by U+0009 CHARACTER TABULATION followed by 1",
// "U+FF32 FULLWIDTH LATIN CAPITAL LETTER R". A byte that is no UTF-8 reads
// "the byte 0x93". Text itself when there is nothing to name.
AnsiString DescribeCharacters(std::string_view Text, bool AllNonAscii = false);

// As DescribeCharacters, but empty when there is nothing to name: for a
// field of the Table dialog, a state or a tape cell.
AnsiString DescribeUnusual(std::string_view Text);
