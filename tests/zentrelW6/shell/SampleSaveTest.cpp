// The sample recording of the build, saved under another name from the real main window and opened again.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "param/enums/EnumsView.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/draw/HViewCursor.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "config/file/FileList.h"
#include "layout/doc/HLayoutDoc.h"
#include "zentrelW6/dialogs/SaveLayoutDialog.h"
#include "param/Transaction.h"
#include "storage/Storage.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using zor::shelltest::ShownMessages;
using zor::shelltest::spin;
using zor::view::HSLScan;

namespace {

using zor::shelltest::bytesOf;
using zor::shelltest::fileWithId;
using zor::shelltest::pathOf;

QByteArray storedSessionLayout(const QString& id)
{
    zor::param::Transaction guard;
    zor::config::File* file = fileWithId(id);
    return file ? file->sessionLayout().get() : QByteArray();
}

// Every frame of a data file by id, read from a container of its own.
QHash<quint64, QByteArray> framesOf(const QString& path)
{
    QHash<quint64, QByteArray> frames;
    zor::Storage container(path, zor::Storage::ReadOnly);
    for (quint64 id : container.frameIds())
        frames.insert(id, container.readFrame(id).toByteArray());
    return frames;
}

// A layout with the numbers this run gives (cursor layout ids, object names) replaced by their order of first
// appearance, and without the file's path: two openings of one file then read the same.
QString numberedInOrder(const QByteArray& layout)
{
    QString text = QString::fromUtf8(layout);
    text.replace(QRegularExpression(QStringLiteral(" file=\"[^\"]*\"")), QString());
    const QRegularExpression numbered(
        QStringLiteral("((?:\\b(?:id|datacursor|cursoridA|cursoridB)=\")|View|CursorPos)(\\d+)"));
    QHash<QString, int> ids;
    QHash<QString, int> names;
    QString out;
    int from = 0;
    for (QRegularExpressionMatchIterator it = numbered.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QHash<QString, int>& order = m.captured(1).endsWith(QLatin1Char('"')) ? ids : names;
        const int n = order.value(m.captured(2), order.size());
        order.insert(m.captured(2), n);
        out += text.mid(from, m.capturedStart(2) - from) + QString::number(n);
        from = m.capturedEnd(2);
    }
    return out + text.mid(from);
}

// Where one point of a cursor lies: its instrument and scan coordinates and its pixel in its view.
struct PointPlace
{
    int focalLaw = 0;
    int sample = 0;
    int indexFrame = 0;
    int scanFrame = 0;
    double scanEncoder = 0.0;
    double metalPath = 0.0;
    double x = 0.0;
    double z = 0.0;
    QPoint pixel;
    double indexEncoder = 0.0;
    double y = 0.0;
    double userX = 0.0;
    bool operator==(const PointPlace& o) const
    {
        // Millimetres and encoder positions, to a micrometre's thousandth.
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
        return focalLaw == o.focalLaw && sample == o.sample && indexFrame == o.indexFrame && scanFrame == o.scanFrame &&
               near(scanEncoder, o.scanEncoder) && near(metalPath, o.metalPath) && near(x, o.x) && near(z, o.z) &&
               pixel == o.pixel && near(indexEncoder, o.indexEncoder) && near(y, o.y) && near(userX, o.userX);
    }
};

std::ostream& operator<<(std::ostream& out, const PointPlace& p)
{
    out.precision(12);
    return out << "(law " << p.focalLaw << ", sample " << p.sample << ", frames " << p.indexFrame << "/" << p.scanFrame
               << ", encoder " << p.scanEncoder << ", path " << p.metalPath << ", x " << p.x << ", z " << p.z
               << ", pixel " << p.pixel.x() << "," << p.pixel.y() << ", index encoder " << p.indexEncoder << ", y "
               << p.y << ", user x " << p.userX << ")";
}

// Every cursor of the window's views by view kind and short name ("4/C1"), with the kinds seen.
struct CursorPlaces
{
    QMap<QString, QList<PointPlace>> points;
    QMap<QString, int> kindOf;
    QSet<int> kinds;
};

CursorPlaces cursorPlacesOf(QWidget* window, const QString& fileId)
{
    CursorPlaces places;
    zor::param::Transaction guard;
    zor::config::File* file = fileWithId(fileId);
    auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
    if (!session)
        return places;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>()) {
        HView* view = frame->view();
        if (!view)
            continue;
        for (int i = 0; i < view->cursorManager().count(); ++i) {
            HViewCursor* shown = view->cursorManager().cursorAt(i);
            zor::session::Cursor* cursor = shown ? session->cursorByName(shown->name()) : nullptr;
            if (!cursor)
                continue;
            places.kinds.insert(shown->cursorType());
            const QString key = QString::number(view->viewType()) + QLatin1Char('/') + cursor->shortName.get().value();
            places.kindOf.insert(key, shown->cursorType());
            QList<PointPlace>& points = places.points[key];
            for (zor::session::CursorPos* point : cursor->points()) {
                PointPlace place{
                    point->focalLaw(),        point->sample(),          point->indexFrame(),
                    point->scanFrame(),       point->scanEncoder(),     point->metalPath(),
                    point->scanCoordinate(0), point->scanCoordinate(2), QPoint(),
                    point->indexEncoder(),    point->scanCoordinate(1), point->userCoordinateLeaf(0).get().value()};
                int x = 0;
                int y = 0;
                shown->pixelOfPosition(point, x, y);
                place.pixel = QPoint(x, y);
                points.append(place);
            }
        }
    }
    return places;
}

