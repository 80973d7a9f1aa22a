// A long name the user gives a cursor or an annotation in Cursor Properties is the cursor's: it reads the same in
// Cursor Properties and in the report's cursor list after the data file is saved and opened again, after a session
// is saved and loaded into a fresh start and on a duplicated sheet, and a renumbering leaves it alone; a name the
// user left follows the cursor's number. A hand-edited number no cursor can count on from is refused.
#include "zentrelW6/ZentrelMainWindow.h"

#include "zentrelW6/actions/Actions.h"
#include "commonUI/ParamTreeView.h"
#include "config/file/File.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "param/model/Model.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace cursorlongname {

using namespace zor;
using shelltest::spin;

// One cursor or annotation of the open file as the user knows it.
struct Named
{
    QString id;        // the session cursor's object name, which Cursor Properties is opened on
    QString shortName; // as the views, the table and the report name it
    QString longName;  // as Cursor Properties reads it
    int type = 0;
    bool annotation = false;
};

session::Session* sessionOf(const QString& fileId)
{
    config::File* file = shelltest::fileWithId(fileId);
    return file ? dynamic_cast<session::Session*>(&file->session()) : nullptr;
}

// Every cursor and annotation the session of the file holds, in the session's order.
QList<Named> cursorsOf(const QString& fileId)
{
    QList<Named> all;
    param::Transaction guard;
    session::Session* session = sessionOf(fileId);
    if (!session)
        return all;
    for (session::CursorList* list : {&session->cursors, &session->annotations})
        for (param::Param* child : list->children())
            if (auto* cursor = dynamic_cast<session::Cursor*>(child))
                all.append({cursor->objectName(), cursor->shortName.get().value(), cursor->longName.get().value(),
                            int(cursor->cursorType.get().value()), list == &session->annotations});
    return all;
}

// The rows of a properties tree, with their name cells.
void walkRows(QAbstractItemModel* model, const QModelIndex& parent, QList<QModelIndex>& rows)
{
    if (model->canFetchMore(parent))
        model->fetchMore(parent);
    for (int r = 0; r < model->rowCount(parent); ++r) {
        rows.append(model->index(r, 0, parent));
        walkRows(model, rows.last(), rows);
    }
}

// The value cell of the "Long Name" row of Cursor Properties opened on the cursor; invalid when it has none.
QModelIndex longNameCell(ZentrelMainWindow* window, const QString& cursorId)
{
    auto* dock = window->findChild<PropertiesDock*>();
    if (!dock)
        return {};
    dock->slotCursorChanged(window->fileId(), cursorId);
    QList<QModelIndex> rows;
    walkRows(dock->cursorTree()->model(), QModelIndex(), rows);
    for (const QModelIndex& row : rows)
        if (row.data().toString() == QLatin1String("Long Name"))
            return row.sibling(row.row(), 1);
    return {};
}

// What Cursor Properties reads as the cursor's long name; "<no Long Name row>" when it shows none.
QString longNameRead(ZentrelMainWindow* window, const QString& cursorId)
{
    const QModelIndex cell = longNameCell(window, cursorId);
    return cell.isValid() ? cell.data().toString() : QStringLiteral("<no Long Name row>");
}

// The number a short name ends with, 0 for none.
int trailingNumber(const QString& name)
{
    static const QRegularExpression number(QStringLiteral("([0-9]+)$"));
    const QRegularExpressionMatch m = number.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A name the program gave ("Gate 2") as it reads for another number ("Gate 102").
QString withNumber(QString name, int number)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+$"));
    return name.replace(digits, QString::number(number));
}

// The name the user types for a cursor: one per cursor, unlike any the program gives.
QString givenName(const Named& cursor)
{
    return QStringLiteral("Crack \"%1\", north & <%2>")
        .arg(cursor.shortName.isEmpty() ? cursor.id : cursor.shortName)
        .arg(QChar(0x00E9));
}

// The cursors the user names: a master (no number), and of the others those with an odd number, so that every kind
// the sample holds twice keeps one the user left.
bool userNames(const Named& cursor)
{
    return trailingNumber(cursor.shortName) % 2 == 1 || cursor.shortName.isEmpty();
}

