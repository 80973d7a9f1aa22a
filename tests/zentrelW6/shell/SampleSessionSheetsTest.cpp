// Save Session tells the user what the session keeps: the saving window's sheets, and for the other windows the
// sheets their files store. The question names the windows whose sheets would not come back as they are, and a
// session loaded afterwards brings back exactly what it said, drawn: the views draw their recordings and the TOFD
// window's gates stand where its file's settings put them on the ruler.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/model/Units.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/tofd/HTOFDView.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/shell/FileDialogAnswer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QColor>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using zor::shelltest::spin;

ZentrelMainWindow* windowShowing(const QString& path)
{
    for (ZentrelMainWindow* window : zor::shelltest::container().windows())
        if (!window->fileId().isEmpty() && zor::shelltest::pathOf(window->fileId()) == path)
            return window;
    return nullptr;
}

// The gate of that short name in the open file's session. Inside a transaction.
zor::session::Cursor* gateOf(const QString& fileId, const QString& shortName)
{
    zor::config::File* file = zor::shelltest::fileWithId(fileId);
    auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
    if (!session)
        return nullptr;
    for (zor::param::Param* child : session->cursors.children())
        if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
            cursor && cursor->cursorType.get().value() == zor::enums::CursorType::GATE &&
            cursor->shortName.get().value() == shortName)
            return cursor;
    return nullptr;
}

// The short names of the gates of the open file's session.
QStringList gatesOf(const QString& fileId)
{
    zor::param::Transaction guard;
    QStringList names;
    zor::config::File* file = zor::shelltest::fileWithId(fileId);
    if (auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr)
        for (zor::param::Param* child : session->cursors.children())
            if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
                cursor && cursor->cursorType.get().value() == zor::enums::CursorType::GATE)
                names << cursor->shortName.get().value();
    return names;
}

// The sound paths of a gate's ends, as its settings hold them; empty without the gate.
QList<double> gateEnds(const QString& fileId, const QString& shortName)
{
    zor::param::Transaction guard;
    QList<double> ends;
    if (zor::session::Cursor* gate = gateOf(fileId, shortName))
        for (zor::session::CursorPos* end : gate->points())
            ends << end->metalPath();
    return ends;
}

// Moves both ends of a gate along the sound path, as its view cursor writes them.
void moveGateAlongThePath(const QString& fileId, const QString& shortName, double start, double stop)
{
    zor::param::Transaction guard;
    zor::session::Cursor* gate = gateOf(fileId, shortName);
    ASSERT_TRUE(gate && gate->pointQty.get().value() == 2);
    gate->point[1u]->metalPathLeaf().setValue(zor::datatype::TravelLength(stop));
    gate->point[0u]->metalPathLeaf().setValue(zor::datatype::TravelLength(start));
}

HViewFrame* frameShowing(QWidget* window, HView* view)
{
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (frame->view() == view)
            return frame;
    return nullptr;
}

// The columns of the A-scan where the ruler along it (above or below) reads the gate's ends: where a user reading the
// ruler finds the gate's settings. Empty without a shown ruler of the sound path or the gate.
QList<double> rulerColumnsOf(QWidget* window, HAScan* aScan, const QString& shortName)
{
    HViewFrame* frame = frameShowing(window, aScan);
    Ruler* ruler = nullptr;
    for (Ruler* along : {frame ? frame->topRuler() : nullptr, frame ? frame->bottomRuler() : nullptr})
        if (along && along->isVisible())
            ruler = along;
    if (!ruler || !aScan->widget())
        return {};
    const int origin = ruler->mapTo(window, QPoint(0, 0)).x() - aScan->widget()->mapTo(window, QPoint(0, 0)).x();
    QList<double> columns;
    zor::param::Transaction guard;
    zor::session::Cursor* gate = gateOf(aScan->fileKey(), shortName);
    if (!gate)
        return {};
    if (ruler->axis().type() != zor::enums::Axis::METAL_PATH)
        return {};
    // The ruler reads the sound path in millimetres, or its time of flight there and back in microseconds.
    const double velocity = zor::view::viewScan(aScan->viewDataDims()).velocity.get().value();
    for (zor::session::CursorPos* end : gate->points()) {
        const double path = end->metalPath();
        double value = path;
        if (ruler->unit() == zor::datatype::Microsecond)
            value = 2.0 * path / velocity;
        else if (ruler->unit() != zor::datatype::Millimetre)
            return {};
        const double fraction = ruler->interpolator().inverse(value);
        columns << origin + (ruler->isInverted() ? 1.0 - fraction : fraction) * (ruler->width() - 1);
    }
    return columns;
}