// What each box of the window's views reads (its maximum and drop area as the annotation table shows them), by view
// kind and short name; empty while a box has not measured yet.
QMap<QString, QString> boxReadingsOf(QWidget* window, const QString& fileId)
{
    QMap<QString, QString> readings;
    zor::param::Transaction guard;
    zor::config::File* file = fileWithId(fileId);
    auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
    if (!session)
        return readings;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>()) {
        HView* view = frame->view();
        for (int i = 0; view && i < view->cursorManager().count(); ++i) {
            HViewCursor* shown = view->cursorManager().cursorAt(i);
            auto* box = shown ? dynamic_cast<zor::session::Box*>(session->cursorByName(shown->name())) : nullptr;
            if (!box)
                continue;
            if (!box->boxMaxValue.hasResult())
                return {};
            readings.insert(QString::number(view->viewType()) + QLatin1Char('/') + box->shortName.get().value(),
                            box->maxText() + QLatin1Char(' ') + box->dbDropAreaText());
        }
    }
    return readings;
}

// Adds a cartesian cursor and a frame extractor to the C-scan, and a free-hand cursor, a box, an angular box and an
// annotation box to the sectorial view, then moves every cursor that is not a gate with the arrow keys' steps, as a
// user would, away from where a new one stands. The annotation box stays where "Add Annotation" puts it, its
// corners outside the fan.
void moveEveryCursor(QWidget* window)
{
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
    ASSERT_NE(cScan, nullptr);
    ASSERT_NE(fan, nullptr);
    ASSERT_FALSE(cScan->addCartesianCursor(-1).isEmpty());
    ASSERT_FALSE(cScan->addFrameExtractor(-1).isEmpty());
    ASSERT_FALSE(fan->addFreeHandCursor(-1).isEmpty());
    ASSERT_FALSE(fan->addSquareBox(-1, false).isEmpty());
    ASSERT_FALSE(fan->addAngularBox(-1).isEmpty());
    const QString annotation = fan->addSquareBox(-1, true);
    ASSERT_FALSE(annotation.isEmpty());
    // The new cursors take their default places as their views lay them out.
    for (HView* view : {static_cast<HView*>(cScan), static_cast<HView*>(fan)})
        for (int i = 0; i < view->cursorManager().count(); ++i)
            view->cursorManager().cursorAt(i)->updateGeometry();
    for (HViewFrame* frame : window->findChildren<HViewFrame*>()) {
        HView* view = frame->view();
        if (!view)
            continue;
        for (int i = 0; i < view->cursorManager().count(); ++i) {
            HViewCursor* cursor = view->cursorManager().cursorAt(i);
            if (cursor->cursorType() == zor::enums::CursorType::GATE || cursor->name() == annotation)
                continue;
            for (int step = 0; step < 9; ++step) {
                cursor->moveByStep(1, 1);
                cursor->moveByStep(step % 3 == 0 ? 1 : -1, 2);
            }
        }
    }
    QApplication::processEvents();
}

} // namespace

