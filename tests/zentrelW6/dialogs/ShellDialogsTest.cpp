#include "zentrelW6/dialogs/PreferenceDialog.h"
#include "zentrelW6/dialogs/SaveLayoutDialog.h"
#include "zentrelW6/dialogs/UtAboutDialog.h"

#include "commonUI/ParamTreeView.h"
#include "config/ConfigEnvironment.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "zentrelW6/ShellTables.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

struct DialogMessage
{
    int icon;
    QString text;
    QString title;
};

// Takes the place of the real message boxes while it lives. The queue knows one presenter at a
// time, so two of these must not overlap, and the destructor has to unregister before the object
// is gone.
class DialogMessages : public zor::gui::MessagePresenter
{
public:
    DialogMessages() { zor::gui::MessageQueue::setPresenter(this); }
    ~DialogMessages() override { zor::gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    // Records the message and answers Ok at once, so that no box waits for a user. The last
    // argument is not kept.
    int present(int icon, const QString& text, const QString& title, const QString&) override
    {
        posted.append({icon, text, title});
        return zor::gui::MessageQueue::Ok;
    }
    // Lets the event loop run first, because messages arrive through a queue. Several rounds are
    // made, as handling one event may post another. The list keeps growing over a test until the
    // test clears it.
    QList<DialogMessage>& shown()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return posted;
    }
    QList<DialogMessage> posted;
};

TEST(SaveLayoutDialogTest, okNeedsANameAndBothTextsComeBackTrimmed)
{
    SaveLayoutDialog dialog(nullptr, QStringLiteral("Save Layout"), QString(), QString());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("SaveLayoutDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Layout"));
    auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("formGroupBox"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Layout Properties"));
    QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled()) << "an empty name";
    EXPECT_TRUE(ok->isDefault());
    // A tab counts as blank too, so the test is on the trimmed text and not on its length.
    dialog.nameLineEdit()->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(ok->isEnabled()) << "blanks only";
    dialog.nameLineEdit()->setText(QStringLiteral("  Weld root  "));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(dialog.description().isEmpty()) << "an empty description is taken";
    dialog.descriptionLineEdit()->setText(QStringLiteral(" cap pass "));
    // Only the ends are trimmed; the blank inside the name stays.
    EXPECT_EQ(dialog.name(), QStringLiteral("Weld root"));
    EXPECT_EQ(dialog.description(), QStringLiteral("cap pass"));

    SaveLayoutDialog rename(nullptr, QStringLiteral("Rename Layout"), QStringLiteral("Pipe"), QStringLiteral("d"));
    // The button must be right from the constructor on, as a name passed in causes no edit by the
    // user.
    EXPECT_TRUE(rename.buttonBox()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(rename.nameLineEdit()->text(), QStringLiteral("Pipe"));
    EXPECT_EQ(rename.descriptionLineEdit()->text(), QStringLiteral("d"));
}

class PreferenceDialogTest : public ::testing::Test
{
protected:
    static zor::param::Prefs::Language& language() { return *zor::param::Prefs::instance()->language(); }
    // Takes the enum's number, so that tests can save, compare and restore the language without
    // naming a language.
    static void setLanguage(int value)
    {
        zor::param::Transaction guard;
        language().setValue(zor::param::Prefs::Language::TType(zor::enums::Prefs::Language::E(value)));
        guard.validateAndCommitOrCancel();
    }
    static int currentLanguage()
    {
        zor::param::Transaction guard;
        return int(language().get().value());
    }
    PreferenceDialogTest()
        : initial(currentLanguage())
    {}
    // Runs before the members are destroyed, so the presenter is still registered should the
    // restored language raise a message.
    ~PreferenceDialogTest() override { setLanguage(initial); }
    // Read before the presenter is set up and before any test changes the language, in the order
    // of declaration.
    const int initial;
    DialogMessages messages;
};