// The report of the sheet in front as pdftotext reads it.
QString reportOfSheetInFront(ZentrelMainWindow* window, const QString& path)
{
    SheetReport::setFileDialog(&shelltest::raster::answerReportFile);
    shelltest::raster::reportAnswer() = path;
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    window->tabWidget()->sheet(window->tabWidget()->currentIndex())->slotCreateReport();
    QCoreApplication::processEvents();
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), path + QStringLiteral(".pdf"), QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report's cursor list names a cursor "long name (short name)" and its peak "long name (Peak)": the long
// names it gives each short name, and the short names it lists.
QMap<QString, QString> reportLongNames(const QString& text)
{
    QMap<QString, QString> names;
    static const QRegularExpression row(QStringLiteral("^(.+) \\(([A-Z]+[0-9]+)\\) "));
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = row.match(line); m.hasMatch())
            names.insert(m.captured(2), m.captured(1));
    return names;
}

class SampleCursorLongNameTest : public shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_NE(window, nullptr);
        window->annotationDock()->show();
        // An annotation on every view that offers one.
        for (HView* view : shelltest::viewsOf<HView>(window))
            view->addSquareBox(-1, true);
    }
    void TearDown() override
    {
        SheetReport::setFileDialog(nullptr);
        OpenedSample::TearDown();
    }

    // Types the names into Cursor Properties for the cursors the user names; what each cursor should read after,
    // by object name.
    QMap<QString, QString> nameThem()
    {
        QMap<QString, QString> expected;
        for (const Named& cursor : cursorsOf(window->fileId())) {
            expected.insert(cursor.id, cursor.longName);
            if (!userNames(cursor))
                continue;
            const QModelIndex cell = longNameCell(window, cursor.id);
            EXPECT_TRUE(cell.isValid()) << "Cursor Properties of " << qPrintable(cursor.id) << " shows its long name";
            if (!cell.isValid())
                continue;
            const_cast<QAbstractItemModel*>(cell.model())->setData(cell, givenName(cursor), Qt::EditRole);
            QCoreApplication::processEvents();
            expected.insert(cursor.id, givenName(cursor));
            EXPECT_EQ(longNameRead(window, cursor.id).toStdString(), givenName(cursor).toStdString());
        }
        return expected;
    }

    // What the user reads of every long name: Cursor Properties, by short name (a reopened file gives its cursors
    // new object names), and the report's cursor list.
    struct Read
    {
        QMap<QString, QString> properties;
        QMap<QString, QString> report;
    };
    Read readAll(const QString& reportPath)
    {
        Read read;
        // The master cursors, which have no short name, in the session's order.
        int masters = 0;
        for (const Named& cursor : cursorsOf(window->fileId()))
            read.properties.insert(cursor.shortName.isEmpty() ? QStringLiteral("master %1").arg(++masters)
                                                              : cursor.shortName,
                                   longNameRead(window, cursor.id));
        read.report = reportLongNames(reportOfSheetInFront(window, reportPath));
        return read;
    }
};

std::string lines(const QMap<QString, QString>& map)
{
    std::string text;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        text += it.key().toStdString() + " = " + it.value().toStdString() + "\n";
    return text;
}