// The runs of a colour along the row of the picture that holds the most of it (a gate's segment across the
// A-scan), gaps of up to 3 pixels bridged (the trace drawn across it); runs of fewer than 6 pixels are left out.
QList<QPair<int, int>> runsOf(const QImage& picture, QRgb colour)
{
    int row = -1;
    int most = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int n = 0;
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u) ? 1 : 0;
        if (n > most) {
            most = n;
            row = y;
        }
    }
    QList<QPair<int, int>> runs;
    int first = -1;
    int last = -1;
    const auto close = [&] {
        if (first >= 0 && last - first + 1 >= 6)
            runs.append({first, last});
        first = -1;
    };
    for (int x = 0; row >= 0 && x < picture.width(); ++x) {
        if ((picture.pixel(x, row) | 0xFF000000u) != (colour | 0xFF000000u))
            continue;
        if (first >= 0 && x - last > 4)
            close();
        if (first < 0)
            first = x;
        last = x;
    }
    close();
    return runs;
}

QString runsText(const QList<QPair<int, int>>& runs)
{
    QStringList parts;
    for (const auto& [from, to] : runs)
        parts << QStringLiteral("%1-%2").arg(from).arg(to);
    return parts.join(QLatin1Char(' '));
}

// The bright lines down a TOFD picture: runs of columns lighter than the picture's middle grey by a fifth of the
// scale in at least 4 of 5 rows taken between a tenth and nine tenths of its height. The plate's lateral wave and
// its back wall run the whole scan so.
int brightStripes(const QImage& image)
{
    const int rows = 20;
    const auto rowOf = [&](int k) { return image.height() / 10 + k * image.height() * 8 / 10 / rows; };
    std::vector<int> lightness;
    for (int x = 0; x < image.width(); ++x)
        for (int k = 0; k < rows; ++k)
            lightness.push_back(QColor(image.pixel(x, rowOf(k))).lightness());
    if (lightness.empty())
        return 0;
    std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2, lightness.end());
    const int bright = lightness[lightness.size() / 2] + 51;
    int stripes = 0;
    bool inStripe = false;
    for (int x = 0; x < image.width(); ++x) {
        int lit = 0;
        for (int k = 0; k < rows; ++k)
            lit += QColor(image.pixel(x, rowOf(k))).lightness() > bright ? 1 : 0;
        const bool stripe = lit >= rows * 4 / 5;
        stripes += stripe && !inStripe ? 1 : 0;
        inStripe = stripe;
    }
    return stripes;
}

