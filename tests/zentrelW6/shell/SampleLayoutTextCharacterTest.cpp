// A text the user gives that the sheets keep (a cursor's long name typed or pasted in Cursor Properties, an
// annotation's comments, a sheet's name) may hold characters a file cannot carry: a pasted control character. The
// sheets are still written so that they read again: the data file reopens with its sheets, a saved session loads,
// a duplicated sheet is made, and each text reads as given with those characters left out.
#include "zentrelW6/ZentrelMainWindow.h"

#include "zentrelW6/actions/Actions.h"
#include "config/file/File.h"
#include "param/Transaction.h"
#include "session/AnnotationBox.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "views/class/HView.h"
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
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace layouttextcharacter {

using namespace zor;
using shelltest::spin;

session::Session* sessionOf(const QString& fileId)
{
    config::File* file = shelltest::fileWithId(fileId);
    return file ? dynamic_cast<session::Session*>(&file->session()) : nullptr;
}

// A text as a paste brings it: characters a file cannot carry (control characters, a non-character, a lone
// surrogate) between ones it can.
QString pasted(const QString& word)
{
    return word + QChar(0x01) + QStringLiteral("A") + QChar(0x1B) + QStringLiteral("B") + QChar(0x0B) +
           QStringLiteral("C") + QChar(0xFFFE) + QStringLiteral("D") + QChar(0xD800) + QStringLiteral("E & <") +
           QChar(0x00E9) + QStringLiteral(">");
}

// The same text with those characters left out.
QString kept(const QString& word)
{
    return word + QStringLiteral("ABCDE & <") + QChar(0x00E9) + QStringLiteral(">");
}

// What the user reads of every text the sheets keep: each cursor's long name and each annotation's comments by
// short name (a master cursor by its order), and the sheets' names.
QMap<QString, QString> textsOf(ZentrelMainWindow* window)
{
    QMap<QString, QString> texts;
    param::Transaction guard;
    session::Session* session = sessionOf(window->fileId());
    if (!session)
        return texts;
    int masters = 0;
    for (session::CursorList* list : {&session->cursors, &session->annotations})
        for (param::Param* child : list->children())
            if (auto* cursor = dynamic_cast<session::Cursor*>(child)) {
                const QString shortName = cursor->shortName.get().value();
                const QString key = shortName.isEmpty() ? QStringLiteral("master %1").arg(++masters) : shortName;
                texts.insert(key, cursor->longName.get().value());
                if (auto* box = dynamic_cast<session::AnnotationBox*>(cursor))
                    for (int i = 0; i < box->annotationTextCount(); ++i)
                        texts.insert(key + QStringLiteral(" comment %1").arg(i + 1), box->annotationText(i));
            }
    for (int i = 0; i < window->tabWidget()->count(); ++i)
        texts.insert(QStringLiteral("sheet %1").arg(i + 1), window->tabWidget()->tabText(i));
    return texts;
}

std::string lines(const QMap<QString, QString>& map)
{
    std::string text;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        text += it.key().toStdString() + " = " + it.value().toStdString() + "\n";
    return text;
}

class SampleLayoutTextCharacterTest : public shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_NE(window, nullptr);
        // An annotation on every view that offers one.
        for (HView* view : shelltest::viewsOf<HView>(window))
            view->addSquareBox(-1, true);
    }

    // Gives every text the sheets keep a pasted text of its own; what each then reads, as written.
    QMap<QString, QString> pasteEverywhere()
    {
        QMap<QString, QString> expected;
        {
            param::Transaction guard;
            session::Session* session = sessionOf(window->fileId());
            if (!session)
                return expected;
            int masters = 0;
            for (session::CursorList* list : {&session->cursors, &session->annotations})
                for (param::Param* child : list->children())
                    if (auto* cursor = dynamic_cast<session::Cursor*>(child)) {
                        const QString shortName = cursor->shortName.get().value();
                        const QString key =
                            shortName.isEmpty() ? QStringLiteral("master %1").arg(++masters) : shortName;
                        cursor->longName.setValue(BaseType<QString>(pasted(key)));
                        expected.insert(key, kept(key));
                        if (auto* box = dynamic_cast<session::AnnotationBox*>(cursor))
                            for (int i = 0; i < box->annotationTextCount(); ++i) {
                                const QString comment = key + QStringLiteral(" comment %1").arg(i + 1);
                                box->setAnnotationText(pasted(comment), i);
                                expected.insert(comment, kept(comment));
                            }
                    }
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        window->tabWidget()->setTabText(0, pasted(QStringLiteral("Weld")));
        expected.insert(QStringLiteral("sheet 1"), kept(QStringLiteral("Weld")));
        QCoreApplication::processEvents();
        return expected;
    }
};

