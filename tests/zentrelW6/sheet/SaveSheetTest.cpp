/*
 * Saves the current sheet as a user layout and checks the refusals, the offered name, the file
 * name, the written XML and the way back into a sheet. SaveSheetTest points the application's
 * MyFilesPath property at a temporary folder, so that the layouts land there. LayoutDialogAnswer
 * fills in the modal dialog from a timer and must exist before save() calls the slot. The count of
 * layoutFilesChanged() tells a written file from a refusal or a cancel, and BoxCatcher gathers the
 * messages.
 */
#include "zentrelW6/sheet/MainTabWidget.h"

#include "layout/doc/HLayoutDoc.h"
#include "layout/filter/HLayoutFilter.h"
#include "param/enums/EnumsView.h"
#include "support/ErrorLog.h"
#include "zentrelW6/dialogs/SaveLayoutDialog.h"
#include "zentrelW6/sheet/SheetTestKit.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zor::sheettest::BoxCatcher;
using zor::sheettest::SheetWindowFixture;
using zor::sheettest::TestViewItem;

// A cell of another item class of the file, carrying one cursor and one annotation in its record.
class ClassedItem : public TestViewItem
{
public:
    // The name is the one written to the record, so a sheet can seem to hold an item class that
    // the test does not have to build.
    explicit ClassedItem(const QString& className) { m_className = className; }
    void saveViewInfo(StViewInfo* info) override
    {
        // The base fills the record first, so that the class name set after it is the one that
        // stays.
        TestViewItem::saveViewInfo(info);
        info->className = m_className;
        // One entry goes into each list, so that the written file can be checked for keeping the
        // cursor and leaving out the annotation.
        if (withMarks) {
            auto* cursor = new StCursorInfo;
            cursor->type = zor::enums::CursorType::GATE;
            cursor->id = 7;
            info->cursors.append(cursor);
            auto* annotation = new StCursorInfo;
            annotation->type = zor::enums::CursorType::CARTESIAN;
            annotation->id = 8;
            info->annotations.append(annotation);
        }
    }
    bool withMarks = false;
};