TEST(SampleSaveTest, saveAsWritesANewDataFileThatReopensWithTheSameSheetViewsGatesAndFrames)
{
    zor::shelltest::SampleCopy sample;
    const QByteArray original = bytesOf(sample.path());
    QTemporaryDir target;
    const QString copy = QFileInfo(target.filePath(QStringLiteral("copy.duzozi"))).absoluteFilePath();
    ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    const QString id = window->fileId();
    // What the user sees before saving; the gates take their places once the views have drawn.
    const zor::shelltest::SampleViews before = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(before.missing.isEmpty()) << "the sample's views draw, but not " << qPrintable(before.missing);
    const int sheets = window->tabWidget()->count();
    const QByteArray layout = window->tabWidget()->fileLayoutDoc(id).toByteArray();
    const auto gates = zor::shelltest::gatePositionsOf(id);
    ASSERT_EQ(gates.size(), 2) << "the A-scan's two gates";
    ASSERT_EQ(gates.first().size(), 2);
    ASSERT_GT(gates.first().first().second, 0.0) << "G1 starts below the surface";

    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), id));
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    EXPECT_EQ(pathOf(id), copy) << "the window shows the file written";
    EXPECT_EQ(bytesOf(sample.path()), original) << "the file saved from is left as it was";
    zor::shelltest::closeEveryWindowAndFile();

    {
        zor::Storage written(copy, zor::Storage::ReadOnly);
        EXPECT_EQ(written.value(QStringLiteral("sessionLayout")).toByteArray(), layout)
            << "the sheets as shown are stored";
    }
    const QHash<quint64, QByteArray> frames = framesOf(sample.path());
    ASSERT_GT(frames.size(), 0);
    EXPECT_TRUE(framesOf(copy) == frames) << "every frame byte for byte";

    ZentrelMainWindow* again = zor::shelltest::openSampleWindow(copy);
    ASSERT_NE(again, nullptr);
    const QString reopened = again->fileId();
    EXPECT_EQ(again->tabWidget()->count(), sheets);
    EXPECT_EQ(zor::shelltest::viewsOf<HSLScan>(again).size(), 1);
    EXPECT_EQ(zor::shelltest::viewsOf<HAScan>(again).size(), 1);
    EXPECT_EQ(zor::shelltest::viewsOf<HCScan>(again).size(), 1);
    EXPECT_EQ(storedSessionLayout(reopened), layout) << "read back equal";
    // The copy's views draw the pictures the original's drew (their cursors aside, which show which view is the
    // current one), and then the gates are back in place.
    const zor::shelltest::SampleViews after = zor::shelltest::sampleViewsDrawn(again);
    EXPECT_TRUE(after.missing.isEmpty()) << "the copy's views draw, but not " << qPrintable(after.missing);
    EXPECT_EQ(after.fan.size(), before.fan.size());
    EXPECT_EQ(after.aScan.size(), before.aScan.size());
    EXPECT_EQ(after.cScan.size(), before.cScan.size());
    EXPECT_TRUE(zor::shelltest::samePicture(after.fan, before.fan)) << "the sectorial view";
    EXPECT_TRUE(zor::shelltest::samePicture(after.aScan, before.aScan)) << "the A-scan";
    EXPECT_TRUE(zor::shelltest::samePicture(after.cScan, before.cScan)) << "the C-scan";
    EXPECT_EQ(numberedInOrder(again->tabWidget()->fileLayoutDoc(reopened).toByteArray()), numberedInOrder(layout))
        << "the sheet, its views, options and cursors come back as they were saved";
    EXPECT_EQ(zor::shelltest::gatePositionsOf(reopened), gates);
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