// What the reloaded TOFD window shows: its TOFD view and A-scan draw the recording (the TOFD view in its palette,
// with the plate's bright lines down the scan; the A-scan's trace), and every gate of its file is a segment across
// the A-scan from the ruler's column of its start to that of its stop. Fails with what is not so.
::testing::AssertionResult tofdWindowDrawn(ZentrelMainWindow* window)
{
    const QStringList gates = gatesOf(window->fileId());
    if (gates.size() < 2)
        return ::testing::AssertionFailure() << "the file has " << gates.size() << " gates, the sample two";
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    HTOFDView* tofd = zor::shelltest::viewOf<HTOFDView>(window);
    if (!aScan || !tofd || !aScan->widget() || !tofd->widget())
        return ::testing::AssertionFailure() << "the window does not show one A-scan and one TOFD view";
    const QSet<QRgb> palette = zor::shelltest::paletteColours(tofd);
    QString wrong;
    const auto drawn = [&] {
        wrong.clear();
        const QImage picture = aScan->widget()->grab().toImage();
        const int trace = zor::shelltest::countColour(picture, QRgb(viewAppearance.aScanLineColor));
        if (trace <= picture.width() / 2)
            wrong += QStringLiteral("the A-scan's trace has %1 pixels; ").arg(trace);
        const QImage image = tofd->widget()->grab().toImage();
        int inPalette = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inPalette += palette.contains(image.pixel(x, y) | 0xFF000000u) ? 1 : 0;
        const int stripes = brightStripes(image);
        if (inPalette < image.width() * image.height() * 3 / 4 || stripes < 2)
            wrong += QStringLiteral("the TOFD view has %1 of %2 pixels in palette colours and %3 bright stripes; ")
                         .arg(inPalette)
                         .arg(image.width() * image.height())
                         .arg(stripes);
        for (const QString& gate : gates) {
            HViewCursor* cursor = nullptr;
            {
                zor::param::Transaction guard;
                zor::session::Cursor* settings = gateOf(aScan->fileKey(), gate);
                for (int i = 0; settings && i < aScan->cursorManager().count(); ++i)
                    if (aScan->cursorManager().cursorAt(i)->name() == settings->objectName())
                        cursor = aScan->cursorManager().cursorAt(i);
            }
            const QList<double> columns = rulerColumnsOf(window, aScan, gate);
            if (!cursor || columns.size() != 2) {
                wrong += gate + QStringLiteral(" has no cursor or no place on the ruler; ");
                continue;
            }
            const QList<QPair<int, int>> runs = runsOf(picture, cursor->color());
            const bool found = std::any_of(runs.begin(), runs.end(), [&](const QPair<int, int>& run) {
                return std::abs(run.first - std::min(columns[0], columns[1])) <= 1.5 &&
                       std::abs(run.second - std::max(columns[0], columns[1])) <= 1.5;
            });
            if (!found)
                wrong += QStringLiteral("%1 belongs at columns %2-%3 by the ruler, its colour is drawn at %4; ")
                             .arg(gate)
                             .arg(columns[0], 0, 'f', 1)
                             .arg(columns[1], 0, 'f', 1)
                             .arg(runsText(runs));
        }
        return wrong.isEmpty();
    };
    if (spin(drawn, 20000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(wrong);
}

// What a reloaded window of the plate shows on its first sheet: the fan in palette colours, the A-scan's trace and
// the C-scan's band at the hole. Fails with what is missing.
::testing::AssertionResult plateWindowDrawn(ZentrelMainWindow* window)
{
    auto* fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    if (!fan || !aScan || !cScan || !aScan->widget() || !cScan->widget())
        return ::testing::AssertionFailure() << "the window does not show one view of each kind";
    // The cursors are drawn over the pictures: hidden, the pictures show the data alone.
    for (HView* view : std::initializer_list<HView*>{fan, aScan, cScan})
        zor::shelltest::hideCursors(view);
    QString wrong;
    const auto drawn = [&] {
        wrong.clear();
        const zor::shelltest::FanLook look =
            zor::shelltest::lookAtTheFan(fan, window, window->grab().toImage(), zor::shelltest::paletteColours(fan));
        if (look.inside < 60 || look.insideInPalette < look.inside)
            wrong += QStringLiteral("the fan has %1 of %2 points in palette colours; ")
                         .arg(look.insideInPalette)
                         .arg(look.inside);
        const QImage trace = aScan->widget()->grab().toImage();
        if (zor::shelltest::countColour(trace, QRgb(viewAppearance.aScanLineColor)) <= trace.width() / 2)
            wrong += QStringLiteral("the A-scan has no trace; ");
        const zor::shelltest::Band band = zor::shelltest::bandOf(
            cScan->widget()->grab().toImage(), zor::shelltest::paletteRanks(cScan->viewState().colorTable));
        if (!band.shown())
            wrong += QStringLiteral("the C-scan's band is in %1 of %2 rows; ").arg(band.rowsWithTheHole).arg(band.rows);
        return wrong.isEmpty();
    };
    if (spin(drawn, 20000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(wrong);
}

class SampleSessionSheetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plate = dir.filePath(QStringLiteral("plate.duzozi"));
        tofd = dir.filePath(QStringLiteral("tofdplate.duzozi"));
        const QString samples = QFileInfo(zor::shelltest::samplePath()).absolutePath();
        ASSERT_TRUE(QFile::copy(samples + QStringLiteral("/plate.duzozi"), plate));
        ASSERT_TRUE(QFile::copy(samples + QStringLiteral("/tofdplate.duzozi"), tofd));
        saving = zor::shelltest::openSampleWindow(plate);
        ASSERT_NE(saving, nullptr);
        ASSERT_TRUE(saving->openFile(tofd));
        other = windowShowing(tofd);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other, saving);
        // The user's first click, once the views have settled: from here on a change of the sheets is the user's.
        zor::shelltest::settledSheet(saving);
        zor::shelltest::settledSheet(other);
        QTabBar* bar = saving->tabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }
    // Save Session in the saving window, the question (if any) answered so and its text kept; answers what the
    // command returned.
    bool saveSession(QMessageBox::StandardButton answer, QStringList& asked)
    {
        zor::shelltest::FileDialogAnswer dialog(session);
        zor::shelltest::Answers answers({answer});
        const bool saved = saving->saveSessionAs();
        asked = answers.texts;
        return saved;
    }

    QTemporaryDir dir;
    QString plate;
    QString tofd;
    QString session = dir.filePath(QStringLiteral("two.utsession"));
    // Where G1 of the TOFD recording is moved: past G2, still on the A-scan (sound paths in mm).
    const QPair<double, double> movedG1{39.0, 42.0};
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* saving = nullptr;
    ZentrelMainWindow* other = nullptr;
};

TEST_F(SampleSessionSheetsTest, theQuestionNamesTheOtherWindowWhoseSheetsChangedAndTheLoadedSessionShowsWhatItSaid)
{
    // Both windows get a second sheet, and G1 moves in the other one; only the saving window's sheets go into the
    // session, the other file comes back as it is stored.
    const QList<double> storedG1 = gateEnds(other->fileId(), QStringLiteral("G1"));
    ASSERT_EQ(storedG1.size(), 2);
    moveGateAlongThePath(other->fileId(), QStringLiteral("G1"), movedG1.first, movedG1.second);
    ASSERT_NE(gateEnds(other->fileId(), QStringLiteral("G1")), storedG1);
    saving->tabWidget()->slotAddTab();
    other->tabWidget()->slotAddTab();
    ASSERT_EQ(saving->tabWidget()->count(), 2);
    ASSERT_EQ(other->tabWidget()->count(), 2);

    QStringList cancelled;
    EXPECT_FALSE(saveSession(QMessageBox::Cancel, cancelled));
    ASSERT_EQ(cancelled.size(), 1) << "one question before the file dialog";
    EXPECT_TRUE(cancelled.first().contains(QStringLiteral("    tofdplate.duzozi  ("))) << qPrintable(cancelled.first());
    EXPECT_FALSE(cancelled.first().contains(QStringLiteral("    plate.duzozi"))) << "not the saving window";
    EXPECT_FALSE(QFileInfo::exists(session)) << "Cancel writes nothing";

    QStringList agreed;
    EXPECT_TRUE(saveSession(QMessageBox::Save, agreed));
    EXPECT_EQ(agreed, cancelled);
    ASSERT_TRUE(QFileInfo::exists(session));

    // Loaded into a fresh window: the saving window's two sheets, the other file on the one sheet its file stores.
    zor::shelltest::closeEveryWindowAndFile();
    ZentrelMainWindow* loader = zor::shelltest::showSampleWindow();
    loader->loadSession(session);
    ZentrelMainWindow* plateWindow = nullptr;
    ZentrelMainWindow* tofdWindow = nullptr;
    ASSERT_TRUE(spin([&] {
        plateWindow = windowShowing(plate);
        tofdWindow = windowShowing(tofd);
        return plateWindow && tofdWindow;
    }));
    EXPECT_EQ(plateWindow->tabWidget()->count(), 2);
    EXPECT_EQ(tofdWindow->tabWidget()->count(), 1) << "as the question said: the sheets its file stores";
    // What the windows show: the plate's views drawn, the TOFD recording drawn with its gates where its file's
    // settings put them on the ruler, G1 not where it was moved.
    EXPECT_EQ(gateEnds(tofdWindow->fileId(), QStringLiteral("G1")), storedG1);
    EXPECT_TRUE(plateWindowDrawn(plateWindow));
    EXPECT_TRUE(tofdWindowDrawn(tofdWindow));
}

TEST_F(SampleSessionSheetsTest, noQuestionWhenEveryOtherWindowComesBackAsItIsAndAfterTheOtherFileStoredItsSheets)
{
    saving->tabWidget()->slotAddTab();
    QStringList untouched;
    EXPECT_TRUE(saveSession(QMessageBox::Save, untouched));
    EXPECT_TRUE(untouched.isEmpty()) << qPrintable(untouched.join(QLatin1Char('\n')));

    // The other window's sheets and its G1 change, then its file is saved: they are stored, the session brings them
    // back.
    other->tabWidget()->slotAddTab();
    moveGateAlongThePath(other->fileId(), QStringLiteral("G1"), movedG1.first, movedG1.second);
    ASSERT_TRUE(other->saveFile(other->fileId()));
    QFile::remove(session);
    QStringList stored;
    EXPECT_TRUE(saveSession(QMessageBox::Save, stored));
    EXPECT_TRUE(stored.isEmpty()) << qPrintable(stored.join(QLatin1Char('\n')));
    zor::shelltest::closeEveryWindowAndFile();
    ZentrelMainWindow* loader = zor::shelltest::showSampleWindow();
    loader->loadSession(session);
    ZentrelMainWindow* tofdWindow = nullptr;
    ZentrelMainWindow* plateWindow = nullptr;
    ASSERT_TRUE(spin([&] {
        plateWindow = windowShowing(plate);
        tofdWindow = windowShowing(tofd);
        return plateWindow && tofdWindow;
    }));
    EXPECT_EQ(tofdWindow->tabWidget()->count(), 2);
    // What the windows show: the plate's views drawn, the TOFD recording drawn on its first sheet with G1 where it
    // was moved and saved, by the ruler.
    const QList<double> g1 = gateEnds(tofdWindow->fileId(), QStringLiteral("G1"));
    ASSERT_EQ(g1.size(), 2);
    EXPECT_NEAR(g1[0], movedG1.first, 1e-6);
    EXPECT_NEAR(g1[1], movedG1.second, 1e-6);
    EXPECT_EQ(tofdWindow->tabWidget()->currentIndex(), 0);
    EXPECT_TRUE(plateWindowDrawn(plateWindow));
    EXPECT_TRUE(tofdWindowDrawn(tofdWindow));
}

} // namespace
