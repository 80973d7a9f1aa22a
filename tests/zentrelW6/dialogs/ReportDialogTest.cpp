/*
 * Runs a real ReportDialog against a logo folder on disk and the logo preference, and checks that
 * label, delete button, file and preference stay in step. The fixture empties folder and
 * preference first; a test then writes PNG files of known size and colour, sets the preference,
 * builds the dialog and works it through its buttons or slots. Choosing a picture opens a modal
 * file dialog that holds up the test, so a FileAnswer has to exist before the choice starts. An
 * open dialog hears of preference changes through the event loop, hence the processEvents calls
 * before its widgets are read.
 */
#include "zentrelW6/dialogs/ReportDialog.h"

#include "commonUI/BoxAnswerer.h"
#include "commonUI/ParamTreeView.h"
#include "commonUI/menubuilder/MenuBuilder.h"
#include "config/ConfigEnvironment.h"
#include "config/prefs/Prefs.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using LogoFile = zor::config::Prefs::ReportLogoFile;
using zor::config::test::OpenFile;

// The cast result is dereferenced unchecked, so the global instance must exist and be a
// config::Prefs before the first call. The fixture's members, the open file among them, are built
// before its constructor body comes here.
zor::config::Prefs& prefs()
{
    return *dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance());
}

QString logo()
{
    // Held for the whole read: the returned string is built before the transaction ends.
    zor::param::Transaction transaction;
    return prefs().logo.get().value();
}

void setLogo(const QString& name)
{
    // Callers build a dialog right afterwards and expect the name to be in force once this
    // returns. Tests whose dialog is already open run the event loop before they look at its
    // label.
    zor::param::Transaction transaction;
    prefs().logo.setValue(LogoFile::TType(name));
}

// A picture of that size in one colour.
QString writePicture(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // Saved as PNG whatever the path's suffix says. A failed save marks the test as failed but
    // does not stop it, and the path is returned all the same.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// Answers the next file dialogs with that path, or cancels them for an empty one.
class FileAnswer
{
public:
    explicit FileAnswer(const QString& path)
    {
        // The caller is stuck in the file dialog's own event loop, so the answer has to come from
        // a timer that fires inside that loop. Ticks without an active modal file dialog do
        // nothing, which lets the timer start before the dialog opens.
        QObject::connect(&m_timer, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Counted per tick that finds a dialog, so a count of 1 shows both that a dialog
            // appeared and that it closed before the next tick.
            ++shown;
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // The full path goes into the dialog's name field as well, so that accepting takes
            // exactly this file and not whatever selectFile left there.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            // Queued, so the dialog closes only after this handler has returned and the changes
            // above are in place.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        m_timer.start(10);
    }
    int shown = 0;
    QString caption;
    QStringList filters;

private:
    // Its end stops the polling: once a FileAnswer leaves its scope, later file dialogs are no
    // longer answered.
    QTimer m_timer;
};

class ReportDialogTest : public ::testing::Test
{
protected:
    ReportDialogTest()
    {
        // The folder and the preference outlive a single test, so leftovers of an earlier one
        // would show up as a logo here.
        QDir(LogoFile::folder()).removeRecursively();
        setLogo(QString());
    }
    ~ReportDialogTest() override { setLogo(QString()); }

    QLabel* logoLabel(ReportDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("logoLabel")); }
    QPushButton* button(ReportDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // The dialog is given this file's object name, so the file must stay open while a dialog
    // lives. Dialogs are locals of the test bodies and are gone before the fixture's members.
    OpenFile open{QStringLiteral("report"), QString()};
    QTemporaryDir pictures;
};

TEST_F(ReportDialogTest, showsTheReportPagesOfTheFileAndNoLogo)
{
    ReportDialog dialog(open.file->objectName(), nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ReportDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Report"));
    EXPECT_GE(dialog.minimumWidth(), 450);
    auto* tree = dialog.findChild<ParamTreeView*>(QStringLiteral("reportoptions"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->fileId(), open.file->objectName());
    QApplication::processEvents();
    // Asserted, since the two lines below read rows 0 and 1.
    ASSERT_EQ(tree->model()->rowCount(), 2);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("Report Info"));
    EXPECT_EQ(tree->model()->index(1, 0).data().toString(), QStringLiteral("Report Settings"));
    EXPECT_EQ(logoLabel(dialog)->text(), QStringLiteral("None"));
    EXPECT_EQ(logoLabel(dialog)->size(), QSize(100, 100));
    EXPECT_FALSE(button(dialog, "deleteLogoButton")->isEnabled());
    EXPECT_EQ(button(dialog, "createReportButton")->text(), QStringLiteral("Create Report"));
}

TEST_F(ReportDialogTest, logoShowsScaledKeepingItsRatioAndFollowsThePreference)
{
    writePicture(LogoFile::folder() + QStringLiteral("wide.png"), QSize(300, 150), Qt::red);
    setLogo(QStringLiteral("wide.png"));
    ReportDialog dialog(open.file->objectName(), nullptr);
    QLabel* label = logoLabel(dialog);
    ASSERT_FALSE(label->pixmap(Qt::ReturnByValue).isNull());
    // 300 by 150 has to fit into the label's 100 by 100: the width sets the factor of 1/3, which
    // makes the height 50.
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), QSize(100, 50));
    EXPECT_TRUE(button(dialog, "deleteLogoButton")->isEnabled());
    dialog.resize(500, 700);
    // The 50 px high picture, centred in the 100 px high label, covers y from 25 to 75. So y = 50
    // hits it and y = 10 hits the empty strip above.
    const QImage shown = label->grab().toImage();
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red)) << "the centre of the label";
    EXPECT_NE(shown.pixelColor(50, 10), QColor(Qt::red)) << "above the 50 px high picture";

    // A change made elsewhere reaches the label through the preference's notification.
    setLogo(QString());
    QApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("None"));
    EXPECT_FALSE(button(dialog, "deleteLogoButton")->isEnabled());
    setLogo(QStringLiteral("wide.png"));
    QApplication::processEvents();
    EXPECT_FALSE(label->pixmap(Qt::ReturnByValue).isNull());

    // A name whose file went from the folder shows none.
    QFile::remove(LogoFile::folder() + QStringLiteral("wide.png"));
    // Removing the file changes no preference, so no notification comes and the label has to be
    // refreshed by hand.
    dialog.refreshIconLabel();
    EXPECT_EQ(label->text(), QStringLiteral("None"));

    // So does a picture whose header claims 20000 by 20000 pixels: it is not decoded at that size to be shown small.
    ASSERT_TRUE(QFile::copy(zor::test::fuzzInputsDir() + QStringLiteral("/corpus/report_logo/huge_header.png"),
                            LogoFile::folder() + QStringLiteral("huge.png")));
    setLogo(QStringLiteral("huge.png"));
    QApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("None"));
    // The file does exist here, yet the button is off: it goes with the picture shown, not with
    // the preference being set.
    EXPECT_FALSE(button(dialog, "deleteLogoButton")->isEnabled());
}

