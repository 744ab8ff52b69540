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
    const char16_t* linux = u"* \u52A0\u7B97\n\u72B6\u614B\uFF11 1 1 \u72B6\u614B\uFF12 R\n";
    const QString linuxBox = Text16(linux);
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
        // As a Linux editor writes it: UTF-8 without a mark, LF line ends.
        {"Utf8WithoutMark", Utf8(linux), linuxBox, Utf8(linux)},
        {"Cp932WithLf", Cp932(linux), linuxBox, Cp932(linux)},
        {"LfOnly", "a 1 b 2 R\nc\n", "a 1 b 2 R\nc\n", "a 1 b 2 R\nc\n"},
        {"CrOnly", "a 1 b 2 R\rc", "a 1 b 2 R\nc", "a 1 b 2 R\rc"},
        {"EndingWithAnEmptyLine", "a 1 b 2 R\r\n", "a 1 b 2 R\n", "a 1 b 2 R\r\n"},
        {"EndingWithTwoEmptyLines", "a\r\n\r\n", "a\n\n", "a\r\n\r\n"},
        {"NotEndingWithAnEmptyLine", "a\r\nb", "a\nb", "a\r\nb"},
        {"Empty", "", "", ""},
        {"Utf8MarkOnly", Utf8Mark, "", Utf8Mark},
        {"Utf8WithoutMarkAccent", Utf8(u"\u00E9"), Text16(u"\u00E9"), Utf8(u"\u00E9")},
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

// Shift+Enter breaks the line as Enter does; the file gets the line break
// the user sees.
TEST_F(FileCommandsFixture, ShiftEnterIsSavedAsALineBreak) {
    TypeProgram({"a 1 b 2 R"});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(Form1->Memo1, &press);
    Append(QStringLiteral("c"));
    const QString path = PathOf("a.txt");
    SaveAs(path);
    EXPECT_EQ(ReadBytes(path), "a 1 b 2 R\r\nc");
}

// The encoding of the file last loaded decides what Save As writes of the
// box's program; before any load that is CP932 without a mark. What CP932
// cannot hold is written in UTF-8 with its mark. (After New, a program is
// new again: NewThenSaveTest.)
struct TEncodingCase {
    const char* Name;
    std::vector<std::string> Loaded; // files loaded one after the other
    std::string Saved;               // "é x" typed over the text, then Save As
};

