// Where the file dialogs first open: whether a folder takes new files, and the
// user's documents folder with the home folder behind it.
#include "platform/Folders.h"
#include "tests/support/TestFolder.h"

#include <QByteArray>
#include <QStandardPaths>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// The path may end in a slash or not. A file that can be written is still refused, as it is no
// folder.
TEST(FoldersTest, AFolderTakesNewFilesOnlyWhenItExistsAndIsWritable) {
    TTestFolder folder;
    ASSERT_TRUE(folder.Dir.isValid());
    WriteBytes(folder.PathOf("file"), "x");
    EXPECT_TRUE(IsWritableFolder(folder.Dir.path()));
    EXPECT_TRUE(IsWritableFolder(folder.Dir.path() + u'/'));
    EXPECT_FALSE(IsWritableFolder(folder.PathOf("file")));
    EXPECT_FALSE(IsWritableFolder(folder.PathOf("missing")));
}

TEST(FoldersTest, AReadOnlyFolderTakesNoNewFiles) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' read-only flag on a folder does not keep files out of it; "
                    "its access rights do, which a test cannot take from its own user";
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
#endif
    TTestFolder folder;
    ASSERT_TRUE(QDir(folder.Dir.path()).mkdir(QStringLiteral("ro")));
    const QString ro = folder.PathOf("ro");
    // The owner keeps the right to list and enter the folder, so the missing write right alone
    // must decide the answer.
    ASSERT_TRUE(QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(IsWritableFolder(ro));
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

#ifdef _WIN32
// Windows names the documents folder itself (a known folder of the shell),
// whatever HOME says.
TEST(FoldersTest, DocumentsAreTheShellsDocumentsFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    // The shell can name a folder that does not exist yet; mkpath also succeeds when it is already
    // there.
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(UserDocumentsFolder(), documents + u'/');
}
#else
// Points HOME and the XDG configuration at a folder of the test's own, and
// puts them back afterwards.
class UserFoldersTest : public ::testing::Test, public TTestFolder {
protected:
    // The old values are saved before the first one is overwritten. XDG_CONFIG_HOME is set along
    // with HOME because, when set, it takes the place of HOME's .config folder and would lead to
    // the real user's settings.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            Saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", Dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", PathOf(".config").toLocal8Bit());
    }
    // googletest also calls this when SetUp fails; Saved is then empty if the folder was not
    // valid, and nothing is changed.
    void TearDown() override {
        for (const TSaved& saved : Saved) {
            if (saved.WasSet)
                qputenv(saved.Name, saved.Value);
            else
                qunsetenv(saved.Name);
        }
    }

    // qgetenv gives an empty value both for an unset variable and for an empty one, so WasSet
    // keeps them apart.
    struct TSaved {
        const char* Name;
        QByteArray Value;
        bool WasSet;
    };
    std::vector<TSaved> Saved;
};

// The folder is made between the two calls, so the second answer must come from a fresh look at
// the disk.
TEST_F(UserFoldersTest, DocumentsWhenTheyExistElseHome) {
    EXPECT_EQ(UserDocumentsFolder(), Dir.path() + u'/');
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(UserDocumentsFolder(), PathOf("Documents") + u'/');
}

// The file lies in the folder that SetUp names as XDG_CONFIG_HOME, and its $HOME stands for the
// test's folder. Dokumente is created as well, since a documents folder that does not exist gives
// way to home.
TEST_F(UserFoldersTest, TheDesktopsOwnNameForTheDocumentsFolder) {
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral(".config")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Dokumente")));
    WriteBytes(PathOf(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(UserDocumentsFolder(), PathOf("Dokumente") + u'/');
}

#endif

} // namespace
