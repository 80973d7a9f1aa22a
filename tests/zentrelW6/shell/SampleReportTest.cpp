// The report command of the sample's sheet in the real main window: what it collects, the file it proposes and
// the report preferences it turns into the report's sections.
#include "zentrelW6/sheet/SheetReport.h"

#include "config/Config.h"
#include "config/Products.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/rules/GeneralRulesGroup.h"
#include "hreports/hreportmaker/HReportMaker.h"
#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutItem.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Peak.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "hreports/hreportmaker/ReportTestKit.h"
#include "commonUI/ParamTreeView.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using zor::shelltest::OpenedSample;

QString reportNextPath;
QString reportLastStart;
QString reportLastCaption;
QString reportLastFilter;
// What the progress dialog showed while the command ran.
struct SeenProgress
{
    QString label;
    QString title;
    QSize minimum;
    // Starts true so that a check for no cancel button passes only if answerReportDialog really
    // found a progress dialog and looked.
    bool cancelButton = true;
    // The value read at the moment the file dialog is asked for, followed by each change the bar
    // signals afterwards, in order.
    QList<int> values;
};
// runCommand resets it before the command and returns a copy after it.
SeenProgress seenProgress;

// Stands in for the file dialog, so it runs in the middle of the command, while the progress
// dialog exists. It records that dialog's look, hooks onto its bar for the values still to come,
// keeps the arguments and answers with reportNextPath.
QString answerReportDialog(QWidget*, const QString& caption, const QString& start, const QString& filter)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (!progress)
            continue;
        seenProgress.label = progress->labelText();
        seenProgress.title = progress->windowTitle();
        seenProgress.minimum = progress->minimumSize();
        // Any push button inside the dialog counts as a cancel button.
        seenProgress.cancelButton = !progress->findChildren<QPushButton*>().isEmpty();
        seenProgress.values.append(progress->value());
        // QProgressDialog has no signal for its value, so the connection goes to the bar inside
        // it. The lambda writes to a file-scope record, which outlives the bar; the connection
        // ends when the bar is destroyed.
        if (auto* bar = progress->findChild<QProgressBar*>())
            QObject::connect(bar, &QProgressBar::valueChanged, [](int value) { seenProgress.values.append(value); });
    }
    reportLastStart = start;
    reportLastCaption = caption;
    reportLastFilter = filter;
    return reportNextPath;
}

// The preferences hang off the one parameter system, not off the opened file, so a change made
// here is seen beyond the sample. The "prefs" child must exist: the result of the cast is
// dereferenced without a check.
zor::config::Prefs& prefs()
{
    return *dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
}

// The eleven on/off leaves that choose the report's sections. The report type is not a yes/no leaf
// and is set apart from them. The order is fixed, which lets a test save the values in one pass
// and put them back by index in another.
QList<zor::param::Leaf*> reportLeaves()
{
    zor::config::Prefs& p = prefs();
    return {&p.cursorsInfo, &p.annotationsInfo, &p.inspectionInfo, &p.probeInfo,  &p.wedgeInfo,  &p.scanInfo,
            &p.encoderInfo, &p.dacInfo,         &p.dgsInfo,        &p.view3DInfo, &p.warningInfo};
}

// The texts of the PDF's pages as pdftotext reads them in raw order, one text per page.
QStringList pdfPages(const QString& pdf)
{
    QProcess process;
    // The lone dash sends the text to standard output, so no file is left beside the report.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    // pdftotext ends each page with a form feed, so two pages come as "a\fb\f" and split into
    // three pieces, the last one empty.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // One trailing piece at most is dropped: a blank last page, "a\f\f", still counts as a page
    // and leaves two texts. When the tool prints nothing the list ends up empty, so checks on the
    // number of pages fail.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page count from the document's own structure, which the tests hold against the number of
// texts pdfPages splits off: two independent readings of the same file must agree.
int pdfInfoPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(30000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    // No such line, as when pdfinfo cannot read the file: -1 never equals the size of a list of
    // pages.
    return -1;
}

// A leaf's display companion as a cell names it: its medium name, a blank, its text.
QString namedText(zor::param::Param* owner, const char* name)
{
    auto* leaf = dynamic_cast<zor::param::Leaf*>(owner->findChild(QLatin1String(name)));
    // A missing leaf gives a text such as "<no zUser>" in place of a crash, so the failed
    // comparison that follows names what was not found.
    if (!leaf)
        return QStringLiteral("<no ") + QLatin1String(name) + QLatin1Char('>');
    // From here on the display companion is read, since the report prints its name and its units,
    // not the raw leaf's.
    leaf = leaf->uiLeaf();
    return leaf->uiNameMedium() + QLatin1Char(' ') + leaf->contentsString();
}

// Runs the sheet's report command in the opened sample with both of its dialogs answered: a timer
// closes the report dialog, and answerReportDialog, once a test has installed it, takes the place
// of the file dialog.
class SampleReportTest : public OpenedSample
{
protected:
    // The first sheet found in the window, null when there is none.
    Sheet* sheet() const { return window->findChildren<Sheet*>().value(0); }

    void TearDown() override
    {
        SheetReport::setFileDialog(nullptr);
        OpenedSample::TearDown();
    }

    // Runs the command, accepting or cancelling the report dialog; the file dialog's stand-in looks at the progress
    // dialog.
    SeenProgress runCommand(bool accept = true)
    {
        seenProgress = SeenProgress();
        // slotCreateReport does not return while the report dialog is open, so the answer is
        // queued first and runs inside that dialog's event loop.
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget());
            // An ASSERT in a lambda leaves the lambda alone: the test is marked failed, but the
            // command goes on.
            ASSERT_NE(dialog, nullptr);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        sheet()->slotCreateReport();
        // Lets events the command left queued run before the record is copied.
        QCoreApplication::processEvents();
        return seenProgress;
    }
};

} // namespace

