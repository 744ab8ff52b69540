// Program files are read and written inside a Qt application, which gives
// the system's reasons in the window's language; and, as in the program, a
// write past the file size limit fails instead of ending the process.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TFilesEnvironment : public testing::Environment {
public:
    void SetUp() override {
#ifdef SIGXFSZ
        std::signal(SIGXFSZ, SIG_IGN);
#endif
        FApplication = std::make_unique<QCoreApplication>(FArgc, FArgv);
        if (FTexts.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&FTexts);
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(&FTexts);
        FApplication.reset();
    }

private:
    int FArgc = 1;
    char FName[12] = "files_tests";
    char* FArgv[2] = {FName, nullptr};
    QTranslator FTexts;
    std::unique_ptr<QCoreApplication> FApplication;
};

const auto* const Environment = testing::AddGlobalTestEnvironment(new TFilesEnvironment);

} // namespace
