// Loading and saving program files on disk, and how they fail.
#include "files/Exception.h"
#include "files/ProgramFile.h"
#include "tests/support/CaseNames.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FilesThatAreNoProgram.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class ProgramFileIoTest : public testing::Test, public TTestFolder {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
};

// A second name for the file at Path (a hard link).
void LinkSecondName(const QString& Path, const QString& Second) {
#ifdef _WIN32
    GTEST_SKIP() << "hard links are not made here on Windows";
#else
    ASSERT_EQ(link(QFile::encodeName(Path).constData(), QFile::encodeName(Second).constData()),
              0);
#endif
}

template <typename TError, typename TAction> QString MessageOf(TAction Action) {
    try {
        Action();
    } catch (const TError& e) {
        return e.Message();
    }
    ADD_FAILURE() << "no error raised";
    return {};
}

TEST_F(ProgramFileIoTest, SaveWritesTheBytesAndLoadReadsThemBack) {
    const QString path = PathOf("a.txt");
    const QString text = QString::fromStdU16String(u"* \u30C6\u30B9\u30C8\nq0 1 X q1 R\n");
    for (const TFileFormat format :
         {NewProgramFormat, TFileFormat{TTextEncoding::Utf8, false, TLineBreak::Lf},
          TFileFormat{TTextEncoding::Utf8, true, TLineBreak::Cr},
          TFileFormat{TTextEncoding::Utf16LE, true, TLineBreak::CrLf},
          TFileFormat{TTextEncoding::Utf16BE, true, TLineBreak::Lf}}) {
        EXPECT_TRUE(SaveProgramFile(path, text, format) == format);
        EXPECT_EQ(ReadBytes(path), EncodeProgram(text, format));
        const TProgramText back = LoadProgramFile(path);
        EXPECT_EQ(back.Text, text);
        EXPECT_TRUE(back.Format == format);
    }
    EXPECT_EQ(Entries(), QStringList{"a.txt"});
}

// What the format cannot hold is saved in UTF-8 with its mark, never as "?".
TEST_F(ProgramFileIoTest, SaveTellsTheFormatItFellBackTo) {
    const QString path = PathOf("a.txt");
    const QString text = QString::fromStdU16String(u"q0 \u2294 \u2423 q1 R");
    const TFileFormat written = SaveProgramFile(path, text, NewProgramFormat);
    EXPECT_TRUE(written == (TFileFormat{TTextEncoding::Utf8, true, TLineBreak::CrLf}));
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFq0 \xE2\x8A\x94 \xE2\x90\xA3 q1 R");
    EXPECT_EQ(LoadProgramFile(path).Text, text);
}

TEST_F(ProgramFileIoTest, SaveReplacesALongerFileWhole) {
    const QString path = PathOf("a.txt");
    WriteBytes(path, std::string(1000, 'x'));
    SaveProgramFile(path, "q0 1 X q1 R", NewProgramFormat);
    EXPECT_EQ(ReadBytes(path), "q0 1 X q1 R");
}

TEST_F(ProgramFileIoTest, LoadsAnEmptyFile) {
    const QString path = PathOf("empty.txt");
    WriteBytes(path, "");
    const TProgramText loaded = LoadProgramFile(path);
    EXPECT_TRUE(loaded.Text.isEmpty());
    EXPECT_TRUE(loaded.Format == NewProgramFormat);
}

// Bytes that are no text in their encoding are refused with the reason,
// never shown as U+FFFD that a save would write back as other bytes.
TEST_F(ProgramFileIoTest, RefusesEveryByteValueWithTheReason) {
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>((b * 37 + round * 11) & 0xFF);
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF"),
                                    std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        const QString path = PathOf("binary.bin");
        WriteBytes(path, mark + bytes + "\x01"); // odd length after a UTF-16 mark
        const QString message = MessageOf<EFOpenError>([&] { LoadProgramFile(path); });
        EXPECT_TRUE(message.startsWith(
            QString("Cannot open file \"%1\". ").arg(QDir::toNativeSeparators(path))));
        EXPECT_TRUE(message.contains(mark.empty() ? "line 1 is neither UTF-8 nor CP932"
                                                  : "but line 1 is not"))
            << message.toStdString();
    }
}