// Checks how the preferences become the content mask in three states: as the sample starts, with
// the eleven leaves off, and with two of them on.
TEST_F(SampleReportTest, defaultPreferencesAskForEveryExpandedSectionAndNoneWhenAllAreOff)
{
    EXPECT_EQ(SheetReport::contentFlags(), 0x1D77F);
    // Filled in the order of reportLeaves, so that index i of one belongs to index i of the other
    // when the values are put back.
    QList<bool> saved;
    {
        zor::param::Transaction guard;
        for (zor::param::Leaf* leaf : reportLeaves()) {
            saved.append(leaf->value().toBool());
            leaf->setValue(QVariant(false));
        }
        // The report type is changed along with the leaves: with type 0 left in place the mask
        // would not be shown to be empty for the other type.
        prefs().reportType.setValue(zor::config::Prefs::ReportType::TType(zor::enums::Prefs::ReportType::E(1)));
        // The new values are committed and the transaction's block closed before contentFlags
        // reads them.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(SheetReport::contentFlags(), 0);
    {
        zor::param::Transaction guard;
        // Called through the base leaf, as in the loop above, so that a plain QVariant is
        // accepted.
        static_cast<zor::param::Leaf&>(prefs().view3DInfo).setValue(QVariant(true));
        static_cast<zor::param::Leaf&>(prefs().inspectionInfo).setValue(QVariant(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Two preferences raise four bits, 0x5402 together. Each of the four is also part of the
    // default mask 0x1D77F.
    EXPECT_EQ(SheetReport::contentFlags(), 0x400 | 0x1000 | 0x2 | 0x4000);
    // The preferences belong to the shared parameter system, so the saved values go back for
    // whatever runs next.
    zor::param::Transaction guard;
    const QList<zor::param::Leaf*> leaves = reportLeaves();
    for (int i = 0; i < leaves.size(); ++i)
        leaves.at(i)->setValue(QVariant(saved.at(i)));
    prefs().reportType.setValue(zor::config::Prefs::ReportType::TType(zor::enums::Prefs::ReportType::E(0)));
    guard.validateAndCommitOrCancel();
}

// The path rule needs no window, hence a plain TEST without the sample.
TEST(SheetReportPathTest, theExtensionIsAppendedUnlessTheNameEndsInItInAnyCase)
{
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate")), QStringLiteral("/r/plate.pdf"));
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate.PDF")), QStringLiteral("/r/plate.PDF"));
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate.Pdf")), QStringLiteral("/r/plate.Pdf"));
    // Only the end of the name counts: ".pdf" in the middle does not stop the extension from being
    // added.
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate.pdf.txt")), QStringLiteral("/r/plate.pdf.txt.pdf"));
}

// Compares the entries the sheet collects with a separate walk of its layout tree and of the
// session's cursors. Cell order, view identity and the order of the cursor names must agree.
TEST_F(SampleReportTest, eachCellGivesItsViewWithTheCursorsItOwnsInLeafOrder)
{
    // A new cell holds the empty item, which belongs to no file.
    const int cells = sheet()->cellCount();
    // The split adds one cell, whose item has no view name. It makes the case of an entry without
    // a view certain to occur.
    sheet()->slotHorizontalSplitter();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet()->cellCount(), cells + 1);
    QList<ReportViewEntry> entries;
    sheet()->collectReportItems(entries, window->fileId());
    QList<LayoutItem*> items;
    for (LayoutTree<UTChildSheet>::LeafIterator it(&sheet()->tree().root()); !it.atEnd(); it.advance()) {
        LayoutItem* item = it.sheet()->content();
        // A cell may hold its view directly or inside a container; the container is replaced by
        // its child, so items lists the same things the entries describe. A cell with no item adds
        // nothing.
        if (item && item->isContainer())
            item = static_cast<LayoutContainer*>(item)->child();
        if (item)
            items.append(item);
    }
    ASSERT_EQ(entries.size(), items.size());
    // Enough entries that the comparison by index means something, the new empty cell included.
    ASSERT_GE(entries.size(), 4);
    int empty = 0;
    for (const ReportViewEntry& entry : entries)
        if (entry.viewName.isEmpty()) {
            ++empty;
            EXPECT_TRUE(entry.cursorNames.isEmpty());
        }
    // Exactly the cell made by the split.
    EXPECT_EQ(empty, 1);
    zor::param::Transaction guard;
    // The file's session is reached through the system's list of files, by the window's file id.
    // The children are then visited in their stored order, which is the order expected of
    // cursorNames.
    auto& session = static_cast<zor::session::Session&>(
        dynamic_cast<zor::config::File*>((*(*zor::param::System::instance())[zor::param::filesName])[window->fileId()])
            ->session());
    int owned = 0;
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i).viewName, items.at(i)->viewId());
        EXPECT_EQ(entries.at(i).viewType, items.at(i)->subType());
        EXPECT_EQ(entries.at(i).viewNumber, items.at(i)->number());
        QStringList expected;
        for (zor::param::Param* child : session.cursors.children()) {
            auto* cursor = static_cast<zor::session::Cursor*>(child);
            // A cursor without an owner view has a null item and is expected under no entry.
            const zor::param::Param* owner = cursor->ownerView.item();
            if (owner && owner->objectName() == items.at(i)->viewId())
                expected << cursor->objectName();
        }
        EXPECT_EQ(entries.at(i).cursorNames, expected) << i;
        owned += expected.size();
    }
    // Without this the comparisons above could all pass on empty lists.
    EXPECT_GT(owned, 0);
    // For a file id that no view belongs to, the views drop out and the empty item remains, since
    // it belongs to no file.
    QList<ReportViewEntry> other;
    sheet()->collectReportItems(other, QStringLiteral("anotherFile"));
    ASSERT_EQ(other.size(), 1);
    EXPECT_TRUE(other.first().viewName.isEmpty());
}

// Runs the command four times: report dialog cancelled, file dialog cancelled, report written, and
// report refused because its folder does not exist.
TEST_F(SampleReportTest, theCommandProposesTheFileNameShowsItsProgressWritesTheReportAndReportsAFailure)
{
    SheetReport::setFileDialog(&answerReportDialog);
    // The organisation and application names must be those the command's own settings use, or the
    // folder stored here would have no effect on the proposed path.
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    settings.setValue(QStringLiteral("lastdirectory"), sample.dir.path());
    // A cancelled report dialog asks for no file.
    reportLastStart.clear();
    // A usable path, so that nothing but the cancelled report dialog can keep a report from being
    // written.
    reportNextPath = sample.dir.filePath(QStringLiteral("never"));
    runCommand(false);
    EXPECT_TRUE(reportLastStart.isEmpty());
    EXPECT_TRUE(shown.messages.isEmpty());

    reportNextPath.clear();
    SeenProgress seen = runCommand();
    // The remembered folder joined with the sample's own name, its extension exchanged:
    // plate.duzozi gives plate.pdf.
    EXPECT_EQ(reportLastStart, sample.dir.path() + QDir::separator() + QStringLiteral("plate.pdf"));
    EXPECT_EQ(reportLastCaption, QStringLiteral("Save report as..."));
    EXPECT_EQ(reportLastFilter, QStringLiteral("Report files (*.pdf)"));
    EXPECT_EQ(seen.label, QStringLiteral("In Progress... Please wait..."));
    EXPECT_EQ(seen.title, QStringLiteral("Report"));
    EXPECT_EQ(seen.minimum, QSize(400, 500));
    EXPECT_FALSE(seen.cancelButton);
    EXPECT_TRUE(shown.messages.isEmpty());

    const QString folder = sample.dir.filePath(QStringLiteral("reports"));
    QDir().mkpath(folder);
    // Given without an extension, so the command has to add it: the report is looked for at
    // inspection.pdf, and its picture at that name with .png added.
    reportNextPath = folder + QStringLiteral("/inspection");
    seen = runCommand();
    EXPECT_TRUE(shown.messages.isEmpty());
    QFile pdf(folder + QStringLiteral("/inspection.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The five characters that open a PDF file.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_FALSE(QImage(folder + QStringLiteral("/inspection.pdf.png")).isNull());
    // The folder of the file just written replaces the one stored at the start, to be proposed
    // next time.
    EXPECT_EQ(settings.value(QStringLiteral("lastdirectory")).toString(), folder);

    // A report the maker cannot write is said so.
    reportNextPath = sample.dir.filePath(QStringLiteral("missing/inspection"));
    runCommand();
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).text, QStringLiteral("Error creating report file.\n") +
                                             sample.dir.filePath(QStringLiteral("missing/inspection.pdf")) +
                                             QStringLiteral(": No such file or directory"));
    // An error; the missing side picture in the next test is reported with icon 2 instead.
    EXPECT_EQ(shown.messages.at(0).icon, 3);
    shown.messages.clear();
    // The command does not create the folder it was pointed at.
    EXPECT_FALSE(QFile::exists(sample.dir.filePath(QStringLiteral("missing"))));
    // The defaults ask for an expanded report with 3D pictures.
    EXPECT_EQ(seen.values, (QList<int>{1, 20, 40, 60, 80, 90, 100}));
}