void PrintTo(const TEncodingCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RememberedEncodingTest : public FileCommandsFixture,
                               public testing::WithParamInterface<TEncodingCase> {};

TEST_P(RememberedEncodingTest, SaveAsWritesIn) {
    int n = 0;
    for (const std::string& file : GetParam().Loaded) {
        const QString path = PathOf(QStringLiteral("loaded%1.txt").arg(n++));
        WriteBytes(path, file);
        Load(path);
    }
    Form1->Memo1->SetText(QString());
    TypeProgram({Text16(u"\u00E9 x")});
    const QString path = PathOf("saved.txt");
    SaveAs(path);
    EXPECT_EQ(ReadBytes(path), GetParam().Saved);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, RememberedEncodingTest,
    testing::Values(
        TEncodingCase{"NoLoad", {}, Utf8Mark + Utf8(u"\u00E9 x")},
        TEncodingCase{"Cp932", {Cp932(u"\u65E5")}, Utf8Mark + Utf8(u"\u00E9 x")},
        TEncodingCase{"Utf8WithoutMark", {Utf8(u"\u65E5")}, Utf8(u"\u00E9 x")},
        TEncodingCase{"Utf8", {Utf8Mark + "a"}, Utf8Mark + Utf8(u"\u00E9 x")},
        TEncodingCase{
            "Utf16LE", {Utf16LEMark + Utf16(u"a", false)}, Utf16LEMark + Utf16(u"\u00E9 x", false)},
        TEncodingCase{
            "Utf16BE", {Utf16BEMark + Utf16(u"a", true)}, Utf16BEMark + Utf16(u"\u00E9 x", true)},
        TEncodingCase{"Utf8ThenAscii", {Utf8Mark + "a", "b"}, Utf8Mark + Utf8(u"\u00E9 x")}),
    ByName());

// Whether Load takes a file that holds C (in UTF-8 with its mark).
bool LoadTakes(char32_t C) {
    QString refusal;
    return DecodeProgram(Utf8Mark + QString::fromUcs4(&C, 1).toUtf8().toStdString(), refusal)
        .has_value();
}

// The box gives back every character that Load may put into it, so that a
// save without changes writes the bytes that were loaded: none is dropped,
// and none turned into another (as a no-break space into a space).
TEST_F(FileCommandsFixture, TheBoxKeepsEveryCharacterALoadGivesIt) {
    QString text;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c) || c == u'\r' || !LoadTakes(c))
            continue;
        text += QChar(static_cast<char16_t>(c));
        if (c % 64 == 0)
            text += u'\n';
    }
    text += QString::fromUcs4(U"\U0001F600\U00010000\U0010FFFF");
    Form1->Memo1->SetText(text);
    const QString back = Form1->Memo1->Text();
    ASSERT_EQ(back.size(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        ASSERT_EQ(back[i].unicode(), text[i].unicode()) << "at " << i;
}

// A CP932 program that gains a character CP932 cannot hold is saved in
// UTF-8 with its mark, reloads equal, and stays UTF-8 from then on.
TEST_F(FileCommandsFixture, Cp932ProgramGainingAnAccentIsSavedInUtf8WithItsMark) {
    const QString path = PathOf("a.txt");
    WriteBytes(path, Cp932(u"* \u65E5\r\nq0 1 X q1 R"));
    Load(path);
    Append(Text16(u"\nq1 \u00E9 \u00E9 q1 R"));
    Form1->Save1->trigger();
    const QString saved = Text16(u"* \u65E5\nq0 1 X q1 R\nq1 \u00E9 \u00E9 q1 R");
    EXPECT_EQ(ReadBytes(path),
              Utf8Mark + Utf8(u"* \u65E5\r\nq0 1 X q1 R\r\nq1 \u00E9 \u00E9 q1 R"));

    Form1->New1->trigger();
    Load(path);
    EXPECT_EQ(Form1->Memo1->Text(), saved);

    Form1->Memo1->SetText(QStringLiteral("a"));
    Form1->Save1->trigger();
    EXPECT_EQ(ReadBytes(path), Utf8Mark + "a");
}

// A file that a save could not give back byte for byte is refused with the
// error box and the reason; the box keeps what it had.
struct TNoTextCase {
    const char* Name;
    std::string Bytes;
    const char* Reason;
};

void PrintTo(const TNoTextCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class NoTextFileTest : public FileCommandsFixture,
                       public testing::WithParamInterface<TNoTextCase> {};

TEST_P(NoTextFileTest, IsRefusedWithTheReasonAndTheBoxKeepsItsText) {
    const QString good = PathOf("good.txt");
    WriteBytes(good, "q0 1 X q1 R");
    Load(good);
    const QString path = PathOf("any.bin");
    WriteBytes(path, GetParam().Bytes);

    TModalScript script;
    script.ChooseFile(path);
    Form1->Load1->trigger();
    ASSERT_EQ(script.Shown.size(), 2u);
    EXPECT_EQ(script.Shown[1].Kind, TModalKind::MessageBox);
    EXPECT_TRUE(script.Shown[1].Text.contains(QString::fromUtf8(GetParam().Reason)))
        << script.Shown[1].Text.toStdString();
    EXPECT_EQ(Form1->Memo1->Text(), QStringLiteral("q0 1 X q1 R"));
    EXPECT_EQ(Caption(), QStringLiteral("good.txt - Quintape"));
    EXPECT_EQ(ReadBytes(path), GetParam().Bytes);
}

std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes + bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, NoTextFileTest,
    testing::Values(TNoTextCase{"EveryByteTwice", AllBytes(), "neither UTF-8 nor CP932"},
                    TNoTextCase{"Utf16LEOddLength", Utf16LEMark + "a",
                                "line 1 is not UTF-16 LE: the bytes 61"},
                    TNoTextCase{"Utf16BELoneSurrogate", Utf16BEMark + std::string("\xD8\0\0\n", 4),
                                "line 1 is not UTF-16 BE: the bytes D8 00"},
                    TNoTextCase{"Utf8Invalid", Utf8Mark + "\xFF\xC3\x80\xE3\x81",
                                "line 1 is not UTF-8: the bytes FF"},
                    TNoTextCase{"Cp932LeadBytesCutOff", std::string("\x81\r\n\x82", 4),
                                "neither UTF-8 nor CP932"},
                    // A comment line would become two lines, the second no comment.
                    TNoTextCase{"LineSeparatorInAComment", Utf8Mark + Utf8(u"* ls\u2028here"),
                                "U+2028"},
                    TNoTextCase{"FrameBound", Utf8(u"* \uFDD1"), "U+FDD1"},
                    TNoTextCase{"Utf16WithoutMark", Utf16(u"q0 1 X q1 R\r\n", false),
                                "UTF-16 LE text without a byte-order mark"},
                    // A line that the box would lay out for minutes.
                    TNoTextCase{"MegabyteLine", "* a\r\n" + std::string(1 << 20, 'x'),
                                "Line 2 has 1048576 characters, more than the 8192"}),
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