// Every kind of cursor the sample's views show (the fan's angular master cursor, the crosshairs, the C-scan's
// extractor) and the cartesian and free-hand ones a user adds, moved away from their default places, come back
// where they were: the same beam, sample, frames and coordinates, drawn on the same pixel.
class SampleCursorPlacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = zor::shelltest::openSampleWindow(sample.path());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
        const CursorPlaces placed = cursorPlacesOf(window, window->fileId());
        moveEveryCursor(window);
        moved = cursorPlacesOf(window, window->fileId());
        for (int kind : {zor::enums::CursorType::CARTESIAN, zor::enums::CursorType::ANGULAR,
                         zor::enums::CursorType::FREEHAND, zor::enums::CursorType::CROSS_HAIR,
                         zor::enums::CursorType::CARTESIAN_EXTRACTOR, zor::enums::CursorType::FRAME_EXTRACTOR,
                         zor::enums::CursorType::BOX, zor::enums::CursorType::ANGULAR_BOX})
            EXPECT_TRUE(moved.kinds.contains(kind)) << "a cursor of kind " << kind;
        for (auto it = moved.points.cbegin(); it != moved.points.cend(); ++it) {
            if (placed.points.contains(it.key()) && moved.kindOf.value(it.key()) != zor::enums::CursorType::GATE) {
                EXPECT_NE(placed.points.value(it.key()), it.value()) << qPrintable(it.key()) << " moved";
            }
        }
        ASSERT_TRUE(spin(
            [&] {
                readings = boxReadingsOf(window, window->fileId());
                return readings.size() == 3;
            },
            10000))
            << "the three boxes measure";
    }
    void TearDown() override
    {
        QApplication::processEvents();
        EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
        zor::shelltest::closeEveryWindowAndFile();
    }
    // without: the cursors the path back leaves out (a user layout keeps no annotation).
    void expectEveryCursorBack(ZentrelMainWindow* again, const QStringList& without = {})
    {
        const QString missing = zor::shelltest::sampleViewsDrawn(again).missing;
        ASSERT_TRUE(missing.isEmpty()) << "the views draw, but not " << qPrintable(missing);
        const CursorPlaces back = cursorPlacesOf(again, again->fileId());
        EXPECT_EQ(back.kinds, moved.kinds);
        QMap<QString, QList<PointPlace>> expected = moved.points;
        QMap<QString, QString> expectedReadings = readings;
        for (const QString& key : without) {
            expected.remove(key);
            expectedReadings.remove(key);
        }
        EXPECT_EQ(back.points.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(back.points.value(it.key()), it.value()) << qPrintable(it.key());
        // Where they were, the boxes read what they read.
        QMap<QString, QString> readingsBack;
        spin(
            [&] {
                readingsBack = boxReadingsOf(again, again->fileId());
                return readingsBack == expectedReadings;
            },
            10000);
        EXPECT_EQ(readingsBack, expectedReadings);
    }

    zor::shelltest::SampleCopy sample;
    QTemporaryDir target;
    ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    CursorPlaces moved;
    QMap<QString, QString> readings;
};

