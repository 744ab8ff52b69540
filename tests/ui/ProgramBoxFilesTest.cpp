// Files through the real program box: what a Load puts into it and what a
// Save then writes, byte for byte, and the example programs as the box
// shows them.
#include "FileTestSupport.h"

#include "tests/support/CaseNames.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <string>
#include <vector>

namespace {

// Not QString::fromUtf16, which would take a leading U+FEFF for a mark.
QString Text16(const char16_t* Text) {
    return QString(reinterpret_cast<const QChar*>(Text));
}

std::string Utf8(const char16_t* Text) {
    return Text16(Text).toUtf8().toStdString();
}

std::string Utf16(const char16_t* Text, bool BigEndian) {
    std::string bytes;
    for (const char16_t* c = Text; *c != 0; ++c) {
        const char high = static_cast<char>(*c >> 8), low = static_cast<char>(*c & 0xFF);
        bytes += BigEndian ? high : low;
        bytes += BigEndian ? low : high;
    }
    return bytes;
}

const std::string Utf8Mark = "\xEF\xBB\xBF";
const std::string Utf16LEMark = "\xFF\xFE";
const std::string Utf16BEMark = "\xFE\xFF";

struct TRoundTrip {
    const char* Name;
    std::string File;  // the file loaded
    QString Box;       // the box's text after the load
    std::string Saved; // the file after Save
};

void PrintTo(const TRoundTrip& Case, std::ostream* Out) {
    *Out << Case.Name;
}

std::vector<TRoundTrip> RoundTrips() {
    const char16_t* text = u"* \u65E5\u672C\u8A9E\r\nq0 1 X q1 R";
    const QString box = Text16(u"* \u65E5\u672C\u8A9E\nq0 1 X q1 R");
    // Characters that CP932 cannot hold, a no-break space, and a leading
    // U+FEFF that belongs to the text and not to the mark.
    const char16_t* wide = u"\uFEFF\u00E9\u00A0x\r\n\U0001F600";
    const QString wideBox = Text16(u"\uFEFF\u00E9\u00A0x\n\U0001F600");
    return {
        {"Cp932", Cp932(text), box, Cp932(text)},
        {"Utf8WithMark", Utf8Mark + Utf8(text), box, Utf8Mark + Utf8(text)},
        {"Utf16LEWithMark", Utf16LEMark + Utf16(text, false), box,
         Utf16LEMark + Utf16(text, false)},
        {"Utf16BEWithMark", Utf16BEMark + Utf16(text, true), box, Utf16BEMark + Utf16(text, true)},
        {"Utf8Wide", Utf8Mark + Utf8(wide), wideBox, Utf8Mark + Utf8(wide)},
        {"Utf16LEWide", Utf16LEMark + Utf16(wide, false), wideBox,
         Utf16LEMark + Utf16(wide, false)},
        {"Utf16BEWide", Utf16BEMark + Utf16(wide, true), wideBox, Utf16BEMark + Utf16(wide, true)},
        {"LfOnly", "a 1 b 2 R\nc\n", "a 1 b 2 R\nc\n", "a 1 b 2 R\r\nc\r\n"},
        {"CrOnly", "a 1 b 2 R\rc", "a 1 b 2 R\nc", "a 1 b 2 R\r\nc"},
        {"MixedBreaks", "a\r\n\nb\rc\n\r", "a\n\nb\nc\n\n", "a\r\n\r\nb\r\nc\r\n\r\n"},
        {"EndingWithAnEmptyLine", "a 1 b 2 R\r\n", "a 1 b 2 R\n", "a 1 b 2 R\r\n"},
        {"EndingWithTwoEmptyLines", "a\r\n\r\n", "a\n\n", "a\r\n\r\n"},
        {"NotEndingWithAnEmptyLine", "a\r\nb", "a\nb", "a\r\nb"},
        {"Empty", "", "", ""},
        {"Utf8MarkOnly", Utf8Mark, "", Utf8Mark},
        {"Utf8WithoutMarkReadAsCp932", Utf8(u"\u00E9"), Text16(u"\uFF83\uFF69"), Utf8(u"\u00E9")},
    };
}

class RoundTripTest : public FileCommandsFixture, public testing::WithParamInterface<TRoundTrip> {};

TEST_P(RoundTripTest, LoadThenSaveWritesTheseBytes) {
    const QString path = PathOf("a.txt");
    WriteBytes(path, GetParam().File);
    Load(path);
    EXPECT_EQ(Form1->Memo1->Text(), GetParam().Box);
    EXPECT_FALSE(Form1->Memo1->Modified());

    TModalScript script;
    Form1->Save1->trigger();
    EXPECT_TRUE(script.Shown.empty());
    EXPECT_EQ(ReadBytes(path), GetParam().Saved);
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, testing::ValuesIn(RoundTrips()), ByName());

TEST_F(FileCommandsFixture, LfOnlyFileShowsLineByLine) {
    const QString path = PathOf("a.txt");
    WriteBytes(path, "q0 1 X q1 R\nq1 B B q2 L\n");
    Load(path);
    EXPECT_EQ(Form1->Memo1->Lines(),
              (std::vector<QString>{QStringLiteral("q0 1 X q1 R"), QStringLiteral("q1 B B q2 L")}));
}

// Shift+Enter breaks the line inside the box's paragraph; the file gets the
// line break the user sees.
TEST_F(FileCommandsFixture, ShiftEnterIsSavedAsALineBreak) {
    TypeProgram({"a 1 b 2 R"});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(Form1->Memo1, &press);
    Append(QStringLiteral("c"));
    ASSERT_TRUE(Form1->Memo1->document()->toRawText().contains(QChar::LineSeparator));
    const QString path = PathOf("a.txt");
    SaveAs(path);
    EXPECT_EQ(ReadBytes(path), "a 1 b 2 R\r\nc");
}

// The encoding of the file last loaded, kept across New, decides what Save As
// writes; before any load that is CP932 without a mark.
struct TEncodingCase {
    const char* Name;
    std::vector<std::string> Loaded; // files loaded one after the other
    std::string Saved;               // "é x" typed after New, then Save As
};

void PrintTo(const TEncodingCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RememberedEncodingTest : public FileCommandsFixture,
                               public testing::WithParamInterface<TEncodingCase> {};

TEST_P(RememberedEncodingTest, NewKeepsItAndSaveAsWritesIn) {
    int n = 0;
    for (const std::string& file : GetParam().Loaded) {
        const QString path = PathOf(QStringLiteral("loaded%1.txt").arg(n++));
        WriteBytes(path, file);
        Load(path);
    }
    Form1->New1->trigger();
    TypeProgram({Text16(u"\u00E9 x")});
    const QString path = PathOf("saved.txt");
    SaveAs(path);
    EXPECT_EQ(ReadBytes(path), GetParam().Saved);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, RememberedEncodingTest,
    testing::Values(TEncodingCase{"NoLoad", {}, "? x"},
                    TEncodingCase{"Utf8", {Utf8Mark + "a"}, Utf8Mark + Utf8(u"\u00E9 x")},
                    TEncodingCase{"Utf16LE",
                                  {Utf16LEMark + Utf16(u"a", false)},
                                  Utf16LEMark + Utf16(u"\u00E9 x", false)},
                    TEncodingCase{"Utf16BE",
                                  {Utf16BEMark + Utf16(u"a", true)},
                                  Utf16BEMark + Utf16(u"\u00E9 x", true)},
                    TEncodingCase{"Utf8ThenCp932", {Utf8Mark + "a", "b"}, "? x"}),
    ByName());

// Whatever the bytes, the file loads without an error and saves again.
struct TAnyFileCase {
    const char* Name;
    std::string Bytes;
};

void PrintTo(const TAnyFileCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class AnyFileTest : public FileCommandsFixture, public testing::WithParamInterface<TAnyFileCase> {};

TEST_P(AnyFileTest, LoadsAndSaves) {
    const QString path = PathOf("any.bin");
    WriteBytes(path, GetParam().Bytes);
    Load(path);
    EXPECT_EQ(Caption(), QStringLiteral("any.bin - Quintape"));
    Form1->Memo1->Lines();
    TModalScript script;
    Form1->Save1->trigger();
    EXPECT_TRUE(script.Shown.empty());
    EXPECT_NE(ReadBytes(path), "<none>");
}

std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes + bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, AnyFileTest,
    testing::Values(TAnyFileCase{"EveryByteTwice", AllBytes()},
                    TAnyFileCase{"Utf16LEOddLength", Utf16LEMark + "a"},
                    TAnyFileCase{"Utf16BEOddLength", Utf16BEMark + std::string("\0\n\0", 3)},
                    TAnyFileCase{"Utf8Invalid", Utf8Mark + "\xFF\xC3\x80\xE3\x81"},
                    TAnyFileCase{"Nul", std::string(1, '\0')},
                    TAnyFileCase{"Cp932LeadBytesCutOff", std::string("\x81\r\n\x82", 4)}),
    ByName());

// The examples as the program box shows them: every row it gives is a line
// of the program, and together they parse.
std::vector<std::string> ExampleFiles() {
    // Beside the sources, two levels above this file.
    const QDir examples(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                        QStringLiteral("/../../examples"));
    std::vector<std::string> files;
    for (const QString& name : examples.entryList({"*.txt"}, QDir::Files, QDir::Name))
        files.push_back(examples.absoluteFilePath(name).toStdString());
    return files;
}

TEST(ExampleFilesTest, ThereAreExamples) {
    EXPECT_GE(ExampleFiles().size(), 6u);
}

class ExampleInTheBoxTest : public FileCommandsFixture,
                            public testing::WithParamInterface<std::string> {};

TEST_P(ExampleInTheBoxTest, RowsAreTheLinesAndTheyParse) {
    Load(QString::fromStdString(GetParam()));
    const std::vector<QString> rows = Form1->Memo1->Lines();
    QStringList lines = Form1->Memo1->Text().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    EXPECT_EQ(QStringList(rows.begin(), rows.end()), lines) << "a line wraps in the box";

    std::vector<AnsiString> program;
    for (const QString& row : rows)
        program.push_back(ToAnsi(row));
    AnsiString message;
    EXPECT_TRUE(TForm1Probe::Machine(*Form1).ParseProgram(program, message)) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleInTheBoxTest, testing::ValuesIn(ExampleFiles()), [](const auto& Info) {
        return ValidName(
            QFileInfo(QString::fromStdString(Info.param)).completeBaseName().toStdString());
    });

} // namespace
