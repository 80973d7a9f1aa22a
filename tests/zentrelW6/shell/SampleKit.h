#pragma once

#include "views/class/HViewFrame.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemView>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QRgb>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

class HAScan;
class HCScan;
class HViewTag;
class HView;
class HViewCursor;

namespace zor::view {
class HSLScan;
}
namespace zor::session {
class CursorPos;
}

// A point of a gate as a failed check prints it: its sample and sound path.
inline void PrintTo(const QPair<int, double>& point, std::ostream* out)
{
    *out << "(sample " << point.first << ", " << point.second << " mm)";
}

namespace zor::shelltest {

// A copy of the build's sample recording in a folder of its own, so that a test may save over it.
struct SampleCopy
{
    SampleCopy();
    QString path() const { return dir.filePath(QStringLiteral("plate.duzozi")); }
    QTemporaryDir dir;
};

// The build's sample recording and its configuration.
QString samplePath();
QString sampleConfigurationPath();

// A new main window on the X server, 1280 x 960 at the screen's corner and exposed. The server keeps its contents
// while the windows of other tests on the same display cover it.
ZentrelMainWindow* showSampleWindow();
// The same, with a file opened in it; nullptr when the window refused the file.
ZentrelMainWindow* openSampleWindow(const QString& path);
// Has the X server keep the whole picture of the window (backing store), whatever covers it, without drawing it.
void keepOnServer(QWidget* window);
// Gives a main window that the program made itself that size and place, has the server keep its contents and
// repaints it.
void placeOnServer(QWidget* window);

// What the X server holds of a widget of such a window, as the user would see it uncovered: the real window's
// pixels, not a rendering of the widget. A null image when the server could not give it.
QImage onScreen(QWidget* widget);
// How far the picture's pixels lie from its commonest colour, its background, in luminance: the most any pixel does
// (text drawn on it), -1 for no picture.
int contrastWithBackground(const QImage& picture);
// That contrast of a widget on the screen once it reaches the bound, or as it stands after ms.
int contrastOnScreen(QWidget* widget, int bound = 100, int ms = 5000);

// The views of the window's frames (a view is no child of its frame's widgets).
template <class V>
QList<V*> viewsOf(QWidget* window)
{
    QList<V*> views;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (V* view = dynamic_cast<V*>(frame->view()))
            views.append(view);
    return views;
}

// The window's only view of a kind, or nullptr.
template <class V>
V* viewOf(QWidget* window)
{
    const QList<V*> views = viewsOf<V>(window);
    return views.size() == 1 ? views.first() : nullptr;
}

// The gates of an open file's session by short name: where each point lies (sample and sound path).
using GatePositions = QMap<QString, QList<QPair<int, double>>>;
GatePositions gatePositionsOf(const QString& fileId);

// The palette's entries in use and a colour's highest place among them: the strongest echoes take the top.
constexpr int paletteEntries = 8190;
QHash<QRgb, int> paletteRanks(const QVector<QRgb>& table);
// The view's palette colours, opaque.
QSet<QRgb> paletteColours(HView* view);

int countColour(const QImage& picture, QRgb colour);

// The C-scan's strong palette colours (above half of the table) row by row of encoder steps.
struct Band
{
    int rows = 0;
    int rowsWithTheHole = 0;
    int strongPixels = 0;
    int all = 0;
    // The hole's band runs along the whole scan, and the weak beams stay weak.
    bool shown() const { return rows > 0 && rowsWithTheHole == rows && strongPixels > all / 20; }
};
Band bandOf(const QImage& picture, const QHash<QRgb, int>& ranks);

// Where a sample of a beam of the sectorial view lands in the window.
QPoint inWindow(zor::view::HSLScan* view, QWidget* window, int beam, int sample);
// The beam that the A-scan is extracted from (the sectorial view draws its cursor and the gates along it), or -1.
int extractedBeam(QWidget* window);
// Hides the view's cursors, which are drawn over the picture (the analysis crosshair lies on the fan).
void hideCursors(HView* view);
// The pixels of a view's picture under cursor labels, lightened by their half-white boxes: `with` the picture as
// shown, `without` the same picture without the labels' cursors. `once` counts those under one label's fill, `twice`
// those inside the area two labels' boxes share; a pixel too light to tell once from twice is not counted. -1 each
// for pictures of different sizes.
struct LabelPixels
{
    int once = 0;
    int twice = 0;
};
LabelPixels pixelsUnderLabels(const QImage& with, const QImage& without);

struct FanLook
{
    int inside = 0;
    int insideInPalette = 0;
};
// A grid of points inside the fan, away from its edges and off the extracted beam: those that carry a palette colour.
FanLook lookAtTheFan(zor::view::HSLScan* view, QWidget* window, const QImage& picture, const QSet<QRgb>& palette);

// What the X server shows of the sample's three views once they have drawn, their cursors hidden: waits up to `ms`
// for the fan in palette colours, the A-scan's trace in its line colour and the C-scan's band at the hole, then for
// the pictures to settle. `missing` says what did not draw (empty when all did).
struct SampleViews
{
    QImage fan;
    QImage aScan;
    QImage cScan;
    QString missing;
};
SampleViews sampleViewsDrawn(QWidget* window, int ms = 20000);

// The A-scan's info bar tags of a gate's group: the amplitude tag (labelled by the short name) and the three
// that follow it (surface, depth, sound path), in the order the bar holds them.
QList<HViewTag*> gateTags(HAScan* aScan, const QString& shortName);
// A tag as it looks with no value ("--"): a tag of no parameter beside it, of its label and size.
QImage dashesOf(HViewTag* tag);

// The A-scan's cursor of the C-scan's gate, when that gate is G1; none otherwise.
HViewCursor* g1CursorOf(HAScan* aScan, HCScan* cScan);
// The sound paths in the part of the C-scan's gate's start and stop; (0, 0) without a gate.
QPair<double, double> gateEndsOf(HCScan* cScan);

// The row of a settings page whose name reads `label`, looked up afresh (a page rebuilds its rows as its parameters
// change), in that column; invalid when none.
QPersistentModelIndex rowLabelled(const QAbstractItemView* tree, const QString& label, int column = 0);
// Where that row shows once the page has laid it out in sight.
QPoint placeOfRow(QAbstractItemView* tree, const QString& label, int column);

// A left-button drag through the window from one point to another, in steps, as the mouse makes it. A press that
// misses what it aims at starts dragging the cell itself, which runs until the drop: cancelled, the drag fails.
bool drag(QWidget* window, const QPoint& from, const QPoint& to);

// The amplitude (% of full screen height) that the file's recorded frame holds at a point: the sample of the point's
// beam in the frame of its scan frame, read beside the views. NaN where the recording has no such sample.
double recordedAmplitudeAt(const QString& fileId, zor::session::CursorPos& point);

// Each cursor row of a report's text (pdftotext -raw) that reads an amplitude, against the recorded amplitude at the
// point it reads: a cursor (its peak stands at its point) or a gate (its echo). The rows are found by the cursor's
// names as the tables write them (the first page's "A-Scan/E2 ...", the cursor list's "Cartesian Extractor 2 (E2)
// ...", "Gate 1 (Peak) ..."), the amplitude is the row's last number followed by "%". One line per row checked,
// and a failure where a row's amplitude differs by more than half its last decimal; a cursor that never read its
// signal must print "N/A" and no number. The views' types say which cursors read the samples under
// them (A-scans, sectorial and TOFD views); the C-scan's amplitude is its gate's and is not checked here.
struct ReportAmplitudes
{
    int rows = 0;
    QStringList checked;
};
ReportAmplitudes checkReportAmplitudes(const QString& fileId, const QString& text);

// A sample copy opened in a main window on the X server; at the end no message may have been shown.
class OpenedSample : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
};

} // namespace zor::shelltest