// The picture beside the report goes where a link at its name points: into a folder that cannot exist, under a
// regular file (which holds for any user, root included). The report is still written whole, and the user is told
// once which picture is missing and why.
TEST_F(SampleReportTest, aReportWhoseSidePictureCannotBeWrittenIsWrittenWithOneWarningNamingThePicture)
{
    SheetReport::setFileDialog(&answerReportDialog);
    const QString folder = sample.dir.filePath(QStringLiteral("side"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The block closes the file, which flushes it, before the link through it is made.
        QFile blocker(folder + QStringLiteral("/blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("a file, not a folder");
    }
    const QString picture = folder + QStringLiteral("/inspection.pdf.png");
    // QFile::link takes the target first and the link's name second. The target needs not exist.
    // Following it meets "blocker" where a folder should be, which the system reports as "Not a
    // directory".
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/blocker/pictures/inspection.png"), picture));
    reportNextPath = folder + QStringLiteral("/inspection");
    runCommand();
    QFile pdf(folder + QStringLiteral("/inspection.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "the report is written";
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The trouble with the picture must not cut the PDF short: both tools count the same pages.
    EXPECT_EQ(pdfInfoPages(pdf.fileName()), pdfPages(pdf.fileName()).size());
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).icon, 2) << "a warning, not an error";
    // The message names the link, the path the user knows, and not the place it points to.
    EXPECT_EQ(shown.messages.at(0).text, QStringLiteral("The picture of the sheet beside the report was not saved: ") +
                                             picture + QStringLiteral(": Not a directory"));
    shown.messages.clear();
    // Nothing of the writing stays behind, and the link is left as it was.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("blocker"), QStringLiteral("inspection.pdf"),
                           QStringLiteral("inspection.pdf.png")}));
    // Writing the picture must not have replaced the link with a regular file.
    EXPECT_TRUE(QFileInfo(picture).isSymLink());
}