TEST_F(PreferenceDialogTest, listsThePreferencesThatExistInTheirOrder)
{
    PreferenceDialog dialog(nullptr, QStringLiteral("preferenceDialog"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("preferenceDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    ParamTreeView* tree = dialog.findChild<ParamTreeView*>(QStringLiteral("General preferences"));
    ASSERT_EQ(tree, dialog.tree());
    QApplication::processEvents();
    QStringList rows;
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        rows << tree->model()->index(i, 0).data().toString();
    // One row per key that names a preference; "annotationTrueDepthMode" names none.
    ASSERT_EQ(rows.size(), zor::gui::preferenceDialogKeys.size() - 1) << rows.join(',').toStdString();
    zor::param::Transaction guard;
    zor::param::Prefs* prefs = zor::param::Prefs::instance();
    int row = 0;
    for (const QString& key : zor::gui::preferenceDialogKeys) {
        // Only the part before the first slash names the preference: "a/b" looks up "a". A key
        // without a preference is skipped and does not use up a row.
        zor::param::Param* param = prefs->findChild(key.section(QLatin1Char('/'), 0, 0));
        if (!param)
            continue;
        // Past the end, value() gives an empty string where an index operator would be out of
        // range, so a missing row shows as a plain mismatch.
        EXPECT_EQ(rows.value(row++), param->uiNameLong()) << key.toStdString();
    }
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("closeButton"))->text(), QStringLiteral("Close"));
}

TEST_F(PreferenceDialogTest, aChangedLanguageAsksForARestartOnClose)
{
    // Any value that differs from the present one will do: 0 gives 1, and everything else gives 0.
    const int other = initial == 0 ? 1 : 0;
    {
        PreferenceDialog dialog(nullptr, QStringLiteral("preferenceDialog"));
        dialog.show();
        setLanguage(other);
        dialog.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    // The dialog is already destroyed here, so the message must not depend on it. This call also
    // runs the event loop, after which posted can be read directly.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.posted[0].text, QStringLiteral("You need to restart the application to see these changes."));
    EXPECT_EQ(messages.posted[0].icon, int(QMessageBox::Information));
    // Otherwise the first message would still be in the list and hide whether the second dialog
    // sent one.
    messages.posted.clear();
    {
        // Changed and changed back: nothing to tell.
        PreferenceDialog dialog(nullptr, QStringLiteral("preferenceDialog"));
        dialog.show();
        // The language stands at the changed value when this dialog opens. It goes away and comes
        // back, so the comparison has to be between opening and closing, not with the value at the
        // program's start and not by counting changes.
        setLanguage(initial);
        setLanguage(other);
        dialog.close();
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(UtAboutDialogTest, showsTheApplicationVersionAndTheVendorLogo)
{
    // Makes paths that begin with productBranding: resolve to the built-in resources. It has to be
    // set before the dialog is built.
    QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/"));
    // Name and version belong to the whole process, so the old values are kept and put back after
    // the dialog's scope has ended.
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationName(QStringLiteral("Zentrel Standard"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.11.7"));
    {
        UtAboutDialog dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("labelAppName"))->text(),
                  QStringLiteral("Zentrel Standard"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("labelVersion"))->text(), QStringLiteral("Version 3.11.7"));
        const QPixmap logo = dialog.findChild<QLabel*>(QStringLiteral("draviklogo"))->pixmap(Qt::ReturnByValue);
        ASSERT_FALSE(logo.isNull());
        // Images in different formats do not compare as equal, and a pixmap may hold another
        // format than the file, so the expected picture is converted first.
        EXPECT_EQ(logo.toImage(),
                  QImage(QStringLiteral(":/images/vendor_logo.png")).convertToFormat(logo.toImage().format()));
        const QString text = dialog.findChild<QTextBrowser*>(QStringLiteral("textBrowser"))->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("External Licenses")));
        EXPECT_TRUE(text.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
        EXPECT_TRUE(text.contains(QStringLiteral("Version 2.1, February 1999")));
    }
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
}

} // namespace