// Folders and files whose names are beyond ASCII, and beyond CP932, are
// saved and loaded at their own path, the first time and the next.
TEST_F(ProgramFileIoTest, KeepsPathsBeyondAscii) {
    for (const char16_t* name : {u"jos\u00E9", u"\uD55C\uAE00", u"stra\u00DFe"}) {
        const QString folder = QString::fromStdU16String(name);
        ASSERT_TRUE(QDir(Dir.path()).mkdir(folder));
        const QString path = PathOf(folder + "/" + folder + ".txt");
        SaveProgramFile(path, "a", NewProgramFormat);
        SaveProgramFile(path, "b", NewProgramFormat);
        EXPECT_EQ(QDir(PathOf(folder)).entryList(QDir::Files), QStringList{folder + ".txt"});
        EXPECT_EQ(LoadProgramFile(path).Text, "b");
    }
}

struct TFailureCase {
    const char* Name;
    const char* Target; // relative to the temporary folder, unless absolute
    const char* Reason; // a part of the system's reason
};

const char* const NoSuchFile = "そのようなファイルやディレクトリはありません";

void PrintTo(const TFailureCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LoadFailureTest : public ProgramFileIoTest, public testing::WithParamInterface<TFailureCase> {
protected:
    void SetUp() override {
        ProgramFileIoTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeFilesThatAreNoProgram(*this));
    }
};

TEST_P(LoadFailureTest, RaisesOpenErrorNamingPathAndReason) {
    SKIP_IF_MADE_ONLY_ON_LINUX(GetParam().Target);
    const QString target = GetParam().Target;
    const QString path = QDir::isAbsolutePath(target) ? target : PathOf(target);
    const QString message = MessageOf<EFOpenError>([&] { LoadProgramFile(path); });
    EXPECT_EQ(message, QString("Cannot open file \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), message.section(". ", -1)));
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().Reason))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LoadFailureTest,
    testing::Values(TFailureCase{"Missing", "missing.txt", "No such file"},
                    TFailureCase{"MissingFolder", "none/a.txt", "No such file"},
                    TFailureCase{"Folder", "folder", "directory"},
                    TFailureCase{"Device", "/dev/zero", "device"},
                    TFailureCase{"LinkToADevice", "zero", "device"},
                    TFailureCase{"PipeWithoutWriter", "pipe", "pipe"},
                    TFailureCase{"Socket", "socket", "socket"},
                    TFailureCase{"FiftyMegabytes", "big.txt", "52428800 bytes"}),
    ByName());

// Lines as long and as many as the box holds, up to the size limit.
TEST_F(ProgramFileIoTest, LoadsAFileOfTheLargestSizeAndRefusesOneByteMore) {
    const QString path = PathOf("limit.txt");
    const std::string line = std::string(255, 'a') + "\n";
    std::string bytes;
    while (static_cast<std::int64_t>(bytes.size()) < MaxProgramFileSize)
        bytes += line;
    ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), MaxProgramFileSize);
    WriteBytes(path, bytes);
    EXPECT_EQ(LoadProgramFile(path).Text.size(), MaxProgramFileSize);

    WriteBytes(path, bytes + "a");
    const QString message = MessageOf<EFOpenError>([&] { LoadProgramFile(path); });
    EXPECT_EQ(message, QStringLiteral("Cannot open file \"%1\". The file is 4194305 bytes long, "
                                      "more than the 4194304 bytes (4 MB) a program file may have")
                           .arg(QDir::toNativeSeparators(path)));
}