// The information lines pdfinfo gives, by key.
QHash<QString, QString> pdfInformation(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(30000);
    QHash<QString, QString> info;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // The first colon ends the key, so a value with colons of its own, such as the time in
        // CreationDate, stays whole.
        const int colon = line.indexOf(QLatin1Char(':'));
        // Lines without a colon, or with nothing before it, carry no key and are passed over.
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

// Three things about the written file: an existing link is written through, not replaced; the
// document information comes from the configuration; and names close to the file system's length
// limit still work.
TEST_F(SampleReportTest, aReportWritesThroughALinkUnderAnyLegalNameAndNamesItselfInItsInformation)
{
    {
        // The block ends the transaction before the command runs, so the report is made from
        // committed values.
        zor::param::Transaction guard;
        auto* file = dynamic_cast<zor::config::File*>(
            (*(*zor::param::System::instance())[zor::param::filesName])[window->fileId()]);
        ASSERT_NE(file, nullptr);
        auto* operatorName =
            dynamic_cast<zor::param::Leaf*>(file->config().inspection().findChild(QStringLiteral("operatorName")));
        auto* component = dynamic_cast<zor::param::Leaf*>(file->config().part().findChild(QStringLiteral("component")));
        ASSERT_TRUE(operatorName && component);
        // The operator's name is expected back as the PDF's Author, the component as its Subject.
        operatorName->setValue(QStringLiteral("J. Okafor"));
        component->setValue(QStringLiteral("Plate P-25 Weld 3"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    SheetReport::setFileDialog(&answerReportDialog);
    const QString folder = sample.dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/kept.pdf");
    {
        // Old text that is no PDF, so the header found later proves the target was really
        // overwritten.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }
    const QString link = folder + QStringLiteral("/latest.pdf");
    ASSERT_TRUE(QFile::link(target, link));
    // The link's name already ends in .pdf, so the command uses it as it stands.
    reportNextPath = link;
    runCommand();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays";
    // The link still points to the same file, and that file, read below, holds the new report.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-") << "the file the link points to holds the report";
    written.close();

    // The information a reader's file list shows.
    const QHash<QString, QString> info = pdfInformation(target);
    // The title carries the inspected file's name, not the name the report was saved under.
    EXPECT_EQ(info.value(QStringLiteral("Title")),
              zor::products::uiName() + QStringLiteral(" Inspection Report - plate.duzozi"));
    EXPECT_EQ(info.value(QStringLiteral("Creator")),
              QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
    EXPECT_EQ(info.value(QStringLiteral("Author")), QStringLiteral("J. Okafor"));
    EXPECT_EQ(info.value(QStringLiteral("Subject")), QStringLiteral("Plate P-25 Weld 3"));
    // What the printer wrote stays beside: a viewer's "Created" and "Producer".
    EXPECT_TRUE(info.value(QStringLiteral("Producer")).startsWith(QStringLiteral("Qt ")))
        << qPrintable(info.value(QStringLiteral("Producer")));
    // Only the year is compared, since the rest depends on the moment and on how pdfinfo prints
    // dates.
    EXPECT_TRUE(info.value(QStringLiteral("CreationDate")).contains(QString::number(QDate::currentDate().year())))
        << qPrintable(info.value(QStringLiteral("CreationDate")));
    // Setting the information must leave the document readable: the page counts still agree.
    EXPECT_EQ(pdfInfoPages(target), pdfPages(target).size());

    // Names up to the file system's limit: the report's own name of 255 bytes, and one whose picture still fits.
    for (const int length : {245, 251, 255}) {
        SCOPED_TRACE(length);
        shown.messages.clear();
        // Four of the characters are the extension, so the whole name has the stated length: 241,
        // 247 or 251 times the letter r and then ".pdf".
        const QString name = QString(length - 4, QLatin1Char('r')) + QStringLiteral(".pdf");
        reportNextPath = folder + QLatin1Char('/') + name;
        runCommand();
        QFile pdf(reportNextPath);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");
        // The picture's name is four longer than the report's. For 245 it has 249 bytes, for 251
        // exactly 255, which still fits; for 255 it would have 259 and cannot be created.
        const bool pictureFits = length + 4 <= 255;
        EXPECT_EQ(QFileInfo::exists(reportNextPath + QStringLiteral(".png")), pictureFits);
        // A picture that has no room beside the report is said to be missing, once.
        if (pictureFits) {
            EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
        } else {
            ASSERT_EQ(shown.messages.size(), 1);
            EXPECT_EQ(shown.messages.at(0).icon, 2);
            // The message holds the picture's full path and then a colon before the reason.
            EXPECT_TRUE(shown.messages.at(0).text.contains(reportNextPath + QStringLiteral(".png: ")))
                << qPrintable(shown.messages.at(0).text);
            shown.messages.clear();
        }
    }
    // Nothing of the writing stays behind.
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_TRUE(entry == QLatin1String("kept.pdf") || entry == QLatin1String("latest.pdf") ||
                    entry == QLatin1String("latest.pdf.png") || entry.startsWith(QLatin1Char('r')))
            << qPrintable(entry);
}

namespace {

// Adds access to the opened file's session and one call that writes a report with no message
// shown, so that a test can compare the printed pages with the values they come from.
class SampleReportPagesTest : public SampleReportTest
{
protected:
    // Looks the file up by the window's id on each call. The sample must be open, since the cast's
    // result is dereferenced unchecked.
    zor::config::File& file() const
    {
        return *dynamic_cast<zor::config::File*>(
            (*(*zor::param::System::instance())[zor::param::filesName])[window->fileId()]);
    }
    zor::session::Session& session() const { return static_cast<zor::session::Session&>(file().session()); }

    // Writes the sample's report with the default preferences; its path.
    QString writeReport()
    {
        SheetReport::setFileDialog(&answerReportDialog);
        // No extension here: the command adds it, and the path returned below adds it likewise.
        reportNextPath = sample.dir.filePath(QStringLiteral("whole"));
        runCommand();
        EXPECT_TRUE(shown.messages.isEmpty());
        return reportNextPath + QStringLiteral(".pdf");
    }

    // The rows the measurement table gives the sheet's cursors, in session order: caption, "/", short name.
    QStringList cursorLabels()
    {
        // Collected the way the command does it, so the labels follow the sheet's cells and,
        // within a cell, the order of the session's cursors.
        QList<ReportViewEntry> entries;
        sheet()->collectReportItems(entries, window->fileId());
        // Made just to ask for captions; it writes no report here.
        HReportMaker maker(window->fileId(), QString());
        // Held while the cursors are read. The caller must not rely on one of its own: this method
        // opens it.
        zor::param::Transaction guard;
        QStringList labels;
        for (const ReportViewEntry& entry : entries) {
            const QString caption = maker.viewCaption(entry);
            // A view without a caption gets no rows, whatever cursors it owns.
            if (caption.isEmpty())
                continue;
            for (const QString& name : entry.cursorNames) {
                auto* cursor = static_cast<zor::session::Cursor*>(session().cursors[name]);
                // A cursor with no points is given no row in the table.
                if (cursor->pointQty.value().toUInt() > 0)
                    labels << caption + QLatin1Char('/') + cursor->shortName.value().toString();
            }
        }
        return labels;
    }
};

// Where each text starts on the page, in order; -1 for the first one missing and those after it.
QList<int> placesInOrder(const QString& page, const QStringList& texts)
{
    QList<int> places;
    // The search for a text begins where the previous one ended, so the same text twice must be
    // found twice. In "ab ab", looking for "b" and then "a" gives 1 and 3.
    int from = 0;
    for (const QString& text : texts) {
        const int at = from < 0 ? -1 : page.indexOf(text, from);
        places.append(at);
        // Once a text is missing, from stays at -1 and the rest are not searched. The first -1 in
        // the result therefore has the index of the missing text, which the callers print.
        from = at < 0 ? -1 : at + int(text.size());
    }
    return places;
}

} // namespace

// Reads what the session and configuration hold after the report is written, builds the strings
// the pages should show from it, and looks for them in the order of the layout.
TEST_F(SampleReportPagesTest, theFirstPageHoldsItsBlocksInOrderWithTheValuesOfTheSessionAndConfiguration)
{
    // Written before a transaction is opened here, as the command has to read the parameters
    // itself.
    const QString pdf = writeReport();
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    QString recorded;
    QStringList barTexts;
    QString g1Row;
    // Starts true, so that a session without G2 fails the check below and is not taken for a gate
    // without an echo.
    bool g2Found = true;
    {
        zor::param::Transaction guard;
        recorded = file().dateOfRecording().get().value().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        ASSERT_TRUE(file().config().userState().value().toInt() == 1 ||
                    file().config().userState().value().toInt() == 2);
        // The measurement bar's items in order; joined with blanks further down, because raw
        // reading puts the cells of one row on one line.
        for (zor::param::Param* child : file().config().inspection().measurementBarItem.children())
            barTexts << static_cast<zor::config::Inspection::MeasurementBarItem*>(child)->value.contentsString();
        for (zor::param::Param* child : session().cursors.children()) {
            auto* cursor = static_cast<zor::session::Cursor*>(child);
            if (cursor->shortName.value().toString() == QLatin1String("G2"))
                g2Found = cursor->peakFound.value().toBool();
            if (cursor->shortName.value().toString() != QLatin1String("G1"))
                continue;
            // The expected row is built from an echo; without one the report prints N/A in the
            // cells.
            ASSERT_TRUE(cursor->peakFound.value().toBool());
            zor::session::Peak* peak = &cursor->peak;
            auto* amplitude = dynamic_cast<zor::param::Leaf*>(peak->findChild(QStringLiteral("amplitude")))->uiLeaf();
            // Row as raw reading gives it: the short name after its slash, the sound path, then
            // the two user positions as name and value, and the amplitude last under the name
            // "Peak". The view's caption before the slash is left out.
            g1Row = QStringLiteral("/G1 ") + namedText(peak, "metalPath") + QLatin1Char(' ') +
                    namedText(&peak->userPos, "zUser") + QLatin1Char(' ') + namedText(&peak->userPos, "xUser") +
                    QStringLiteral(" Peak ") + amplitude->contentsString();
        }
    }
    ASSERT_EQ(barTexts.size(), 6);
    // An empty text is contained in any page, so a G1 that was never found would make the check of
    // its row pass.
    ASSERT_FALSE(g1Row.isEmpty());
    const QString first = pages.at(0);
    const QList<int> places = placesInOrder(
        first, {QStringLiteral("Arvix+ Inspection Report"), QStringLiteral("Software: "),
                QStringLiteral("Component Config File Name File Vers. Data File Vers. Operator Procedure Ref "
                               "Inspection Date"),
                QStringLiteral("plate.duzozi 8 1 ") + recorded, barTexts.join(QLatin1Char(' ')),
                QStringLiteral("Legend :"), QStringLiteral("*[Smoothing, Sub-Sampling]"),
                QStringLiteral("Inspection Info"), QStringLiteral("Probe 1 [Freq, Model]"),
                QStringLiteral("Wedge 1 [Velo, Model]"), QStringLiteral("Encoder Info\nEncoding Setup Scan Axis Only"),
                QStringLiteral("Part Info\nMaterial Steel"), QStringLiteral("Velocity [LW/SW]"),
                QStringLiteral("Part Geometry Plate"), QStringLiteral("Weld None"), QStringLiteral("Page 1")});
    // places.indexOf(-1) gives the position in the list of the first text not found.
    EXPECT_FALSE(places.contains(-1)) << places.indexOf(-1) << " missing in " << qPrintable(first);

    // The cursor table does not fit under the summaries: it starts the second page, and the scan summary starts
    // under that page's header beside it.
    const QString second = pages.at(1);
    // The table's heading comes first and the page's footer last, so that the rows are shown to
    // lie between them on one page.
    QStringList rows{QStringLiteral("Scan / Cursor Value1 Value2 Value3 Value4")};
    const QStringList labels = cursorLabels();
    ASSERT_GE(labels.size(), 8);
    // The line break ties the label to the start of a row, and the blank after it keeps "G1" from
    // matching "G10".
    for (const QString& label : labels)
        rows << QLatin1Char('\n') + label + QLatin1Char(' ');
    rows << QStringLiteral("Scan S1 - Sectorial PE Value") << QStringLiteral("Page 2");
    const QList<int> tableRows = placesInOrder(second, rows);
    EXPECT_FALSE(tableRows.contains(-1)) << tableRows.indexOf(-1) << " missing in " << qPrintable(second);
    EXPECT_TRUE(second.contains(g1Row)) << qPrintable(g1Row) << " in " << qPrintable(second);
    // Made before any action, the report prints G1's echo on the beam the A-scan shows: 8.20 mm of path at 55 degrees.
    for (const char* reading : {" 8.20 mm", " 4.70 mm", " -31.01 mm"})
        EXPECT_TRUE(g1Row.contains(QLatin1String(reading))) << reading << " in " << qPrintable(g1Row);
    // G2 finds no echo: its four cells say so.
    EXPECT_FALSE(g2Found);
    // The line break after the fourth N/A shows that no further cell follows.
    EXPECT_TRUE(second.contains(QStringLiteral("A-Scan/G2 N/A N/A N/A N/A\n"))) << qPrintable(second);
}

// Recomputes where the page layout should put the sheet's picture, draws the page at the printer's
// own resolution, and compares that area pixel by pixel with the picture saved beside the report.
TEST_F(SampleReportPagesTest, theSheetPictureOnTheFirstPageShowsTheGrabbedViews)
{
    const QString pdf = writeReport();
    // The side picture is the sheet as it was grabbed for this very report, so the views need not
    // be grabbed again.
    const QImage grab(pdf + QStringLiteral(".png"));
    ASSERT_FALSE(grab.isNull());
    // The report's page: its printable width, the font's rows, the header, the file table and the measurement bar.
    QPrinter printer(QPrinter::ScreenResolution);
    // The printer here is set up like the report's to learn its measures; nothing is printed with
    // it.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(false);
    const int width = printer.width();
    const int row = QFontMetrics(QFont(QStringLiteral("Arial"), 7), &printer).height() + 5;
    // With a row of 16 units this makes 76 + 32 + 5 + 32 + 5 = 150, where the picture begins.
    const int top = 76 + 2 * row + 5 + 2 * row + 5;
    // First fitted to the page's width, keeping its proportions.
    int drawnHeight = int(double(width) * grab.height() / grab.width());
    int drawnWidth = width;
    // Too tall a picture is fitted to 475 units of height instead. A square grab on a page 600
    // wide would be 600 high, so it becomes 475 by 475 and is centred between the margins.
    if (drawnHeight > 475) {
        drawnHeight = 475;
        drawnWidth = int(475.0 * grab.width() / grab.height());
    }
    // The page's units are drawn into the printable area from 10 pixels in, reduced to fit it.
    const QPoint origin = printer.pageRect(QPrinter::DevicePixel).toRect().topLeft() + QPoint(10, 10);
    const int height = printer.height();
    const auto toDevice = [&](double x, double y) {
        // Unit 0 falls on the origin and the full width on origin plus width minus 10: the ten
        // pixels of the shift are taken off the scale, so the far edge stays inside the printable
        // area.
        return QPointF(origin.x() + x * (width - 10) / width, origin.y() + y * (height - 10) / height);
    };
    // Drawn at the printer's resolution, one pixel of the image is one device pixel, and the
    // rectangle computed above can be used as it is.
    const QImage page = zor::report::test::pdfPage(pdf, 1, printer.resolution());
    ASSERT_FALSE(page.isNull());
    const int left = (width - drawnWidth) / 2;
    // toAlignedRect rounds outward to whole pixels; the last column and row are then dropped.
    const QRect onPage = QRectF(toDevice(left, top), toDevice(left + drawnWidth, top + drawnHeight))
                             .toAlignedRect()
                             .adjusted(0, 0, -1, -1);
    const QImage expected = grab.scaled(onPage.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    // Text and one-pixel lines differ once scaled; a picture misplaced by a few rows matches far less.
    int close = 0;
    int coloured = 0;
    int total = 0;
    // A border of two pixels is left out, where the scaled edge blends with the paper, and every
    // second pixel each way is enough.
    for (int y = 2; y < onPage.height() - 2; y += 2)
        for (int x = 2; x < onPage.width() - 2; x += 2) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = page.pixel(onPage.x() + x, onPage.y() + y);
            ++total;
            if (std::abs(qRed(want) - qRed(got)) < 60 && std::abs(qGreen(want) - qGreen(got)) < 60 &&
                std::abs(qBlue(want) - qBlue(got)) < 60)
                ++close;
            // Counted on the page's own pixels, not the expected ones, so that the page itself
            // must carry colour.
            if (std::abs(qRed(got) - qGreen(got)) > 60 || std::abs(qGreen(got) - qBlue(got)) > 60)
                ++coloured;
        }
    // Of 10000 compared pixels more than 8800 must be close, that is within 60 in each channel.
    EXPECT_GT(close, total * 88 / 100) << close << " of " << total;
    // The views' colours, not a grey or white rectangle.
    EXPECT_GT(coloured, total / 50);
    // Above the picture lies the white under the measurement bar, below it the white above the legend.
    const QRgb above = page.pixel(onPage.center().x(), onPage.top() - 3);
    // The three channels together above 720, on average above 240 each.
    EXPECT_GT(qRed(above) + qGreen(above) + qBlue(above), 3 * 240);
}

// The third page must show two coloured pictures next to each other. Their content is not
// compared, only that colour stands in both halves.
TEST_F(SampleReportPagesTest, theExpandedPartOpensWithThePlanAndTheInspection3dPicturesSideBySide)
{
    const QString pdf = writeReport();
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // The expanded part begins here: the first page holds the summaries and the second the cursor
    // table.
    const QImage page = zor::report::test::pdfPage(pdf, 3, printer.resolution());
    ASSERT_FALSE(page.isNull());
    // Coloured pixels (the scenes' solids, beams and markers) in each half of the page's top, where the pictures
    // stand above the set-up sections' black and grey.
    const auto coloured = [&](int left, int right) {
        int count = 0;
        // From a twelfth of the height, below the header, down to 45 percent. On a page 1100
        // pixels high that is from row 91 to row 494.
        for (int y = page.height() / 12; y < page.height() * 45 / 100; y += 2)
            for (int x = left; x < right; x += 2) {
                const QRgb c = page.pixel(x, y);
                // The third comparison catches colours that step evenly: 200, 150, 100 differs by
                // 50 and 50 between neighbours, but by 100 from red to blue.
                if (std::abs(qRed(c) - qGreen(c)) > 60 || std::abs(qGreen(c) - qBlue(c)) > 60 ||
                    std::abs(qRed(c) - qBlue(c)) > 60)
                    ++count;
            }
        return count;
    };
    // Counting the halves separately keeps one large picture on the left from standing in for
    // both.
    const int plan = coloured(0, page.width() / 2);
    const int inspection = coloured(page.width() / 2, page.width());
    EXPECT_GT(plan, 50) << "the measurements box's plan view";
    EXPECT_GT(inspection, 50) << "the inspection view";
}

// Follows the texts from the third page on: the set-up sections, then the cursor list's tables,
// with the footers counted over the whole report.
TEST_F(SampleReportPagesTest, theLaterPagesHoldTheSetUpSectionsAndTheCursorListAndTheFootersCountThePages)
{
    const QString pdf = writeReport();
    const QStringList pages = pdfPages(pdf);
    const int count = pdfInfoPages(pdf);
    ASSERT_EQ(pages.size(), count);
    ASSERT_GE(count, 3);
    for (int i = 0; i < count; ++i) {
        const QString footer = QStringLiteral("Page %1").arg(i + 1);
        // The line break after the number keeps "Page 1" from being found in "Page 10". The last
        // page carries the end mark in its place.
        EXPECT_TRUE(pages.at(i).contains(footer + (i == count - 1 ? QStringLiteral(" (End)") : QStringLiteral("\n"))))
            << qPrintable(pages.at(i));
        EXPECT_EQ(pages.at(i).contains(QStringLiteral("(End)")), i == count - 1) << i;
    }
    // The later pages are joined, because a section may begin on whichever of them has room.
    QString later;
    for (int i = 2; i < count; ++i)
        later += pages.at(i);
    // The expanded part starts a page of its own after the cursor table's page, under the 3D pictures.
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("\nInspection\nProbe Qty 1"))) << qPrintable(pages.at(2));
    const QList<int> sections =
        placesInOrder(later, {QStringLiteral("\nInspection\nProbe Qty 1"), QStringLiteral("\nPart\nMaterial Steel"),
                              QStringLiteral("\nProbe P0"), QStringLiteral("\nWedge P0"), QStringLiteral("\nScan S1"),
                              QStringLiteral("\nGeometry\n"), QStringLiteral("\nEncoder parameters\n")});
    EXPECT_FALSE(sections.contains(-1)) << sections.indexOf(-1) << " missing in " << qPrintable(later);
    EXPECT_FALSE(later.contains(QStringLiteral("DGS Parameters")));
    const QList<int> tables = placesInOrder(later, {QStringLiteral("1: S1 S-Scan BPL Depth SD Angle Beam Peak Delta\n"),
                                                    QStringLiteral("2: S1 A-Scan BPL Depth SD Amplitude\n"),
                                                    QStringLiteral("3: S1 C-Scan SD Scan Axis Amplitude\n")});
    // This must hold for the part cut off below to start at the first table.
    EXPECT_FALSE(tables.contains(-1)) << tables.indexOf(-1) << " missing in " << qPrintable(later);
    // The gates' rows: the gate and its peak, no reference columns without DGS, DAC or TCG.
    EXPECT_TRUE(later.contains(QStringLiteral("\nGate 1 (G1) ")));
    EXPECT_TRUE(later.contains(QStringLiteral("\nGate 1 (Peak) ")));
    // (The encoder section above lists the index axis, whatever the set-up.)
    const QString cursorList = later.mid(later.indexOf(QStringLiteral("1: S1 S-Scan BPL")));
    for (const char* absent : {"Ref Ampl", "Ref dB", "ERS", "Scan Frame", "Index Axis"})
        EXPECT_FALSE(cursorList.contains(QLatin1String(absent))) << absent;
    // G1 feeds the C-scan: an extractor never leads a delta pair, so the A-scan gives no delta row.
    EXPECT_FALSE(later.contains(QStringLiteral("Delta (G1-G2)")));
    // No annotations on the sheet, and the warning table only for a broken rule.
    EXPECT_FALSE(later.contains(QStringLiteral("\nName\n")));
    QString broken;
    {
        zor::param::Transaction guard;
        // The text the maker itself makes of the broken rules. The check below works both ways: a
        // table if there is such text, and none if it is empty.
        broken = HReportMaker::brokenRulesText(&file().rules(), true, QString(), QString());
    }
    EXPECT_EQ(later.contains(QStringLiteral("Warning Messages")), !broken.isEmpty());
}

namespace {

// The object names of the session's parameters that a user must never read: the names written in camel case
// (zWorld, scanEncoderUser, ...), of four letters or more.
QSet<QString> sessionObjectNames(zor::param::Param* branch)
{
    QSet<QString> names;
    // Lower case first and a capital further on: zWorld matches, while peak and G1 do not, since
    // those could well stand in a report as ordinary words or short names.
    static const QRegularExpression camel(QStringLiteral("^[a-z]+[A-Z][A-Za-z0-9]*$"));
    // A std::function, because the lambda calls itself and needs a name it can capture.
    const std::function<void(zor::param::Param*)> walk = [&](zor::param::Param* p) {
        const QString name = p->objectName();
        if (name.size() >= 4 && camel.match(name).hasMatch())
            names.insert(name);
        for (zor::param::Param* child : p->children())
            walk(child);
    };
    // The walk takes in the branch's own name as well as those below it.
    walk(branch);
    return names;
}

// The row of the report dialog's settings tree that shows that text, depth first.
QModelIndex rowNamed(QAbstractItemModel* model, const QString& text, const QModelIndex& parent = QModelIndex())
{
    // An invalid parent stands for the top of the tree. A row is tested before its children, and
    // the first match ends the search.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        const QModelIndex below = rowNamed(model, text, index);
        if (below.isValid())
            return below;
    }
    // Not found: callers test isValid.
    return QModelIndex();
}

} // namespace

TEST_F(SampleReportPagesTest, noRowOfTheReportNamesASessionParameterByItsObjectName)
{
    const QString pdf = writeReport();
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    QSet<QString> names;
    {
        // The names are gathered after the report was written, in a transaction of their own.
        zor::param::Transaction guard;
        names = sessionObjectNames(&session());
    }
    // Two names known to be in the session, at different depths of the walk; an empty or shallow
    // set would let any report pass.
    ASSERT_TRUE(names.contains(QStringLiteral("zWorld")));
    ASSERT_TRUE(names.contains(QStringLiteral("scanEncoderUser")));
    // Splits a row into runs of letters and digits, so a name is found beside punctuation, and
    // only as a whole word in its exact case.
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
    for (int page = 0; page < pages.size(); ++page)
        for (const QString& row : pages.at(page).split(QLatin1Char('\n')))
            for (QRegularExpressionMatchIterator it = word.globalMatch(row); it.hasNext();) {
                const QString found = it.next().captured();
                EXPECT_FALSE(names.contains(found)) << "page " << page + 1 << ": " << qPrintable(row);
            }
}

// The Report Settings' change-logo row asks for a picture that the dialog then shows and the report prints in its
// header; the clear-logo row takes it away again.
TEST_F(SampleReportTest, theLogoRowsOfTheReportSettingsChooseTheLogoThatTheReportHeaderShowsAndClearIt)
{
    using LogoFile = zor::config::Prefs::ReportLogoFile;
    // A logo folder of this test's own.
    struct DataHome
    {
        // Kept as a member, so the destructor puts the variable back at the end of the test, also
        // when an ASSERT returns early. An empty value counts as unset for XDG_DATA_HOME.
        QByteArray old = qgetenv("XDG_DATA_HOME");
        ~DataHome() { qputenv("XDG_DATA_HOME", old); }
    } dataHome;
    qputenv("XDG_DATA_HOME", sample.dir.filePath(QStringLiteral("data")).toUtf8());
    // Makes sure the new folder is in force before a logo is stored or deleted in it.
    ASSERT_TRUE(LogoFile::folder().startsWith(sample.dir.path()));
    // A colour the rest of the report is not expected to hold, so that it can be counted on the
    // page.
    const QColor badge(200, 30, 160);
    const QString picture = sample.dir.filePath(QStringLiteral("badge.png"));
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(badge);
        ASSERT_TRUE(image.save(picture));
    }
    SheetReport::setFileDialog(&answerReportDialog);
    reportNextPath = sample.dir.filePath(QStringLiteral("withlogo"));

    // The stages the timer goes through. The first run of the command goes choose, chosen and then
    // clear, where the dialog is accepted; the second takes clear, cleared and done. A stage that
    // waits for an effect stays put until a later tick sees it.
    enum class Step { choose, chosen, clear, cleared, done };
    Step step = Step::choose;
    QString rows;
    bool labelShowedTheLogo = false;
    bool labelSaidNone = false;
    // A repeating timer in place of runCommand's single shot, since the dialogs open in turn and
    // each must be answered from inside its own event loop.
    QTimer answers;
    answers.setInterval(20);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        QWidget* front = QApplication::activeModalWidget();
        // The picture dialog opened by the change-logo row lies on top of the report dialog, so it
        // is looked for first.
        if (auto* files = qobject_cast<QFileDialog*>(front)) {
            files->selectFile(picture);
            // The name is also written into the edit field, from which the dialog takes its choice
            // when accepted.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(picture);
            // Queued, so that this handler has returned before the file dialog closes.
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            return;
        }
        auto* dialog = qobject_cast<ReportDialog*>(front);
        // No dialog to answer at this tick, as before the first opens or while the report is being
        // made.
        if (!dialog)
            return;
        auto* tree = dialog->findChild<ParamTreeView*>(QStringLiteral("reportoptions"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("logoLabel"));
        const auto activate = [tree](const QModelIndex& index) {
            // Run later: the command's file dialog must not start inside this timer's call.
            QMetaObject::invokeMethod(
                tree, [tree, index] { Q_EMIT tree->activated(index); }, Qt::QueuedConnection);
        };
        switch (step) {
        case Step::choose: {
            const QModelIndex change = rowNamed(tree->model(), QStringLiteral("Change logo..."));
            const QModelIndex clear = rowNamed(tree->model(), QStringLiteral("Clear logo"));
            // A bool goes in as 1 or 0, so both rows found reads "1|1", and a failure shows which
            // one is missing.
            rows = QStringLiteral("%1|%2").arg(change.isValid()).arg(clear.isValid());
            // Closing the dialog lets the command return; otherwise the test would wait in it and
            // never reach the check of rows.
            if (!change.isValid() || !clear.isValid()) {
                step = Step::done;
                dialog->reject();
                return;
            }
            // Moved on before the row is activated, so the next tick waits for the logo and does
            // not ask for it again.
            step = Step::chosen;
            activate(change);
            return;
        }
        case Step::chosen:
            // The label has no picture yet; look again at the next tick.
            if (!label->pixmap() || label->pixmap()->isNull())
                return;
            labelShowedTheLogo = true;
            // Set before the dialog is accepted: this is where the second run of the command
            // starts. Accepting makes the first run write its report with the logo.
            step = Step::clear;
            dialog->accept();
            return;
        case Step::clear:
            step = Step::cleared;
            activate(rowNamed(tree->model(), QStringLiteral("Clear logo")));
            return;
        case Step::cleared:
            // Still waiting for the row's action to empty the label.
            if (label->text() != QLatin1String("None"))
                return;
            labelSaidNone = true;
            step = Step::done;
            // Rejected, so the second run writes no report.
            dialog->reject();
            return;
        case Step::done:
            return;
        }
    });
    answers.start();
    // Returns once the timer has closed the dialog and the report is done.
    sheet()->slotCreateReport();
    QCoreApplication::processEvents();
    ASSERT_EQ(rows, QStringLiteral("1|1")) << "the change-logo and clear-logo rows";
    EXPECT_TRUE(labelShowedTheLogo) << "the dialog shows the chosen logo";
    {
        zor::param::Transaction guard;
        // The preference keeps the file's bare name; the picture itself lies in the logo folder,
        // where it was copied.
        EXPECT_EQ(prefs().logo.get().value(), QStringLiteral("badge.png"));
    }
    EXPECT_TRUE(QFileInfo::exists(LogoFile::folder() + QStringLiteral("badge.png")));

    // The report's header: the logo fills the square at the right of the first page's top.
    const QString pdf = reportNextPath + QStringLiteral(".pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const QImage page = zor::report::test::pdfPage(pdf, 1, printer.resolution());
    ASSERT_FALSE(page.isNull());
    // The same origin as the sheet picture's test uses: the corner of the printable area and ten
    // pixels further in.
    const QPoint origin = printer.pageRect(QPrinter::DevicePixel).toRect().topLeft() + QPoint(10, 10);
    const auto badgePixels = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Adds one for a pixel within 30 of the badge in each channel, which allows for
                // the scaling and drawing.
                n += std::abs(c.red() - badge.red()) < 30 && std::abs(c.green() - badge.green()) < 30 &&
                     std::abs(c.blue() - badge.blue()) < 30;
            }
        return n;
    };
    const int width = printer.width();
    // The rectangle is cut to the page, as pixels outside it cannot be read. A square of 64 by 64
    // has 4096 pixels, so 1500 leaves ample room for blended edges.
    EXPECT_GT(badgePixels(QRect(origin.x() + width - 74, origin.y() - 5, 84, 80) & page.rect()), 1500)
        << "the top right square holds the 40 x 40 picture scaled to 64 x 64";
    // The strip from 80 pixels below the origin to the foot of the page, over its full width.
    EXPECT_EQ(badgePixels(QRect(0, origin.y() + 80, page.width(), page.height() - origin.y() - 80)), 0)
        << "and nowhere else";

    // The clear-logo row, in the dialog opened again.
    step = Step::clear;
    // The timer is still running, and answers this dialog from the stage just set.
    sheet()->slotCreateReport();
    QCoreApplication::processEvents();
    EXPECT_TRUE(labelSaidNone) << "the dialog shows no logo";
    {
        zor::param::Transaction guard;
        EXPECT_EQ(prefs().logo.get().value(), QString());
    }
    // Clearing removes the copy in the folder as well as the preference.
    EXPECT_FALSE(QFileInfo::exists(LogoFile::folder() + QStringLiteral("badge.png")));
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
}