// Save and reopen of the data file, then a session saved and loaded into a fresh start: every cursor reads the
// long name it read, given or not, in Cursor Properties and in the report.
TEST_F(SampleCursorLongNameTest, aGivenLongNameReadsTheSameAfterTheFileIsReopenedAndASessionIsLoaded)
{
    const QMap<QString, QString> expected = nameThem();
    QTemporaryDir folder;
    const Read before = readAll(folder.filePath(QStringLiteral("before")));
    ASSERT_GE(before.properties.size(), 14) << lines(before.properties);
    // The report names the named cursors by what the user typed.
    int reportedGiven = 0;
    for (const Named& cursor : cursorsOf(window->fileId()))
        if (before.report.contains(cursor.shortName)) {
            EXPECT_EQ(before.report.value(cursor.shortName).toStdString(), expected.value(cursor.id).toStdString())
                << qPrintable(cursor.shortName);
            reportedGiven += userNames(cursor) ? 1 : 0;
        }
    EXPECT_GE(reportedGiven, 2) << lines(before.report);

    const QString saved = QFileInfo(folder.filePath(QStringLiteral("named.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(saved), window->fileId()));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::openSampleWindow(saved);
    ASSERT_NE(window, nullptr);
    {
        SCOPED_TRACE("the data file saved and opened again");
        const Read after = readAll(folder.filePath(QStringLiteral("reopened")));
        EXPECT_EQ(lines(after.properties), lines(before.properties));
        EXPECT_EQ(lines(after.report), lines(before.report));
    }
    const QString session = folder.filePath(QStringLiteral("named.utsession"));
    window->saveSessionTo(session);
    ASSERT_TRUE(QFileInfo::exists(session));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::showSampleWindow();
    ASSERT_NE(window, nullptr);
    window->loadSession(session);
    ASSERT_FALSE(window->fileId().isEmpty());
    {
        SCOPED_TRACE("the session loaded into a fresh start");
        const Read after = readAll(folder.filePath(QStringLiteral("loaded")));
        EXPECT_EQ(lines(after.properties), lines(before.properties));
        EXPECT_EQ(lines(after.report), lines(before.report));
    }
}

// Layout > Duplicate this sheet: each copy reads its original's given name, and a copy of a cursor the user left
// reads the name of its own number; the annotations' copies are renumbered on the way.
TEST_F(SampleCursorLongNameTest, theCopiesOfADuplicatedSheetReadTheGivenNamesAndTheirOwnNumbersElse)
{
    nameThem();
    const QList<Named> originals = cursorsOf(window->fileId());
    QAction* duplicate = gui::Actions::action(QStringLiteral("layout_copyTabSheet"), window->tabWidget());
    ASSERT_TRUE(duplicate && duplicate->isEnabled()) << "Layout > Duplicate this sheet";
    duplicate->trigger();
    ASSERT_TRUE(spin([&] { return window->tabWidget()->count() == 2; }, 10000)) << "the duplicated sheet";
    QStringList ids;
    for (const Named& cursor : originals)
        ids << cursor.id;
    // What the copies read, by kind: the given names of the originals, and their own numbers' names else.
    QStringList expected;
    QMap<int, QString> left;
    for (const Named& cursor : originals)
        if (userNames(cursor))
            expected << QStringLiteral("%1 %2").arg(cursor.type).arg(givenName(cursor));
        else
            left.insert(cursor.type, cursor.longName);
    QStringList given;
    int copies = 0;
    QTemporaryDir folder;
    const QMap<QString, QString> report =
        reportLongNames(reportOfSheetInFront(window, folder.filePath(QStringLiteral("copy"))));
    int reported = 0;
    for (const Named& copy : cursorsOf(window->fileId())) {
        if (ids.contains(copy.id))
            continue;
        ++copies;
        const QString read = longNameRead(window, copy.id);
        if (!read.startsWith(QLatin1String("Crack "))) {
            // A copy of one the user left: the name its kind gives its own number.
            EXPECT_EQ(read.toStdString(),
                      withNumber(left.value(copy.type), trailingNumber(copy.shortName)).toStdString())
                << qPrintable(copy.shortName);
            EXPECT_TRUE(left.contains(copy.type)) << qPrintable(copy.shortName) << " " << qPrintable(read);
            continue;
        }
        given << QStringLiteral("%1 %2").arg(copy.type).arg(read);
        if (report.contains(copy.shortName)) {
            EXPECT_EQ(report.value(copy.shortName).toStdString(), read.toStdString()) << qPrintable(copy.shortName);
            ++reported;
        }
    }
    EXPECT_EQ(copies, originals.size());
    given.sort();
    expected.sort();
    EXPECT_EQ(given.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_GE(reported, 2) << lines(report);
}

// A renumbering (a reopened file's cursor taking its stored number, a copy taking the number of its place) gives a
// cursor the user left the name of its new number and leaves a given one alone: over every cursor the views draw.
TEST_F(SampleCursorLongNameTest, aRenumberingLeavesAGivenLongNameAndRenamesALeftOne)
{
    nameThem();
    int checked = 0;
    for (HView* view : shelltest::viewsOf<HView>(window)) {
        const HViewCursorManager& manager = view->cursorManager();
        for (int i = 0; i < manager.count(); ++i) {
            HViewCursor* shown = manager.cursorAt(i);
            if (!shown)
                continue;
            Named before;
            for (const Named& cursor : cursorsOf(window->fileId()))
                if (cursor.id == shown->name())
                    before = cursor;
            ASSERT_FALSE(before.id.isEmpty()) << qPrintable(shown->name());
            const int number = trailingNumber(before.shortName) + 100;
            shown->renumber(number);
            const QString expected = userNames(before) ? givenName(before) : withNumber(before.longName, number);
            EXPECT_EQ(longNameRead(window, before.id).toStdString(), expected.toStdString())
                << qPrintable(before.shortName);
            ++checked;
        }
    }
    EXPECT_GE(checked, 12);
}

// The record keeps the short name where an older program reads it and the long name beside it only when the user
// gave it; a record without it (an older file) loads with the names the numbers give.
TEST_F(SampleCursorLongNameTest, theRecordKeepsAGivenNameBesideTheShortNameAndAnOlderRecordLoadsTheNumbersNames)
{
    // The names the program gives, as a fresh file reads them.
    QMap<QString, QString> defaults;
    for (const Named& cursor : cursorsOf(window->fileId()))
        if (!cursor.shortName.isEmpty())
            defaults.insert(cursor.shortName, longNameRead(window, cursor.id));
    const QMap<QString, QString> expected = nameThem();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("named.utsession"));
    window->saveSessionTo(path);
    QFile file(path);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    file.close();
    QMap<QString, QString> stored;
    const QDomNodeList names = document.elementsByTagName(QStringLiteral("storedName"));
    for (int i = 0; i < names.size(); ++i) {
        const QDomElement name = names.at(i).toElement();
        if (name.hasAttribute(QStringLiteral("longName")))
            stored.insert(name.parentNode().nodeName(), name.attribute(QStringLiteral("longName")));
        // Nothing else: an older program reads the short name alone.
        for (int a = 0; a < name.attributes().size(); ++a)
            EXPECT_TRUE(QStringList({QStringLiteral("shortName"), QStringLiteral("longName")})
                            .contains(name.attributes().item(a).nodeName()))
                << qPrintable(name.attributes().item(a).nodeName());
    }
    QMap<QString, QString> given;
    for (const Named& cursor : cursorsOf(window->fileId()))
        if (userNames(cursor))
            given.insert(cursor.id, expected.value(cursor.id));
    EXPECT_EQ(lines(stored), lines(given));

    // What an older program wrote: the same records without the long names.
    for (int i = 0; i < names.size(); ++i)
        names.at(i).toElement().removeAttribute(QStringLiteral("longName"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document.toByteArray(4));
    file.close();
    shelltest::closeEveryWindowAndFile();
    window = shelltest::showSampleWindow();
    ASSERT_NE(window, nullptr);
    window->loadSession(path);
    ASSERT_FALSE(window->fileId().isEmpty());
    QMap<QString, QString> read;
    for (const Named& cursor : cursorsOf(window->fileId()))
        if (!cursor.shortName.isEmpty())
            read.insert(cursor.shortName, longNameRead(window, cursor.id));
    EXPECT_GE(read.size(), 12);
    EXPECT_EQ(lines(read), lines(defaults));
}

// The annotation table's Name cells, in its order.
QStringList tableNames(ZentrelMainWindow* window)
{
    QStringList names;
    QAbstractItemModel* model = window->annotationDock()->table()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("Name"))
            for (int r = 0; r < model->rowCount(); ++r)
                names << model->index(r, c).data().toString();
    return names;
}

// The names the annotation CSV's rows start with.
QStringList csvNames(ZentrelMainWindow* window, const QString& path)
{
    window->annotationDock()->exportAnnotCSV(path);
    const QStringList rows = QString::fromUtf8(shelltest::bytesOf(path)).split(QLatin1Char('\n'));
    const int title = rows.indexOf(QStringLiteral("#Annotation Table :"));
    QStringList names;
    for (int i = title + 2; title >= 0 && i < rows.size() && !rows.at(i).isEmpty(); ++i)
        names << rows.at(i).section(QLatin1Char(','), 0, 0);
    return names;
}

// The short names of the file's cursors and annotations, sorted.
QStringList shortNamesOf(const QString& fileId)
{
    QStringList names;
    for (const Named& cursor : cursorsOf(fileId))
        if (!cursor.shortName.isEmpty())
            names << cursor.shortName;
    names.sort();
    return names;
}

// A session whose records a hand edit gave numbers that no cursor can count on from: each such record loads with a
// free number of its kind, as a record of a number another cursor holds, and the next cursor and annotation made
// take the next numbers. Every record of every kind the session stores is edited so.
TEST_F(SampleCursorLongNameTest, aHandEditedNumberNoCursorCanCountOnFromIsRefusedAndTheNextNamesFollowOn)
{
    ASSERT_TRUE(spin([&] { return tableNames(window).size() == 3; }, 10000));
    const QStringList before = shortNamesOf(window->fileId());
    ASSERT_GE(before.size(), 12);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("edited.utsession"));
    window->saveSessionTo(path);
    QFile file(path);
    QByteArray saved;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    saved = file.readAll();
    file.close();
    const char* const numbers[] = {"2147483647", "1000000000", "99999999999999999999"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(saved));
        const QDomNodeList names = document.elementsByTagName(QStringLiteral("storedName"));
        int edited = 0;
        for (int i = 0; i < names.size(); ++i) {
            QDomElement name = names.at(i).toElement();
            const QString shortName = name.attribute(QStringLiteral("shortName"));
            if (shortName.isEmpty())
                continue;
            name.setAttribute(QStringLiteral("shortName"),
                              shortName.left(shortName.size() - QString::number(trailingNumber(shortName)).size()) +
                                  QLatin1String(number));
            ++edited;
        }
        ASSERT_EQ(edited, before.size());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document.toByteArray(4));
        file.close();

        shelltest::closeEveryWindowAndFile();
        window = shelltest::showSampleWindow();
        ASSERT_NE(window, nullptr);
        window->annotationDock()->show();
        window->loadSession(path);
        ASSERT_FALSE(window->fileId().isEmpty());
        EXPECT_EQ(shortNamesOf(window->fileId()).join(QLatin1Char(' ')).toStdString(),
                  before.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(spin([&] { return tableNames(window).size() == 3; }, 10000));
        QStringList shown = tableNames(window);
        shown.sort();
        EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), "AN1 AN2 AN3");
        // The next annotation, on the first view that offers one, and the next gate on the A-scan.
        HView* view = shelltest::viewsOf<HView>(window).value(0);
        ASSERT_TRUE(view);
        ASSERT_FALSE(view->addSquareBox(-1, true).isEmpty());
        HAScan* aScan = shelltest::viewOf<HAScan>(window);
        ASSERT_TRUE(aScan);
        ASSERT_FALSE(aScan->addGateCursor(-1).isEmpty());
        EXPECT_TRUE(spin([&] { return tableNames(window).size() == 4; }, 10000));
        EXPECT_EQ(tableNames(window).value(3).toStdString(), "AN4");
        QStringList csv = csvNames(window, folder.filePath(QStringLiteral("edited.csv")));
        EXPECT_EQ(csv.join(QLatin1Char(' ')).toStdString(), tableNames(window).join(QLatin1Char(' ')).toStdString());
        const QStringList after = shortNamesOf(window->fileId());
        EXPECT_TRUE(after.contains(QStringLiteral("G3"))) << qPrintable(after.join(QLatin1Char(' ')));
        EXPECT_TRUE(after.contains(QStringLiteral("AN4"))) << qPrintable(after.join(QLatin1Char(' ')));
    }
}

} // namespace cursorlongname