// Fills the next save-layout dialog and accepts it, or cancels it.
class LayoutDialogAnswer : public QObject
{
public:
    LayoutDialogAnswer(const QString& name, const QString& description, bool accept = true)
    {
        // The slot waits in the dialog, so the answer has to come from a timer that the dialog's
        // own event loop serves. The arguments are captured by value because the timer fires after
        // the constructor has returned. A timeout with no save dialog open does nothing and the
        // next one tries again.
        connect(&m_timer, &QTimer::timeout, this, [=] {
            auto* dialog = qobject_cast<SaveLayoutDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++shown;
            title = dialog->windowTitle();
            // Read before the field is overwritten, since this is the name the program offered.
            initialName = dialog->nameLineEdit()->text();
            dialog->nameLineEdit()->setText(name);
            dialog->descriptionLineEdit()->setText(description);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        m_timer.start(10);
    }
    // Stays 0 if no dialog came up, which is how a test tells a refusal ahead of the dialog from a
    // cancel.
    int shown = 0;
    QString title;
    QString initialName;

private:
    QTimer m_timer;
};

class SaveSheetTest : public SheetWindowFixture
{
protected:
    SaveSheetTest()
    {
        // The property belongs to the application object and outlives the test, so the old value
        // is kept and the destructor puts it back.
        m_oldMyFiles = qApp->property("MyFilesPath");
        qApp->setProperty("MyFilesPath", myFiles.path());
    }
    ~SaveSheetTest() override { qApp->setProperty("MyFilesPath", m_oldMyFiles); }

    // Ends with a slash, so that a file name can be appended directly.
    QString folder() const { return myFiles.path() + QStringLiteral("/db/layouts/"); }
    QStringList savedFiles() const
    {
        // A missing folder gives an empty list, so this can be asked before the first save as
        // well. Sorting by name makes the result comparable as a whole.
        return QDir(folder()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    }
    void showViews(int n)
    {
        splitTo(sheet(), n);
        for (UTChildSheet* cell : cells())
            cell->setContent(viewItem());
        processEvents();
    }
    // Saves with that dialog answer; the posted boxes and the number of layoutFilesChanged().
    int save(LayoutDialogAnswer& answer)
    {
        // A new spy for each call counts this save alone: 1 after a written file, 0 after a
        // refusal, a cancel or a failure.
        QSignalSpy changed(tabs, &MainTabWidget::layoutFilesChanged);
        tabs->slotSaveSheet();
        processEvents();
        Q_UNUSED(answer);
        return changed.count();
    }

    // Exists before the constructor's body reads its path, and is deleted after the destructor's
    // body has set the property back.
    QTemporaryDir myFiles;
    BoxCatcher boxes;

private:
    QVariant m_oldMyFiles;
};

TEST_F(SaveSheetTest, unsavableSheetsAreRefusedWithTheirMessages)
{
    struct Case
    {
        std::function<void(SaveSheetTest&)> build;
        QString text;
        QString title;
    };
    const QString multiple = QStringLiteral(
        "This layout could not be saved because it contains views extracted from multiple files.  To save your "
        "current session, use \"File->Save Session\" instead.");
    const std::vector<Case> cases = {
        {[](SaveSheetTest&) {}, QStringLiteral("Cannot save empty layout."), QStringLiteral("Operation not permitted")},
        {[](SaveSheetTest& t) {
             t.splitTo(t.sheet(), 2);
             // The class name in the record, not the C++ type, makes this cell a summary. Its ids
             // name the open file, which keeps the multiple-files refusal out of this case.
             t.cells()[0]->setContent(new ClassedItem(QStringLiteral("LayoutItemSummary")));
             static_cast<TestViewItem*>(t.itemOf(t.cells()[0]))->setIds(t.fileId(), QStringLiteral("s"));
         },
         QStringLiteral("Cannot save config layout."), QStringLiteral("Operation not supported")},
        // Two files, an empty cell and a summary: the multiple-files message wins.
        {[](SaveSheetTest& t) {
             t.splitTo(t.sheet(), 3);
             t.cells()[0]->setContent(t.viewItem());
             auto* other = t.viewItem();
             // The different file id is what makes the sheet span two files. The third cell stays
             // empty, and the message about the files still has to be the one shown.
             other->setIds(QStringLiteral("otherFile"), QStringLiteral("v2"));
             t.cells()[1]->setContent(other);
         },
         multiple, QStringLiteral("Operation not permitted")},
    };
    for (const Case& c : cases) {
        // The new tab becomes the current one, so each case builds on a fresh sheet and not on the
        // cells of the case before.
        tabs->slotAddTab();
        processEvents();
        c.build(*this);
        processEvents();
        LayoutDialogAnswer answer(QStringLiteral("never"), QString());
        // The catcher lives as long as the test, so it is emptied for index 0 to mean the box of
        // this case.
        boxes.boxes.clear();
        EXPECT_EQ(save(answer), 0) << c.text.toStdString();
        EXPECT_EQ(answer.shown, 0) << "no dialog";
        ASSERT_EQ(boxes.shown().size(), 1) << c.text.toStdString();
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].title, c.title);
        EXPECT_EQ(boxes.boxes[0].icon, int(QMessageBox::Critical));
        EXPECT_TRUE(savedFiles().isEmpty());
    }
}

TEST_F(SaveSheetTest, automaticSheetNamesOfferAnEmptyName)
{
    showViews(1);
    // "Sheet 4" is taken for an automatic name and the field is offered empty. A letter after the
    // number or a small s is enough to make it the user's own name, which is then offered.
    for (const auto& [tab, offered] : std::vector<std::pair<QString, QString>>{
             {"Sheet 4", ""}, {"Sheet 4b", "Sheet 4b"}, {"sheet 4", "sheet 4"}, {"My sheet", "My sheet"}}) {
        tabs->setTabText(tabs->currentIndex(), tab);
        LayoutDialogAnswer cancel(QString(), QString(), false);
        EXPECT_EQ(save(cancel), 0) << "a cancel announces nothing";
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_EQ(cancel.title, QStringLiteral("Save Layout"));
        EXPECT_EQ(cancel.initialName, offered) << tab.toStdString();
    }
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST_F(SaveSheetTest, fileNamesKeepSafeCharactersAndNeverOverwrite)
{
    // The slash, the colon and the number sign are dropped, not replaced, while the spaces between
    // the words stay.
    EXPECT_EQ(MainTabWidget::userLayoutFileName(folder(), QStringLiteral("Weld/Root: pass #2")),
              QStringLiteral("WeldRoot pass 2.xml"));
    // If no character is left, the name falls back to "layout", so that a file name is never empty
    // before its suffix.
    EXPECT_EQ(MainTabWidget::userLayoutFileName(folder(), QStringLiteral("%%%")), QStringLiteral("layout.xml"));
    EXPECT_EQ(MainTabWidget::userLayoutFileName(folder(), QStringLiteral("a-b_c.(d)")),
              QStringLiteral("a-b_c.(d).xml"));
    EXPECT_EQ(MainTabWidget::userLayoutFileName(folder(), QStringLiteral(".hidden")), QStringLiteral("hidden.xml"));
    // Once the number sign is dropped, ". .x" is left. Full stops and spaces are then taken off
    // the front until the x is reached.
    EXPECT_EQ(MainTabWidget::userLayoutFileName(folder(), QStringLiteral("#. .x")), QStringLiteral("x.xml"));
    EXPECT_EQ(MainTabWidget::userLayoutFileName(folder(), QStringLiteral("...")), QStringLiteral("layout.xml"));
    showViews(2);
    // Saving the same name three times gives Pipe, Pipe1 and Pipe2: the first file has no number
    // and counting starts at 1.
    for (int i = 0; i < 3; ++i) {
        LayoutDialogAnswer answer(QStringLiteral("Pipe"), QString());
        zor::test::ErrorLog levels;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(save(answer), 1);
        const std::string log = ::testing::internal::GetCapturedStdout();
        const std::string suffix = i == 0 ? std::string() : std::to_string(i);
        EXPECT_NE(log.find("Saved layout file " + folder().toStdString() + "Pipe" + suffix + ".xml"),
                  std::string::npos);
    }
    EXPECT_EQ(savedFiles(), (QStringList{"Pipe.xml", "Pipe1.xml", "Pipe2.xml"}));
}

TEST_F(SaveSheetTest, aNameBeginningWithAFullStopIsWrittenWhereTheLayoutListSeesIt)
{
    showViews(2);
    LayoutDialogAnswer answer(QStringLiteral(".Weld"), QString());
    EXPECT_EQ(save(answer), 1);
    // With QDir::Hidden a file beginning with a full stop would be listed too, so the single entry
    // proves that none was written.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Weld.xml"});
    HLayoutFilter filter(myFiles.path() + QStringLiteral("/db/layouts"));
    ASSERT_EQ(filter.entries().size(), 1);
    EXPECT_EQ(filter.entries()[0]->doc.name, QStringLiteral(".Weld")) << "the layout keeps the name it was given";
}

TEST_F(SaveSheetTest, theSavedLayoutReopensWithTheSameSheetWithoutAnnotations)
{
    splitTo(sheet(), 2);
    auto* marked = new ClassedItem(QStringLiteral("TestViewItem"));
    marked->setIds(fileId(), QStringLiteral("v1"));
    marked->withMarks = true;
    cells()[0]->setContent(marked);
    cells()[1]->setContent(viewItem());
    processEvents();
    // Taken before the save, to be compared with the sizes read back from the file.
    const QList<int> sizesBefore = sheet()->toLayoutSheet().root.childSizes();

    // The outer spaces must be gone from the file name, the layout's name and its description,
    // whereas renaming a tab keeps them.
    LayoutDialogAnswer answer(QStringLiteral("  Weld scan  "), QStringLiteral("  two cells "));
    EXPECT_EQ(save(answer), 1);
    ASSERT_EQ(savedFiles(), QStringList{"Weld scan.xml"});
    QFile file(folder() + QStringLiteral("Weld scan.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // Searched without a closing bracket, so the element is found with attributes too. The item
    // did hand over an annotation, so its absence is the work of the save.
    EXPECT_EQ(xml.indexOf("<annotation"), -1);
    EXPECT_NE(xml.indexOf("<cursor"), -1);

    HLayoutDoc read;
    read.load(folder() + QStringLiteral("Weld scan.xml"));
    EXPECT_EQ(read.name, QStringLiteral("Weld scan"));
    EXPECT_EQ(read.description, QStringLiteral("two cells"));
    ASSERT_EQ(read.windows.size(), 1);
    ASSERT_EQ(read.windows[0].size(), 1);
    EXPECT_EQ(read.windows[0][0].views.size(), 2);
    EXPECT_EQ(read.windows[0][0].root.childSizes(), sizesBefore);

    // The user layout list reads it.
    HLayoutFilter filter(myFiles.path() + QStringLiteral("/db/layouts"));
    ASSERT_EQ(filter.entries().size(), 1);
    EXPECT_EQ(filter.entries()[0]->doc.name, QStringLiteral("Weld scan"));

    // Loaded into a new sheet, it shows the same two views.
    tabs->slotAddTab();
    processEvents();
    // Sheet 0 is the only one in the document, as a saved layout holds just the sheet it was made
    // from.
    sheet()->loadLayoutSheet(read, 0);
    processEvents();
    ASSERT_EQ(cells().size(), 2);
    for (UTChildSheet* cell : cells())
        EXPECT_EQ(classOf(cell), QStringLiteral("TestViewItem"));
}

TEST_F(SaveSheetTest, aFolderThatCannotBeMadeIsToldAndNothingAnnounced)
{
    showViews(1);
    // A file where the folder should be.
    QDir().mkpath(myFiles.path() + QStringLiteral("/db"));
    // A plain file under this name makes the creation of the folder fail without depending on
    // access rights.
    QFile blocker(myFiles.path() + QStringLiteral("/db/layouts"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LayoutDialogAnswer answer(QStringLiteral("x"), QString());
    // The dialog was accepted before the folder failed, but no file was written, so nothing may be
    // announced.
    EXPECT_EQ(save(answer), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Error while saving layout:\nCould not create directory %1.")
                                       .arg(myFiles.path() + QStringLiteral("/db/layouts/")));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Error"));
}

} // namespace