TEST_F(ReportDialogTest, deleteRemovesTheLogoFileAndClearsThePreference)
{
    const QString path = writePicture(LogoFile::folder() + QStringLiteral("old.png"), QSize(10, 10), Qt::blue);
    setLogo(QStringLiteral("old.png"));
    ReportDialog dialog(open.file->objectName(), nullptr);
    button(dialog, "deleteLogoButton")->click();
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(logo(), QString());
    EXPECT_EQ(logoLabel(dialog)->text(), QStringLiteral("None"));
}

TEST_F(ReportDialogTest, aLogoNameWithADirectoryReachesNoFileOutsideTheFolder)
{
    // "../outside.png" beside the logo folder, and a name that is a path elsewhere.
    const QString beside = writePicture(QDir(LogoFile::folder()).absoluteFilePath(QStringLiteral("../outside.png")),
                                        QSize(10, 10), Qt::green);
    const QString elsewhere = writePicture(pictures.filePath(QStringLiteral("abs.png")), QSize(10, 10), Qt::green);
    // Three ways out of the folder: a relative step up, an absolute path, and the parent folder
    // itself.
    for (const QString& name : {QStringLiteral("../outside.png"), elsewhere, QStringLiteral("..")}) {
        setLogo(name);
        ReportDialog dialog(open.file->objectName(), nullptr);
        EXPECT_EQ(logoLabel(dialog)->text(), QStringLiteral("None")) << name.toStdString();
        // Called directly rather than through the button, so the check holds whether or not the
        // button is enabled. The preference is cleared even though no file may be removed.
        dialog.deleteIcon();
        EXPECT_TRUE(QFile::exists(beside));
        EXPECT_TRUE(QFile::exists(elsewhere));
        EXPECT_TRUE(QDir(LogoFile::folder()).exists());
        EXPECT_EQ(logo(), QString());
    }
    // A refused name gives an empty path, while a plain one is appended straight to folder(),
    // whose result therefore ends in a separator.
    EXPECT_EQ(LogoFile::checkedPath(QStringLiteral("../outside.png")), QString());
    EXPECT_EQ(LogoFile::checkedPath(QStringLiteral("logo.png")), LogoFile::folder() + QStringLiteral("logo.png"));
    // This file lies beside the logo folder, where the fixture's clean-up does not reach. The
    // other one goes with the temporary directory.
    QFile::remove(beside);
}