// The data file saved and opened again, then a session saved and loaded into a fresh start: the sheets come back
// with their views, and every text reads as given without what the file could not carry.
TEST_F(SampleLayoutTextCharacterTest, aPastedControlCharacterLeavesTheSheetsOfAReopenedFileAndALoadedSessionWhole)
{
    const QMap<QString, QString> expected = pasteEverywhere();
    ASSERT_GE(expected.size(), 20) << lines(expected);
    const int views = shelltest::viewsOf<HView>(window).size();
    ASSERT_GE(views, 3);
    QTemporaryDir folder;
    const QString saved = QFileInfo(folder.filePath(QStringLiteral("pasted.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(saved), window->fileId()));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::openSampleWindow(saved);
    ASSERT_NE(window, nullptr);
    {
        SCOPED_TRACE("the data file saved and opened again");
        EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
        EXPECT_EQ(shelltest::viewsOf<HView>(window).size(), views);
        EXPECT_EQ(lines(textsOf(window)), lines(expected));
    }
    shown.messages.clear();
    const QString session = folder.filePath(QStringLiteral("pasted.utsession"));
    window->saveSessionTo(session);
    ASSERT_TRUE(QFileInfo::exists(session));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::showSampleWindow();
    ASSERT_NE(window, nullptr);
    window->loadSession(session);
    {
        SCOPED_TRACE("the session loaded into a fresh start");
        EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
        ASSERT_FALSE(window->fileId().isEmpty());
        EXPECT_EQ(shelltest::viewsOf<HView>(window).size(), views);
        EXPECT_EQ(lines(textsOf(window)), lines(expected));
    }
    shown.messages.clear();
}

// Layout > Duplicate this sheet copies the sheet through the same writing: the copy is made, and its cursors read
// the originals' texts without what a file cannot carry.
TEST_F(SampleLayoutTextCharacterTest, aPastedControlCharacterLeavesLayoutDuplicateThisSheetWorking)
{
    const QMap<QString, QString> expected = pasteEverywhere();
    const int views = shelltest::viewsOf<HView>(window).size();
    QAction* duplicate = gui::Actions::action(QStringLiteral("layout_copyTabSheet"), window->tabWidget());
    ASSERT_TRUE(duplicate && duplicate->isEnabled()) << "Layout > Duplicate this sheet";
    duplicate->trigger();
    ASSERT_TRUE(spin([&] { return window->tabWidget()->count() == 2; }, 10000))
        << "the duplicated sheet; shown: " << qPrintable(shown.messages.value(0).text);
    EXPECT_TRUE(spin([&] { return shelltest::viewsOf<HView>(window).size() == 2 * views; }, 10000));
    // Every given text has a copy that reads as the original's kept text.
    QStringList keptTexts;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (!it.key().startsWith(QLatin1String("sheet ")))
            keptTexts << it.value();
    QStringList copies;
    const QMap<QString, QString> read = textsOf(window);
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        if (!it.key().startsWith(QLatin1String("sheet ")) && !expected.contains(it.key()))
            copies << it.value();
    keptTexts.sort();
    copies.sort();
    EXPECT_EQ(copies.join(QLatin1Char('\n')).toStdString(), keptTexts.join(QLatin1Char('\n')).toStdString());
}

// The ends of every gate, by short name, as the session holds them.
QMap<QString, QString> gateEndsOf(const QString& fileId)
{
    QMap<QString, QString> ends;
    param::Transaction guard;
    session::Session* session = sessionOf(fileId);
    if (!session)
        return ends;
    for (param::Param* child : session->cursors.children())
        if (auto* gate = dynamic_cast<session::Gate*>(child)) {
            QStringList paths;
            for (const session::CursorPos* point : gate->points())
                paths << QString::number(point->metalPath(), 'f', 2);
            ends.insert(gate->shortName.get().value(), paths.join(QLatin1Char(' ')));
        }
    return ends;
}

// A session whose records a hand edit gave a long name longer than a cursor's name takes (Cursor Properties takes
// 9999 characters) and gates placed elsewhere: the name alone is refused, every cursor of every kind reads the name
// of its number, and each gate stands where its record places it. A name that fits is kept.
TEST_F(SampleLayoutTextCharacterTest, aHandEditedLongNameTooLongForACursorIsRefusedAloneAndTheGatesKeepTheirPlaces)
{
    const QMap<QString, QString> defaults = textsOf(window);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("edited.utsession"));
    window->saveSessionTo(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    for (const int length : {9999, 10000}) {
        SCOPED_TRACE(length);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(saved));
        // Every record of every kind, the masters' (which keep no name of their own) too.
        const QString name(length, QLatin1Char('L'));
        int records = 0;
        for (const QString& tag : {QStringLiteral("cursor"), QStringLiteral("annotation")}) {
            const QDomNodeList entries = document.elementsByTagName(tag);
            for (int i = 0; i < entries.size(); ++i) {
                QDomElement record = entries.at(i).firstChildElement();
                QDomElement stored = record.firstChildElement(QStringLiteral("storedName"));
                if (stored.isNull())
                    stored = record.appendChild(document.createElement(QStringLiteral("storedName"))).toElement();
                stored.setAttribute(QStringLiteral("longName"), name);
                ++records;
            }
        }
        ASSERT_EQ(records, defaults.size() - 1 - 3 * 4);
        // Every gate from 3 to 20 mm, as the program writes a gate the user placed.
        const QDomNodeList names = document.elementsByTagName(QStringLiteral("storedName"));
        int gates = 0;
        for (int i = 0; i < names.size(); ++i) {
            QDomElement record = names.at(i).parentNode().toElement();
            if (record.attribute(QStringLiteral("class")) != QLatin1String("session::Gate"))
                continue;
            record.removeChild(record.firstChildElement(QStringLiteral("storedPoints")));
            QDomElement points = document.createElement(QStringLiteral("storedPoints"));
            points.setAttribute(QStringLiteral("placed"), QStringLiteral("3 20 25 25"));
            for (const char* path : {"3", "20"}) {
                QDomElement point = document.createElement(QStringLiteral("point"));
                point.setAttribute(QStringLiteral("metalPath"), QLatin1String(path));
                point.setAttribute(QStringLiteral("amplitude"), QStringLiteral("25"));
                points.appendChild(point);
            }
            record.appendChild(points);
            ++gates;
        }
        ASSERT_EQ(gates, 2);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document.toByteArray(4));
        file.close();

        shelltest::closeEveryWindowAndFile();
        window = shelltest::showSampleWindow();
        ASSERT_NE(window, nullptr);
        window->loadSession(path);
        ASSERT_FALSE(window->fileId().isEmpty());
        QMap<QString, QString> expected;
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            expected.insert(it.key(), it.key().contains(QLatin1String("comment")) || it.key().startsWith("sheet")
                                          ? it.value()
                                          : (length <= 9999 ? name : it.value()));
        EXPECT_EQ(lines(textsOf(window)), lines(expected));
        const QMap<QString, QString> ends = gateEndsOf(window->fileId());
        EXPECT_EQ(lines(ends), lines({{QStringLiteral("G1"), QStringLiteral("3.00 20.00")},
                                      {QStringLiteral("G2"), QStringLiteral("3.00 20.00")}}));
    }
}

// Every cursor's kind and long name by short name, the masters by their order.
QMap<QString, QString> kindsAndNamesOf(const QString& fileId)
{
    QMap<QString, QString> read;
    param::Transaction guard;
    session::Session* session = sessionOf(fileId);
    if (!session)
        return read;
    int masters = 0;
    for (param::Param* child : session->cursors.children())
        if (auto* cursor = dynamic_cast<session::Cursor*>(child)) {
            const QString shortName = cursor->shortName.get().value();
            read.insert(shortName.isEmpty() ? QStringLiteral("master %1").arg(++masters) : shortName,
                        QString::number(int(cursor->cursorType.get().value())) + QLatin1Char(' ') +
                            cursor->longName.get().value());
        }
    return read;
}

// A hand edit gives a view that shows another view's cursor as its master (the A-scan fed by the sectorial view's
// cursor) a master cursor's record with a name: the record is of no cursor this view owns, so the cursor it shows
// keeps its kind and its name, and stays in the report.
TEST_F(SampleLayoutTextCharacterTest, aMasterRecordInAViewThatShowsAnotherViewsCursorChangesNoCursor)
{
    const QMap<QString, QString> before = kindsAndNamesOf(window->fileId());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("master.utsession"));
    window->saveSessionTo(path);
    QFile file(path);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    file.close();
    const QDomNodeList views = document.elementsByTagName(QStringLiteral("view"));
    int edited = 0;
    for (int i = 0; i < views.size(); ++i) {
        QDomElement view = views.at(i).toElement();
        if (!view.hasAttribute(QStringLiteral("datacursor")))
            continue;
        QDomElement entry = document.createElement(QStringLiteral("cursor"));
        entry.setAttribute(QStringLiteral("id"), 9000 + i);
        entry.setAttribute(QStringLiteral("type"), QStringLiteral("master"));
        QDomElement record = document.createElement(QStringLiteral("session_Edited%1cursor1").arg(i));
        record.setAttribute(QStringLiteral("class"), QStringLiteral("session::Cursor"));
        QDomElement type = document.createElement(QStringLiteral("cursorType"));
        type.setAttribute(QStringLiteral("leafValue"), QStringLiteral("Master"));
        record.appendChild(type);
        QDomElement name = document.createElement(QStringLiteral("storedName"));
        name.setAttribute(QStringLiteral("longName"), QStringLiteral("Edited master"));
        record.appendChild(name);
        entry.appendChild(record);
        view.appendChild(entry);
        ++edited;
    }
    ASSERT_GE(edited, 1);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document.toByteArray(4));
    file.close();
    shelltest::closeEveryWindowAndFile();
    window = shelltest::showSampleWindow();
    ASSERT_NE(window, nullptr);
    window->loadSession(path);
    ASSERT_FALSE(window->fileId().isEmpty());
    EXPECT_EQ(lines(kindsAndNamesOf(window->fileId())), lines(before));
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
    SheetReport::setFileDialog(nullptr);
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), path + QStringLiteral(".pdf"), QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every reading the report prints with its unit ("8.20 mm", "32.8%", "55.00\u00b0"), in its order.
QStringList readingsOf(const QString& text)
{
    static const QRegularExpression reading(QStringLiteral("-?[0-9]+\\.[0-9]+ ?(mm|%|\u00b0)"));
    QStringList found;
    for (auto it = reading.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// A long name the user gave each cursor (Cursor Properties takes up to 9999 characters) names its rows of the
// report's cursor tables: every reading of those tables still prints whole beside it, as it does beside the names
// the program gives.
TEST_F(SampleLayoutTextCharacterTest, aLongGivenNameLeavesTheReportsReadingsBesideItWhole)
{
    QTemporaryDir folder;
    const QStringList given = readingsOf(reportOfSheetInFront(window, folder.filePath(QStringLiteral("given"))));
    ASSERT_GE(given.size(), 20);
    int named = 0;
    {
        param::Transaction guard;
        session::Session* session = sessionOf(window->fileId());
        ASSERT_TRUE(session);
        for (param::Param* child : session->cursors.children())
            if (auto* cursor = dynamic_cast<session::Cursor*>(child)) {
                cursor->longName.setValue(
                    BaseType<QString>(QStringLiteral("Root crack %1 ").arg(++named).repeated(30)));
            }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_GE(named, 10);
    const QString text = reportOfSheetInFront(window, folder.filePath(QStringLiteral("named")));
    ASSERT_TRUE(text.contains(QRegularExpression(QStringLiteral("Root crack ([0-9]+) Root crack \\1"))))
        << qPrintable(text.left(2000));
    EXPECT_EQ(readingsOf(text).join(QLatin1Char('\n')).toStdString(), given.join(QLatin1Char('\n')).toStdString());
}

// A name the user gave that fits beside the readings prints whole in the report's cursor tables, with the cursor's
// short name after it as the program's own names print.
TEST_F(SampleLayoutTextCharacterTest, aGivenNameThatFitsBesideTheReadingsPrintsWholeWithItsShortName)
{
    QMap<QString, QString> names;
    {
        param::Transaction guard;
        session::Session* session = sessionOf(window->fileId());
        ASSERT_TRUE(session);
        for (param::Param* child : session->cursors.children())
            if (auto* cursor = dynamic_cast<session::Cursor*>(child)) {
                const QString shortName = cursor->shortName.get().value();
                if (shortName.isEmpty())
                    continue;
                const QString name =
                    QStringLiteral("Crack at weld toe %1 ").arg(shortName).repeated(4).left(84) + QLatin1Char('Z');
                cursor->longName.setValue(BaseType<QString>(name));
                names.insert(shortName, name);
            }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_GE(names.size(), 8);
    QTemporaryDir folder;
    const QString text = reportOfSheetInFront(window, folder.filePath(QStringLiteral("named")));
    int printed = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // Only the cursors the report's tables list.
        if (!text.contains(it.value().left(30)))
            continue;
        ++printed;
        EXPECT_TRUE(text.contains(it.value() + QStringLiteral(" (") + it.key() + QLatin1Char(')')))
            << it.key().toStdString() << " printed cut: " << qPrintable(text.mid(text.indexOf(it.value().left(30)), 140));
    }
    EXPECT_GE(printed, 5) << qPrintable(text.left(2000));
}

} // namespace layouttextcharacter