// A save never writes what Load would refuse; the old file stays.
TEST_F(ProgramFileIoTest, SaveRefusesWhatLoadWouldRefuse) {
    const QString path = PathOf("a.txt");
    WriteBytes(path, "old");
    const QString line = QString(255, u'a') + u'\n';
    QString largest;
    while (largest.size() < MaxProgramFileSize)
        largest += line;
    struct TCase {
        QString Text;
        const char* Reason;
    };
    for (const TCase& c :
         {TCase{largest + u'a', "bytes long as a file, more than the 4194304 bytes (4 MB)"},
          TCase{QString(MaxProgramLineLength + 1, u'1'), "Line 1 has 8193 characters"},
          TCase{QString(MaxProgramLines, u'\n') + u'q', "past line 20000"}}) {
        const QString message =
            MessageOf<EFCreateError>([&] { SaveProgramFile(path, c.Text, NewProgramFormat); });
        EXPECT_TRUE(message.contains(c.Reason)) << message.toStdString();
        EXPECT_TRUE(message.endsWith("Nothing was written")) << message.toStdString();
        EXPECT_EQ(ReadBytes(path), "old");
    }
}

class SaveFailureTest : public ProgramFileIoTest,
                        public testing::WithParamInterface<TFailureCase> {};

TEST_P(SaveFailureTest, RaisesCreateErrorAndLeavesTheFolderAsItWas) {
    QDir(Dir.path()).mkdir("folder");
    WriteBytes(PathOf("folder/old.txt"), "old");
    const QStringList before = Entries();
    const QString path = PathOf(GetParam().Target);
    const QString message =
        MessageOf<EFCreateError>([&] { SaveProgramFile(path, "new", NewProgramFormat); });
    EXPECT_TRUE(message.startsWith(
        QString("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path))))
        << message.toStdString();
    QString reason = QString::fromUtf8(GetParam().Reason);
#ifdef _WIN32
    // Windows words a missing folder in its own language, whatever Qt's is.
    if (reason == QString::fromUtf8(NoSuchFile))
        reason = qt_error_string(3); // ERROR_PATH_NOT_FOUND
#endif
    EXPECT_TRUE(message.contains(reason)) << message.toStdString();
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(QFileInfo(PathOf("folder")).isDir());
    EXPECT_EQ(ReadBytes(PathOf("folder/old.txt")), "old");
}

INSTANTIATE_TEST_SUITE_P(Paths, SaveFailureTest,
                         testing::Values(TFailureCase{"MissingFolder", "none/a.txt", NoSuchFile},
                                         TFailureCase{
                                             "Folder", "folder",
                                             "ファイルではなくディレクトリを参照しています"}),
                         ByName());

TEST_F(ProgramFileIoTest, ErrorNamesTheFullPathOfARelativeOne) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    const QString message = MessageOf<EFOpenError>([] { LoadProgramFile("missing.txt"); });
    QDir::setCurrent(previous);
    EXPECT_TRUE(message.contains(
        QDir::toNativeSeparators(QFileInfo(PathOf("missing.txt")).absoluteFilePath())))
        << message.toStdString();
}

// A write that fails half-way (here: the file size limit, which binds root
// as well as anyone) raises the error with the system's reason and leaves the
// old file whole. Sizes below and above the file's own buffer.
// A file with a second name is written in place, and fails the same way,
// both names keeping the old contents.
struct THalfWayCase {
    int Chars;
    bool SecondLink;
};

class HalfWayFailureTest : public ProgramFileIoTest,
                           public testing::WithParamInterface<THalfWayCase> {};

TEST_P(HalfWayFailureTest, LeavesTheOldFileWhole) {
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const QString path = PathOf("a.txt");
    const std::string old = "q0 1 X q1 R\r\nq1 B B q2 L";
    WriteBytes(path, old);
    if (GetParam().SecondLink) {
        ASSERT_NO_FATAL_FAILURE(LinkSecondName(path, PathOf("b.txt")));
    }

    QString message;
    ASSERT_NO_FATAL_FAILURE(WithFileSizeLimit(1000, [&] {
        try {
            // Lines of 99 characters and a line break, as long as the box holds.
            QString text(GetParam().Chars, u'1');
            for (qsizetype i = 99; i < text.size(); i += 100)
                text[i] = u'\n';
            SaveProgramFile(path, text, NewProgramFormat);
        } catch (const EFCreateError& e) {
            message = e.Message();
        }
    }));

    EXPECT_EQ(
        message,
        QString("Cannot create file \"%1\". File too large").arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(ReadBytes(path), old);
    if (GetParam().SecondLink) {
        EXPECT_EQ(ReadBytes(PathOf("b.txt")), old);
        EXPECT_EQ(Entries(), (QStringList{"a.txt", "b.txt"}));
    } else {
        EXPECT_EQ(Entries(), QStringList{"a.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HalfWayFailureTest,
                         testing::Values(THalfWayCase{1001, false}, THalfWayCase{5000, false},
                                         THalfWayCase{100000, false}, THalfWayCase{1001, true},
                                         THalfWayCase{100000, true}),
                         [](const auto& Info) {
                             return "Chars" + std::to_string(Info.param.Chars) +
                                    (Info.param.SecondLink ? "SecondLink" : "");
                         });

#ifndef _WIN32
// A save keeps the file it writes over: its owner, group and permissions,
// and every name it has. Files of another user need root to make; as anyone
// else those cases are skipped.
struct TKeptCase {
    const char* Name;
    bool OtherOwner;
    bool SecondLink;
    mode_t Mode;
};

class KeptFileTest : public ProgramFileIoTest, public testing::WithParamInterface<TKeptCase> {};

constexpr uid_t OtherUser = 4321;
constexpr gid_t OtherGroup = 4322;

TEST_P(KeptFileTest, SaveKeepsOwnerGroupModeAndLinks) {
    const TKeptCase& c = GetParam();
    if (c.OtherOwner && geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another user";
    const QString path = PathOf("a.txt");
    WriteBytes(path, "old");
    if (c.SecondLink) {
        ASSERT_NO_FATAL_FAILURE(LinkSecondName(path, PathOf("b.txt")));
    }
    const QByteArray name = QFile::encodeName(path);
    if (c.OtherOwner) {
        ASSERT_EQ(chown(name.constData(), OtherUser, OtherGroup), 0);
    }
    ASSERT_EQ(chmod(name.constData(), c.Mode), 0);
    struct stat before {};
    ASSERT_EQ(stat(name.constData(), &before), 0);

    SaveProgramFile(path, "q0 B 1 q0 R", NewProgramFormat);

    struct stat after {};
    ASSERT_EQ(stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(ReadBytes(path), "q0 B 1 q0 R");
    if (c.SecondLink) {
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(ReadBytes(PathOf("b.txt")), "q0 B 1 q0 R");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptFileTest,
    testing::Values(TKeptCase{"OwnFile", false, false, 0640},
                    TKeptCase{"OwnFileWithTwoNames", false, true, 0600},
                    TKeptCase{"OtherUsersFile", true, false, 0664},
                    TKeptCase{"OtherUsersFileWithTwoNames", true, true, 0644},
                    TKeptCase{"SetGroupId", true, false, 02664}),
    ByName());

// A user who may write a file but not give a new one its owner (a file that
// a teacher shares with the class's group) saves it in place: it stays the
// teacher's. Played by root as another user, which only root can do.
TEST_F(ProgramFileIoTest, FileOfAnotherUserThatMayBeWrittenStaysTheirs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can play two users";
    const QString path = PathOf("a.txt");
    WriteBytes(path, "old");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(chown(name.constData(), OtherUser, OtherGroup), 0);
    ASSERT_EQ(chmod(name.constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Dir.path()).constData(), 0777), 0);

    QString message;
    ASSERT_EQ(seteuid(OtherUser + 1), 0);
    try {
        SaveProgramFile(path, "q0 B 1 q0 R", NewProgramFormat);
    } catch (const EFCreateError& e) {
        message = e.Message();
    }
    ASSERT_EQ(seteuid(0), 0);

    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    struct stat after {};
    ASSERT_EQ(stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_uid, OtherUser);
    EXPECT_EQ(after.st_gid, OtherGroup);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(ReadBytes(path), "q0 B 1 q0 R");
    EXPECT_EQ(Entries(), QStringList{"a.txt"});
}
#endif

} // namespace