TEST_F(SampleCursorPlacesTest, everyCursorKindKeepsItsPlaceAcrossASaveAndReopen)
{
    const QString copy = QFileInfo(target.filePath(QStringLiteral("copy.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), window->fileId()));
    zor::shelltest::closeEveryWindowAndFile();
    ZentrelMainWindow* again = zor::shelltest::openSampleWindow(copy);
    ASSERT_NE(again, nullptr);
    expectEveryCursorBack(again);
}

TEST_F(SampleCursorPlacesTest, everyCursorKindKeepsItsPlaceAcrossASessionSaveAndLoad)
{
    const QString session = target.filePath(QStringLiteral("moved.utsession"));
    window->saveSessionTo(session);
    ASSERT_TRUE(QFileInfo::exists(session));
    zor::shelltest::closeEveryWindowAndFile();
    ZentrelMainWindow* again = zor::shelltest::showSampleWindow();
    again->loadSession(session);
    ASSERT_FALSE(again->fileId().isEmpty());
    zor::shelltest::placeOnServer(again);
    expectEveryCursorBack(again);
}

TEST(SampleSaveTest, aSessionFileHoldsEachCursorLinkOfTheSheetsOnce)
{
    zor::shelltest::SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    const int links = window->tabWidget()->fileLayoutDoc(window->fileId()).cursorLinks.size();
    ASSERT_GT(links, 0) << "the sample's cursors are linked";
    const QString session = sample.dir.filePath(QStringLiteral("links.utsession"));
    window->saveSessionTo(session);
    QFile written(session);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(written.readAll());
    QStringList stored;
    for (QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<link [^>]*>")).globalMatch(xml);
         it.hasNext();)
        stored << it.next().captured(0);
    EXPECT_EQ(stored.size(), links) << qPrintable(xml);
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), stored.size()) << "no link twice";
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

// Close File asks about unsaved changes only when the sheets, cursors or settings changed since the open or the last
// save; otherwise it asks the ordinary confirmation.
TEST(SampleCloseTest, closeAsksAboutUnsavedChangesOnlyAfterAChangeSinceTheOpenOrTheLastSave)
{
    zor::shelltest::SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const QString id = window->fileId();
    const QString unsaved = QStringLiteral("You have unsaved changes in file \"plate.duzozi\".");
    const QString ordinary = QStringLiteral("Are you sure you want to close file \"plate.duzozi\"?");
    const auto askedOnClose = [&] {
        zor::shelltest::Answers answers({QMessageBox::Cancel});
        EXPECT_FALSE(window->closeCurrentFile()) << "cancelled";
        return answers.texts.value(0);
    };

    EXPECT_EQ(askedOnClose(), ordinary) << "merely opened";
    // The user starts working: what the views settled before counts as opened.
    QTest::keyClick(window, Qt::Key_Shift);
    EXPECT_EQ(askedOnClose(), ordinary) << "nothing changed yet";
    moveEveryCursor(window);
    EXPECT_EQ(askedOnClose(), unsaved) << "the cursors moved";
    ASSERT_TRUE(window->saveFile(id));
    EXPECT_EQ(askedOnClose(), ordinary) << "right after the save";
    moveEveryCursor(window);
    EXPECT_EQ(askedOnClose(), unsaved) << "moved again after the save";

    zor::shelltest::Answers discard({QMessageBox::Discard});
    EXPECT_TRUE(window->closeCurrentFile());
    EXPECT_EQ(fileWithId(id), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

// The sheet saved as a user layout and loaded again over the same file: every cursor it keeps comes back where it
// was, coordinate by coordinate, and the boxes read what they read. The annotation is the file's, not the layout's.
TEST_F(SampleCursorPlacesTest, everyCursorKindKeepsItsPlaceAcrossAUserLayoutSavedAndLoaded)
{
    const QVariant oldMyFiles = qApp->property("MyFilesPath");
    qApp->setProperty("MyFilesPath", target.path());
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<SaveLayoutDialog*>(QApplication::activeModalWidget())) {
            dialog->nameLineEdit()->setText(QStringLiteral("moved"));
            dialog->accept();
        }
    });
    answer.start(10);
    window->tabWidget()->slotSaveSheet();
    answer.stop();
    qApp->setProperty("MyFilesPath", oldMyFiles);
    const QString saved = target.filePath(QStringLiteral("db/layouts/moved.xml"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    HLayoutDoc doc;
    doc.load(saved);
    // Every link the layout keeps joins two cursors it holds: a link to a cursor left out fails when loaded.
    QSet<int> held;
    for (const auto& sheet : qAsConst(doc.windows.first()))
        for (const StViewInfo* view : sheet.views)
            for (const StCursorInfo* cursor : view->cursors)
                held.insert(cursor->id);
    ASSERT_FALSE(doc.cursorLinks.isEmpty()) << "the sheet's cursors are linked";
    for (const HLayoutDoc::CursorLink* link : qAsConst(doc.cursorLinks))
        EXPECT_TRUE(held.contains(link->cursorIdA) && held.contains(link->cursorIdB))
            << "a link of cursor " << link->cursorIdA << " to cursor " << link->cursorIdB;
    window->tabWidget()->loadLayoutDoc(doc);
    QApplication::processEvents();
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    // The layout holds no annotation: the annotation box alone is left out.
    QStringList left;
    const CursorPlaces back = cursorPlacesOf(window, window->fileId());
    for (const QString& key : moved.points.keys())
        if (!back.points.contains(key))
            left << key;
    ASSERT_EQ(left.size(), 1) << qPrintable(left.join(QLatin1Char(' ')));
    for (const QString& key : left)
        EXPECT_EQ(moved.kindOf.value(key), int(zor::enums::CursorType::BOX)) << qPrintable(key);
    expectEveryCursorBack(window, left);
}