// The A-scan's extractor E2 stands at half height over a weak part of the trace: the report prints the amplitude of
// the signal under it, as its label on the view and the measurement cell read it, not the height it is drawn at.
TEST_F(SampleReportPagesTest, anExtractorsAmplitudeReadsInTheReportAsOnTheViewAndInTheMeasurementCell)
{
    // The views have to be drawn first, since the extractor takes its reading from the trace.
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    // The return type is spelled out because the lambda returns both a cursor and nullptr. The
    // caller must hold a transaction.
    const auto e2 = [&]() -> zor::session::Cursor* {
        for (zor::param::Param* child : session().cursors.children()) {
            auto* cursor = static_cast<zor::session::Cursor*>(child);
            if (cursor->shortName.value().toString() == QLatin1String("E2"))
                return cursor;
        }
        return nullptr;
    };
    // The reading arrives while events run, so it is waited for. The transaction lasts for one
    // look at a time and is not held between the tries.
    ASSERT_TRUE(zor::shelltest::spin(
        [&] {
            zor::param::Transaction guard;
            return e2() && e2()->peakFound.value().toBool();
        },
        10000));
    QString signal;
    QString level;
    QString cell;
    {
        zor::param::Transaction guard;
        for (zor::param::Param* child : session().cursors.children()) {
            auto* cursor = static_cast<zor::session::Cursor*>(child);
            if (cursor->shortName.value().toString() != QLatin1String("E2"))
                continue;
            // Two amplitudes of the same cursor: the one under its peak, which is the signal, and
            // the one of its first point, which is the height it is drawn at.
            signal = dynamic_cast<zor::param::Leaf*>(cursor->peak.findChild(QStringLiteral("amplitude")))
                         ->uiLeaf()
                         ->contentsString();
            level = dynamic_cast<zor::param::Leaf*>(cursor->point[0u]->findChild(QStringLiteral("amplitude")))
                        ->uiLeaf()
                        ->contentsString();
        }
        auto* leaf = dynamic_cast<zor::param::Leaf*>(file().measurementsPool().findChild(QStringLiteral("E2peakAmp")));
        ASSERT_TRUE(leaf);
        cell = leaf->contentsString();
    }
    ASSERT_FALSE(signal.isEmpty());
    EXPECT_EQ(cell, signal);
    // If the two were equal, the test could not tell which of them the report prints.
    EXPECT_NE(level, signal) << "the sample's E2 stands above its signal";
    const QStringList pages = pdfPages(writeReport());
    const QString all = pages.join(QLatin1Char('\n'));
    const int row = all.indexOf(QStringLiteral("A-Scan/E2 "));
    ASSERT_GE(row, 0) << qPrintable(all);
    // The one row, from its label up to the next line break.
    const QString line = all.mid(row, all.indexOf(QLatin1Char('\n'), row) - row);
    // The amplitude is the row's last cell. The blank before it keeps a reading such as 5.0% from
    // matching the end of 15.0%.
    EXPECT_TRUE(line.endsWith(QLatin1Char(' ') + signal)) << qPrintable(line) << " ends with " << qPrintable(signal);
}

