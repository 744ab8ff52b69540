#pragma once
#include <string>

// Text in the program's code page (UTF-8): bytes, compared as bytes.
using AnsiString = std::string;
