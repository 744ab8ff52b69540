#pragma once
#include <string>

// Text in the system code page (CP932): bytes, compared as bytes.
using AnsiString = std::string;