// Every table of the report, on every page: each cursor of the A-scan and the sectorial view prints the amplitude
// that the recorded frame holds at its point (a gate its echo's), as the view and the measurement cell read it;
// the crosshair, never moved and never read, prints its reading as missing.
TEST_F(SampleReportPagesTest, everyTablePrintsEachCursorsAmplitudeAsTheRecordedFrameHoldsItAtThePoint)
{
    // Waits for the views and then for the readings before the report is written, so that it does
    // not catch a cursor not yet read.
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    // Every cursor that reads a signal has read it.
    ASSERT_TRUE(zor::shelltest::spin(
        [&] {
            zor::param::Transaction guard;
            for (zor::param::Param* child : session().cursors.children()) {
                auto* cursor = static_cast<zor::session::Cursor*>(child);
                const QString name = cursor->shortName.value().toString();
                // The three cursors that read a signal here. One without a reading sends the wait
                // round again; cursors of other names are not waited for.
                if ((name == QLatin1String("E1") || name == QLatin1String("E2") || name == QLatin1String("G1")) &&
                    !cursor->peakFound.value().toBool())
                    return false;
            }
            return true;
        },
        10000));
    const QString text = pdfPages(writeReport()).join(QLatin1Char('\n'));
    // Compares the printed amplitudes with the file's data and returns the rows it checked, which
    // are looked through below so that no table is passed over unnoticed.
    const zor::shelltest::ReportAmplitudes seen = zor::shelltest::checkReportAmplitudes(window->fileId(), text);
    const QString checked = seen.checked.join(QLatin1Char('\n'));
    // The first page's measurement table and the cursor list both give E2's and G1's.
    for (const char* row :
         {"A-Scan/E2 ", "\nCartesian Extractor 2 (E2) ", "A-Scan/G1 ", "\nGate 1 (G1) ", "\nGate 1 (Peak) "})
        EXPECT_TRUE((QLatin1Char('\n') + checked).contains(QLatin1String(row))) << row << " in " << qPrintable(checked);
    // A lower bound on the rows compared, for a text in which none is recognised would otherwise
    // show no difference.
    EXPECT_GE(seen.rows, 6) << qPrintable(checked);
    // The A-scan's crosshair was placed with the sheet and never moved.
    EXPECT_TRUE(checked.contains(QRegularExpression(QStringLiteral("A-Scan/CH[0-9]+ .* N/A")))) << qPrintable(checked);
    // A reading that is missing must not be printed as a zero.
    EXPECT_FALSE(text.contains(QStringLiteral("Amplitude 0.0%"))) << qPrintable(text);
}
