// The command's texts: UTF-8 bytes into files and pipes, characters into a
// Windows console whatever its code page.
#include "cli/ConsoleText.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

// A file name with a character outside JIS X 0208 (髙), and half-width kana.
constexpr char JapaneseLine[] = "\xE9\xAB\x99\xE6\xA9\x8B.txt \xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3\n";
constexpr wchar_t JapaneseChars[] = L"\u9AD9\u6A4B.txt \uFF71\uFF72\uFF73";

TEST(ConsoleTextTest, AFileGetsTheUtf8BytesUnchanged) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(IsWindowsConsole(file));
    std::fputs("before ", file);
    EXPECT_EQ(WriteText(file, JapaneseLine), 0);
    std::fflush(file);
    std::rewind(file);
    char bytes[64] = {};
    const std::size_t read = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    EXPECT_EQ(std::string(bytes, read), std::string("before ") + JapaneseLine);
}

// A stream that takes no writes: the failure is told, not lost, so that a
// report cut short is no success.
TEST(ConsoleTextTest, AFailedWriteGivesItsReason) {
    TTestFolder folder;
    const QString path = folder.PathOf(QStringLiteral("opened-for-reading.txt"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(path, "x"));
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(WriteText(file, JapaneseLine), 0);
    std::fclose(file);
}

#ifdef _WIN32
// A console of the test's own, in the Japanese code page: what reaches its
// screen are the characters, where UTF-8 bytes would show as CP932 mojibake.
TEST(ConsoleTextTest, AConsoleShowsTheCharactersInCodePage932) {
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      0, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetConsoleOutputCP(932));
    const COORD origin{0, 0};
    SetConsoleCursorPosition(screen, origin);
    std::FILE* console = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(screen), _O_WRONLY), "w");
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(IsWindowsConsole(console));

    WriteText(console, JapaneseLine);

    wchar_t cells[32] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, cells, 32, origin, &read));
    std::fclose(console);
    FreeConsole();
    const std::wstring expected = JapaneseChars;
    ASSERT_GE(read, expected.size());
    EXPECT_EQ(std::wstring(cells, expected.size()), expected);
}
#endif

} // namespace