TEST_F(ReportDialogTest, choosingAPictureCopiesItIntoTheFolderThenRemovesTheOldLogo)
{
    const QString old = writePicture(LogoFile::folder() + QStringLiteral("old.png"), QSize(10, 10), Qt::blue);
    setLogo(QStringLiteral("old.png"));
    const QString chosen = writePicture(pictures.filePath(QStringLiteral("new.png")), QSize(40, 80), Qt::red);
    ReportDialog dialog(open.file->objectName(), nullptr);
    {
        FileAnswer answer(chosen);
        // Returns only after the file dialog has closed, so the answer's fields can be read at
        // once.
        button(dialog, "openLogoButton")->click();
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.caption, QStringLiteral("Open File"));
        EXPECT_EQ(answer.filters, QStringList{QStringLiteral("Image files (*.png *.bmp *.jpg)")});
    }
    QApplication::processEvents();
    EXPECT_EQ(logo(), QStringLiteral("new.png"));
    EXPECT_TRUE(QFile::exists(chosen)) << "the chosen file stays where it was";
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(QImage(LogoFile::folder() + QStringLiteral("new.png")).size(), QSize(40, 80));
    // 40 by 80 is scaled up as well: the height sets the factor of 1.25, giving 50 by 100.
    EXPECT_EQ(logoLabel(dialog)->pixmap(Qt::ReturnByValue).size(), QSize(50, 100));
    EXPECT_TRUE(QDir(LogoFile::folder()).entryList(QDir::Files) == QStringList{QStringLiteral("new.png")})
        << "no temporary left";

    // The current logo itself, chosen from the folder, is kept.
    {
        // Source, target and old logo are one file here. Copying and then removing the old logo
        // would lose the picture, which the size check below would show.
        FileAnswer answer(LogoFile::folder() + QStringLiteral("new.png"));
        dialog.changeIcon();
    }
    QApplication::processEvents();
    EXPECT_EQ(logo(), QStringLiteral("new.png"));
    EXPECT_EQ(QImage(LogoFile::folder() + QStringLiteral("new.png")).size(), QSize(40, 80));

    // A picture of the current logo's name from elsewhere replaces it.
    writePicture(chosen, QSize(20, 20), Qt::green);
    {
        FileAnswer answer(chosen);
        dialog.changeIcon();
    }
    // The preference keeps its value, new.png, so the label cannot count on a changed name. It
    // must show the new content when changeIcon returns, as no events are processed here: the 20
    // by 20 picture gives 100 by 100 instead of the earlier 50 by 100.
    EXPECT_EQ(logo(), QStringLiteral("new.png"));
    EXPECT_EQ(QImage(LogoFile::folder() + QStringLiteral("new.png")).size(), QSize(20, 20));
    EXPECT_EQ(logoLabel(dialog)->pixmap(Qt::ReturnByValue).size(), QSize(100, 100));
}

TEST_F(ReportDialogTest, aCancelledChoiceChangesNothing)
{
    const QString old = writePicture(LogoFile::folder() + QStringLiteral("old.png"), QSize(10, 10), Qt::blue);
    setLogo(QStringLiteral("old.png"));
    ReportDialog dialog(open.file->objectName(), nullptr);
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    FileAnswer cancel{QString()};
    dialog.changeIcon();
    // Shows that the dialog was really asked and cancelled, as the checks below would also pass if
    // none had opened.
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(logo(), QStringLiteral("old.png"));
    EXPECT_TRUE(QFile::exists(old));
}

TEST_F(ReportDialogTest, aFailedCopyTellsAndKeepsTheOldLogo)
{
    const QString old = writePicture(LogoFile::folder() + QStringLiteral("old.png"), QSize(10, 10), Qt::blue);
    setLogo(QStringLiteral("old.png"));
    // A folder of the chosen picture's name in the logo folder: the copy cannot replace it.
    ASSERT_TRUE(QDir(LogoFile::folder()).mkdir(QStringLiteral("blocked.png")));
    const QString chosen = writePicture(pictures.filePath(QStringLiteral("blocked.png")), QSize(10, 10), Qt::red);
    ReportDialog dialog(open.file->objectName(), nullptr);
    // Has to be there before changeIcon runs, since the error box comes up during that call.
    zor::commonui::test::BoxAnswerer boxes;
    {
        FileAnswer answer(chosen);
        dialog.changeIcon();
    }
    ASSERT_EQ(boxes.seen.size(), 1u);
    // The file and the reason, as the system tells them for a folder in the picture's place.
    QSaveFile probe(LogoFile::folder() + QStringLiteral("blocked.png"));
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    // Filling all three places in one arg call keeps a percent sign in a path or in the reason
    // from being taken for another place marker.
    EXPECT_EQ(boxes.seen[0].text,
              QStringLiteral("Could not import file \"%1\" as the report's logo: %2. The logo stays as it was; choose "
                             "another picture, or free the logo folder \"%3\".")
                  .arg(chosen, probe.errorString(), LogoFile::folder()));
    // With an empty reason the comparison above could match a message that gives none.
    EXPECT_FALSE(probe.errorString().isEmpty());
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(logo(), QStringLiteral("old.png"));
    EXPECT_TRUE(QFile::exists(old));
    // The failed copy must leave the obstacle alone too, not clear it away to make room.
    EXPECT_TRUE(QFileInfo(LogoFile::folder() + QStringLiteral("blocked.png")).isDir());
}

} // namespace
