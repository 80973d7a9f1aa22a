// Where the sample's gates stand when a file is saved and opened again, also when it is saved before its views drew.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "config/scan/Scan.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using zor::shelltest::GatePositions;
using zor::shelltest::gatePositionsOf;

namespace {

// Moves both ends of the gate of that short name along the sound path, as its view cursor writes them.
void moveGate(const QString& fileId, const QString& shortName, double start, double stop)
{
    zor::param::Transaction guard;
    auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(fileId));
    auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
    ASSERT_TRUE(session);
    zor::session::Cursor* gate = nullptr;
    for (zor::param::Param* child : session->cursors.children())
        if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
            cursor && cursor->shortName.get().value() == shortName)
            gate = cursor;
    ASSERT_TRUE(gate && gate->pointQty.get().value() == 2);
    gate->point[1u]->metalPathLeaf().setValue(zor::datatype::TravelLength(stop));
    gate->point[0u]->metalPathLeaf().setValue(zor::datatype::TravelLength(start));
}

// The C-scan as the server shows it, its cursors hidden, once it holds the same picture twice in a row and that
// picture is not `unlike`.
QImage settledCScan(QWidget* window, const QImage& unlike)
{
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    if (!cScan || !cScan->widget())
        return QImage();
    zor::shelltest::hideCursors(cScan);
    QImage picture;
    zor::shelltest::spin(
        [&] {
            const QImage earlier = zor::shelltest::onScreen(cScan->widget());
            QTest::qWait(200);
            picture = zor::shelltest::onScreen(cScan->widget());
            return !picture.isNull() && picture == earlier && picture != unlike;
        },
        20000);
    return picture;
}

QString saveAtOnce(ZentrelMainWindow* window, const QTemporaryDir& folder, const QString& name)
{
    const QString path = QFileInfo(folder.filePath(name)).absoluteFilePath();
    return window->saveFileTo(QFileInfo(path), window->fileId()) ? path : QString();
}

} // namespace

