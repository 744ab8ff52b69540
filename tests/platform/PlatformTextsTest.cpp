// The platform's own texts come from Qt's Japanese translation, loaded when
// the application starts; without it the platform keeps its default texts.
#include "platform/Application.h"
#include "platform/Forms.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

class TOkCancelForm : public TForm {
public:
    TOkCancelForm() : Ok(new TBitBtn(bkOK, this)), Cancel(new TBitBtn(bkCancel, this)) {}
    TBitBtn* Ok;
    TBitBtn* Cancel;
};

// Joins the captions in a fixed order, so that one comparison covers the three buttons and a
// failure prints them together.
std::string YesNoCancelCaptions() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                       box.button(QMessageBox::Cancel)->text()}
        .join(u'|')
        .toStdString();
}

class PlatformTextsTest : public testing::Test {
protected:
    // The loaded texts belong to the shared Application and outlast a test, so the translation is
    // loaded again here; otherwise the default texts would leak into whatever runs next.
    void TearDown() override {
        EXPECT_TRUE(
            Application->LoadPlatformTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }
};

// Loads nothing itself: it relies on the translation being in place already, from the start or
// from the previous TearDown.
TEST_F(PlatformTextsTest, StandardButtonsAndMessageBoxesSpeakJapanese) {
    TOkCancelForm form;
    EXPECT_EQ(form.Ok->text().toStdString(), "OK");
    EXPECT_EQ(form.Cancel->text().toStdString(), "キャンセル");
    EXPECT_EQ(YesNoCancelCaptions(), "はい(&Y)|いいえ(&N)|キャンセル");
}

TEST_F(PlatformTextsTest, WithoutTheTranslationThePlatformKeepsItsDefaultTexts) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // An empty folder holds no translation, so loading fails; the English captions below show that
    // the earlier translation is dropped too, not kept.
    EXPECT_FALSE(Application->LoadPlatformTexts(empty.path()));

    TOkCancelForm form;
    EXPECT_EQ(form.Ok->text().toStdString(), "OK");
    EXPECT_EQ(form.Cancel->text().toStdString(), "Cancel");
    EXPECT_EQ(YesNoCancelCaptions(), "&Yes|&No|Cancel");
}

} // namespace