TEST(SampleGateTest, aMovedGateIsWhereItWasSavedFromTheOpeningOnAndASaveMadeAtOnceKeepsIt)
{
    zor::shelltest::SampleCopy sample;
    QTemporaryDir target;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    const zor::shelltest::SampleViews placed = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(placed.missing.isEmpty()) << "the sample's views draw, but not " << qPrintable(placed.missing);

    // G1, the C-scan's gate, moved from the hole near the surface onto the deeper one: the C-scan changes.
    moveGate(window->fileId(), QStringLiteral("G1"), 12.5, 15.5);
    const QImage moved = settledCScan(window, placed.cScan);
    ASSERT_FALSE(moved.isNull());
    ASSERT_NE(moved, placed.cScan) << "the C-scan shows the gate moved";
    const GatePositions gates = gatePositionsOf(window->fileId());
    ASSERT_EQ(gates.value(QStringLiteral("G1")).value(0).second, 12.5);
    const QString saved = saveAtOnce(window, target, QStringLiteral("moved.duzozi"));
    ASSERT_FALSE(saved.isEmpty());
    zor::shelltest::closeEveryWindowAndFile();

    // Opened again, the gates stand where they were saved before the views have drawn once, and a copy saved then
    // keeps them.
    ZentrelMainWindow* reopened = zor::shelltest::openSampleWindow(saved);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(gatePositionsOf(reopened->fileId()), gates) << "before the first drawing";
    const QString again = saveAtOnce(reopened, target, QStringLiteral("again.duzozi"));
    ASSERT_FALSE(again.isEmpty());
    zor::shelltest::closeEveryWindowAndFile();

    ZentrelMainWindow* last = zor::shelltest::openSampleWindow(again);
    ASSERT_NE(last, nullptr);
    const QImage shownAgain = settledCScan(last, QImage());
    EXPECT_TRUE(zor::shelltest::samePicture(shownAgain, moved)) << "the C-scan on the moved gate";
    EXPECT_EQ(gatePositionsOf(last->fileId()), gates) << "after the views drew";
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

TEST(SampleGateTest, theSampleSavedBeforeItsViewsDrewReopensWithItsGatesInTheirDefaultPlaces)
{
    zor::shelltest::SampleCopy sample;
    QTemporaryDir target;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    // The layout's gates are new: they have no place until their view first lays out its cursors.
    const GatePositions unplaced = gatePositionsOf(window->fileId());
    ASSERT_EQ(unplaced.size(), 2);
    for (const auto& points : unplaced)
        for (const auto& point : points)
            EXPECT_EQ(point.second, 0.0);
    const QString saved = saveAtOnce(window, target, QStringLiteral("atOnce.duzozi"));
    ASSERT_FALSE(saved.isEmpty());
    const zor::shelltest::SampleViews original = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(original.missing.isEmpty()) << qPrintable(original.missing);
    const GatePositions gates = gatePositionsOf(window->fileId());
    zor::shelltest::closeEveryWindowAndFile();

    ZentrelMainWindow* reopened = zor::shelltest::openSampleWindow(saved);
    ASSERT_NE(reopened, nullptr);
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(reopened);
    ASSERT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    const GatePositions expected{
        {QStringLiteral("G1"), {{gates.value("G1").value(0).first, 6.0}, {gates.value("G1").value(1).first, 10.0}}},
        {QStringLiteral("G2"), {{gates.value("G2").value(0).first, 12.0}, {gates.value("G2").value(1).first, 16.0}}}};
    EXPECT_EQ(gates, expected) << "the original's default places";
    EXPECT_EQ(gatePositionsOf(reopened->fileId()), gates);
    EXPECT_TRUE(zor::shelltest::samePicture(drawn.cScan, original.cScan)) << "the C-scan on G1";
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

namespace {

// The sample opened, its views drawn and saved at once into target, then its four stored gate ends (G1's two,
// G2's two) given these paths; an empty value keeps the saved one. Answers the file, empty on failure.
QString savedWithStoredPaths(const QTemporaryDir& target, const QStringList& values)
{
    zor::shelltest::SampleCopy sample;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    if (!window || !zor::shelltest::sampleViewsDrawn(window).missing.isEmpty())
        return QString();
    const QString saved = saveAtOnce(window, target, QStringLiteral("damaged.duzozi"));
    zor::shelltest::closeEveryWindowAndFile();
    if (saved.isEmpty())
        return QString();
    zor::Storage storage(saved, zor::Storage::ReadWrite);
    QString layout = QString::fromUtf8(storage.value(QStringLiteral("sessionLayout")).toByteArray());
    // The gates' stored ends: the points that keep a path and a level only (other cursors keep every coordinate).
    const QRegularExpression gateEnd(QStringLiteral("<point (?![^>]*focalLaw=)[^>]*>"));
    const QRegularExpression path(QStringLiteral("metalPath=\"[^\"]*\""));
    QList<QRegularExpressionMatch> ends;
    for (QRegularExpressionMatchIterator it = gateEnd.globalMatch(layout); it.hasNext();)
        ends.append(it.next());
    if (ends.size() != values.size())
        return QString();
    // From the last end back, so that the places of the earlier ones hold.
    for (int i = ends.size() - 1; i >= 0; --i) {
        if (values.at(i).isEmpty())
            continue;
        QString end = ends.at(i).captured();
        end.replace(path, QStringLiteral("metalPath=\"%1\"").arg(values.at(i)));
        layout.replace(ends.at(i).capturedStart(), ends.at(i).capturedLength(), end);
    }
    storage.setValue(QStringLiteral("sessionLayout"), layout.toUtf8());
    storage.close(true);
    return saved;
}

} // namespace

TEST(SampleGateTest, storedGateEndsThatAreNoPathsOrLieFarOutsideTheBeamOpenAsDefaultOrClampedGates)
{
    QTemporaryDir target;
    zor::shelltest::ShownMessages shown;
    // G1's ends are no numbers; G2's lie far beyond the beam's end.
    const QString saved = savedWithStoredPaths(
        target, {QStringLiteral("x"), QStringLiteral("nan"), QStringLiteral("1e300"), QStringLiteral("-1e300")});
    ASSERT_FALSE(saved.isEmpty()) << "two ends of two gates";

    ZentrelMainWindow* reopened = zor::shelltest::openSampleWindow(saved);
    ASSERT_NE(reopened, nullptr);
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(reopened);
    EXPECT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    const GatePositions gates = gatePositionsOf(reopened->fileId());
    ASSERT_EQ(gates.value(QStringLiteral("G1")).size(), 2);
    EXPECT_EQ(gates.value(QStringLiteral("G1")).value(0).second, 6.0) << "G1 in its default place";
    EXPECT_EQ(gates.value(QStringLiteral("G1")).value(1).second, 10.0);
    for (const auto& point : gates.value(QStringLiteral("G2"))) {
        EXPECT_GE(point.first, 0) << "G2's ends stay on the beam";
        EXPECT_LT(point.first, 1024);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

TEST(SampleGateTest, aGateWithOneStoredEndThatIsNoPathOpensWholeInItsDefaultPlace)
{
    QTemporaryDir target;
    zor::shelltest::ShownMessages shown;
    // G1's first end damaged, its second and G2's as saved.
    const QString saved = savedWithStoredPaths(target, {QStringLiteral("x"), QString(), QString(), QString()});
    ASSERT_FALSE(saved.isEmpty()) << "two ends of two gates";

    ZentrelMainWindow* reopened = zor::shelltest::openSampleWindow(saved);
    ASSERT_NE(reopened, nullptr);
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(reopened);
    EXPECT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    const GatePositions gates = gatePositionsOf(reopened->fileId());
    ASSERT_EQ(gates.value(QStringLiteral("G1")).size(), 2);
    EXPECT_EQ(gates.value(QStringLiteral("G1")).value(0).second, 6.0) << "G1 in its default place, not half restored";
    EXPECT_EQ(gates.value(QStringLiteral("G1")).value(1).second, 10.0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

// A file whose G1 ends are stored the wrong way round and whose G2 ends lie beyond the recorded sound path: the
// reopened gates have their ends in order, on the beam, and the views search and draw those ends.
TEST(SampleGateTest, storedGateEndsOnTheWrongSideOrOffTheBeamOpenInOrderOnTheBeam)
{
    QTemporaryDir target;
    zor::shelltest::ShownMessages shown;
    const QString saved = savedWithStoredPaths(
        target, {QStringLiteral("12"), QStringLiteral("6"), QStringLiteral("-50"), QStringLiteral("999")});
    ASSERT_FALSE(saved.isEmpty()) << "two ends of two gates";

    ZentrelMainWindow* reopened = zor::shelltest::openSampleWindow(saved);
    ASSERT_NE(reopened, nullptr);
    double first = 0;
    double last = 0;
    int lastSample = -1;
    {
        zor::param::Transaction guard;
        auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(reopened->fileId()));
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        for (zor::param::Param* child : session->cursors.children())
            if (auto* gate = dynamic_cast<zor::session::Gate*>(child);
                gate && gate->shortName.get().value() == QLatin1String("G2")) {
                ASSERT_TRUE(gate->pathRange(first, last));
                lastSample = int(gate->scan()->bucketsPerBeam.get().value()) - 1;
            }
    }
    const GatePositions gates = gatePositionsOf(reopened->fileId());
    ASSERT_EQ(gates.value(QStringLiteral("G1")).size(), 2);
    ASSERT_EQ(gates.value(QStringLiteral("G2")).size(), 2);
    EXPECT_EQ(gates.value(QStringLiteral("G1")).value(0).second, 6.0) << "G1 from 6 mm";
    EXPECT_EQ(gates.value(QStringLiteral("G1")).value(1).second, 12.0) << "to 12 mm";
    EXPECT_EQ(gates.value(QStringLiteral("G2")).value(0).second, first) << "G2 from the beam's first path";
    EXPECT_EQ(gates.value(QStringLiteral("G2")).value(1).second, last) << "to its last";
    EXPECT_EQ(gates.value(QStringLiteral("G2")).value(1).first, lastSample) << "the last sample, where it draws";
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}

// The A-scan's gate labels lie clear of each other, in a 1600 x 1200 window: as the sample opens (G1's reading ran
// into G2's label there), with G2 just past G1's end on its level, and both by the right end, where G2's label goes
// left of it onto G1's; whichever gate is current. No pixel of the picture lies under two labels' boxes.
TEST(SampleGateTest, theAScansGateLabelsLieClearOfEachOther)
{
    zor::shelltest::SampleCopy sample;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    window->showNormal();
    window->resize(1600, 1200);
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    auto* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_NE(aScan, nullptr);
    HViewCursorManager& cursors = aScan->cursorManager();
    const auto gate = [&](const QString& shortName) -> HViewCursor* {
        zor::param::Transaction guard;
        auto& session = dynamic_cast<zor::session::Session&>(
            dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(window->fileId()))
                ->session());
        for (int i = 0; i < cursors.count(); ++i) {
            zor::session::Cursor* cursor = session.cursorByName(cursors.cursorAt(i)->name());
            if (cursor && cursor->shortName.get().value() == shortName)
                return cursors.cursorAt(i);
        }
        return nullptr;
    };
    HViewCursor* g1 = gate(QStringLiteral("G1"));
    HViewCursor* g2 = gate(QStringLiteral("G2"));
    ASSERT_TRUE(g1 && g2);
    float lo = 0.0f;
    float hi = 0.0f;
    g1->horizontalLimits(lo, hi);
    ASSERT_GT(hi, lo);
    const GatePositions opened = gatePositionsOf(window->fileId());
    // Both at the level the sample opens G1 at, where their labels share rows.
    const double level = 25.0;
    const double g1Start = opened.value("G1").value(0).second;
    const double g1Stop = opened.value("G1").value(1).second;
    // Where G1 and G2 stand (sound paths).
    struct Place
    {
        const char* name;
        double g1Start, g1Stop, g2Start, g2Stop;
    };
    const double span = hi - lo;
    const std::vector<Place> places{
        {"as opened", g1Start, g1Stop, opened.value("G2").value(0).second, opened.value("G2").value(1).second},
        {"G2 just past G1", g1Start, g1Stop, g1Stop + 0.005 * span, g1Stop + 0.03 * span},
        {"both by the right end", hi - 0.2 * span, hi - 0.06 * span, hi - 0.05 * span, hi - 0.005 * span}};
    for (const Place& place : places) {
        moveGate(window->fileId(), QStringLiteral("G1"), place.g1Start, place.g1Stop);
        moveGate(window->fileId(), QStringLiteral("G2"), place.g2Start, place.g2Stop);
        {
            zor::param::Transaction guard;
            auto& session = dynamic_cast<zor::session::Session&>(
                dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(window->fileId()))
                    ->session());
            for (HViewCursor* shownGate : {g1, g2})
                for (unsigned end : {0u, 1u})
                    session.cursorByName(shownGate->name())
                        ->point[end]
                        ->amplitudeLeaf()
                        .setValue(zor::datatype::Amplitude(level));
        }
        for (HViewCursor* current : {g1, g2}) {
            SCOPED_TRACE(std::string(place.name) + ", current " + (current == g1 ? "G1" : "G2"));
            cursors.setCurrentCursor(cursors.indexOfCursor(current->name()));
            // Both drawn on their places, the ends' pixels the view gives their points, on the picture as laid out.
            ASSERT_TRUE(zor::shelltest::spin([&] {
                QCoreApplication::processEvents();
                if (aScan->widget()->size() != QSize(aScan->viewState().imageWidth, aScan->viewState().imageHeight))
                    return false;
                zor::param::Transaction guard;
                auto& session = dynamic_cast<zor::session::Session&>(
                    dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(window->fileId()))
                        ->session());
                for (HViewCursor* shownGate : {g1, g2}) {
                    int x = 0;
                    int y = 0;
                    shownGate->pixelOfPosition(session.cursorByName(shownGate->name())->point[1u], x, y);
                    if (shownGate->position3() != QPoint(x, y) && shownGate->position2() != QPoint(x, y))
                        return false;
                }
                return true;
            })) << "the gates drawn where they stand";
            // The picture with the gates and their labels, against the same without them, once the view drew them.
            QImage with;
            zor::shelltest::LabelPixels labels;
            EXPECT_TRUE(zor::shelltest::spin([&] {
                QCoreApplication::processEvents();
                with = aScan->widget()->grab().toImage();
                g1->setVisible(false);
                g2->setVisible(false);
                const QImage without = aScan->widget()->grab().toImage();
                g1->setVisible(true);
                g2->setVisible(true);
                labels = zor::shelltest::pixelsUnderLabels(with, without);
                return labels.once > 200;
            })) << "their labels drawn on the picture of "
                << with.width() << " x " << with.height() << ": " << labels.once;
            EXPECT_EQ(labels.twice, 0) << "under two labels";
        }
    }
    zor::shelltest::closeEveryWindowAndFile();
    EXPECT_TRUE(shown.messages.isEmpty());
}
