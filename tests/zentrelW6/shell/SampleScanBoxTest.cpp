// Boxes on the sample recording's views along the scan axis, in the real main window: an annotation added on the
// C-scan measures the band of data it draws, and reads the same after the file or a session is saved and opened again;
// on every view along the scan, and on the TOFD view of the TOFD recording, one past an end of the recording
// measures the frames it holds.
#include "zentrelW6/shell/AnnotatedBoxKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hreports/hreportmaker/ReportTestKit.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "sample/TofdSample.h"
#include "session/Axis.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/view/View2dData.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/tofd/HTOFDView.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

using namespace zor::shelltest::annotated;
using zor::param::Transaction;

class SampleScanBoxTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_TRUE(window);
        ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
        cScan = zor::shelltest::viewOf<HCScan>(window);
        ASSERT_TRUE(cScan);
    }

    HCScan* cScan = nullptr;
};

} // namespace

// "Add Annotation" on the C-scan: each corner holds the frame its scan position names, and the box measures the
// amplitudes of the frames and focal laws it covers, computed here from the slices the C-scan draws (a slice a
// frame, a sample a focal law); it reads the same after the file is saved and opened again and after a session.
TEST_F(SampleScanBoxTest, anAnnotationOnTheCScanMeasuresTheBandItDrawsAndKeepsItThroughASaveAndASession)
{
    const QString name = cScan->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = cScan->cursorManager().cursorAt(cScan->cursorManager().indexOfCursor(name));
    ASSERT_TRUE(box);
    box->updateGeometry();
    const Readings readings = measuredReadings(window->fileId());
    ASSERT_FALSE(readings.max.isEmpty()) << "the C-scan measures its annotation";
    const Measured m = measured(window);
    ASSERT_LT(m.firstFrame, m.lastFrame) << "the box spans frames";
    ASSERT_LE(m.firstLaw, m.lastLaw);

    const zor::datasource::SliceList slices = cScan->storedSliceList().list;
    ASSERT_EQ(slices.slices.size(), 301);
    double step = 0.0;
    double first = 0.0;
    {
        Transaction guard;
        const zor::config::EncodersConfig& encoders = zor::shelltest::fileWithId(window->fileId())->config().encoders();
        step = encoders.scanAxis.step.get().value();
        first = encoders.scanAxis.firstFramePos.get().value();
    }
    int maximum = 0;
    double sum = 0.0;
    int count = 0;
    for (int k = m.firstFrame; k <= m.lastFrame; ++k) {
        for (int law = m.firstLaw; law <= m.lastLaw; ++law) {
            const int raw = std::abs(int(slices.slices.at(k).at(quint32(law))));
            if (raw > 32752)
                continue;
            maximum = std::max(maximum, raw);
            sum += raw * 200.0 / 32752;
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_DOUBLE_EQ(m.max, maximum * 200.0 / 32752);
    EXPECT_NEAR(m.mean, sum / count, 1e-9);
    EXPECT_GT(m.max, 50.0) << "the hole's band lies in the box";

    // The 6 dB drop zone: the frames whose laws reach half the maximum, and their share of the box's area.
    int firstPassing = -1;
    int lastPassing = -1;
    int passing = 0;
    for (int k = m.firstFrame; k <= m.lastFrame; ++k) {
        for (int law = m.firstLaw; law <= m.lastLaw; ++law) {
            const int raw = std::abs(int(slices.slices.at(k).at(quint32(law))));
            if (raw > 32752 || raw < maximum * 0.5011872336272722)
                continue;
            firstPassing = firstPassing < 0 ? k : firstPassing;
            lastPassing = k;
            ++passing;
        }
    }
    ASSERT_GT(passing, 0);
    const int cells = (m.lastFrame - m.firstFrame + 1) * (m.lastLaw - m.firstLaw + 1);
    EXPECT_NEAR(m.dropArea, m.area * passing / cells, 1e-9 * m.area);
    EXPECT_NEAR(m.dropScan1, first + firstPassing * step, step / 2);
    EXPECT_NEAR(m.dropScan2, first + lastPassing * step, step / 2);

    expectSameAfterSaveAndReopenAndSessionLoad(window, readings, m);
}

namespace {

// The annotation's drop readings once its view has measured its corners where they now stand: its maximum is the
// largest amplitude of the held frames' laws.
struct DropReadings
{
    double scan1 = 0.0;
    double scan2 = 0.0;
    double area = -1.0;
    QString areaText;
    QString scan2Text;
};

} // namespace

// An annotation on the C-scan that reaches past the last or before the first recorded frame measures the frames it
// holds: its drop zone ends at the recording's end and its drop area is that of the same box drawn over the held
// frames only, read beside the frames the test reads from the C-scan's slices; not a zone and an area stretched over
// frames without data.
TEST_F(SampleScanBoxTest, anAnnotationPastAnEndOfTheRecordingMeasuresTheFramesItHolds)
{
    const QString name = cScan->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = cScan->cursorManager().cursorAt(cScan->cursorManager().indexOfCursor(name));
    ASSERT_TRUE(box);
    box->updateGeometry();
    ASSERT_FALSE(measuredReadings(window->fileId()).max.isEmpty());
    const zor::datasource::SliceList slices = cScan->storedSliceList().list;
    double step = 0.0;
    double first = 0.0;
    int frames = 0;
    {
        Transaction guard;
        const zor::config::EncodersConfig& encoders = zor::shelltest::fileWithId(window->fileId())->config().encoders();
        step = encoders.scanAxis.step.get().value();
        first = encoders.scanAxis.firstFramePos.get().value();
        frames = int(encoders.scanAxis.frameQty.get().value());
    }
    ASSERT_EQ(frames, slices.slices.size());
    ASSERT_GT(step, 0.0);
    const double last = first + (frames - 1) * step;
    const Measured placedAt = measured(window);
    const int firstLaw = placedAt.firstLaw;
    const int lastLaw = placedAt.lastLaw;

    // Spans the annotation over scan positions a..b and waits until it has measured the frames it holds there.
    const auto spanAndMeasure = [&](double a, double b) {
        {
            Transaction guard;
            zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
            const zor::cursor::Axis scan(zor::enums::Axis::SCAN_ENCODER);
            scan.setValue(annotation->point[0u], a);
            scan.setValue(annotation->point[3u], b);
            guard.validateAndCommitOrCancel();
        }
        box->updateGeometry();
        cScan->requestRender();
        const int from = std::max(0, int(std::lround((a - first) / step)));
        const int to = std::min(frames - 1, int(std::lround((b - first) / step)));
        int maximum = 0;
        for (int k = from; k <= to; ++k)
            for (int law = firstLaw; law <= lastLaw; ++law)
                if (const int raw = std::abs(int(slices.slices.at(k).at(quint32(law)))); raw <= 32752)
                    maximum = std::max(maximum, raw);
        DropReadings r;
        EXPECT_TRUE(zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
                if (!annotation->boxMaxValue.hasResult() || !annotation->dbDropArea.hasResult() ||
                    std::abs(annotation->boxMaxValue.get().value() - maximum * 200.0 / 32752) > 1e-9 ||
                    annotation->point[0u]->scanEncoder() != a || annotation->point[3u]->scanEncoder() != b)
                    return false;
                // Measured where the corners now stand: its drop zone starts inside the box.
                if (annotation->dbDropScan1.get().value() < a - step / 2 ||
                    annotation->dbDropScan1.get().value() > b + step / 2)
                    return false;
                r.scan1 = annotation->dbDropScan1.get().value();
                r.scan2 = annotation->dbDropScan2.get().value();
                r.area = annotation->dbDropArea.get().value();
                r.areaText = annotation->dbDropAreaText();
                r.scan2Text = annotation->dbDropScan2Text();
                return true;
            },
            15000))
            << "measured over " << a << ".." << b << ": " << [&] {
                   Transaction guard;
                   zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
                   return std::to_string(annotation->point[0u]->scanEncoder()) + ".." +
                          std::to_string(annotation->point[3u]->scanEncoder()) + ", maximum " +
                          std::to_string(annotation->boxMaxValue.hasResult() ? annotation->boxMaxValue.get().value()
                                                                             : -1.0) +
                          " for " + std::to_string(maximum * 200.0 / 32752);
               }();
        return r;
    };

    const struct
    {
        const char* end;
        double placedFrom;
        double placedTo;
        double heldFrom;
        double heldTo;
    } cases[] = {
        {"the last frame", last - 30 * step, last + 30 * step, last - 30 * step, last},
        {"the first frame", first - 30 * step, first + 30 * step, first, first + 30 * step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        const DropReadings held = spanAndMeasure(c.heldFrom, c.heldTo);
        ASSERT_GT(held.area, 0.0);
        const DropReadings past = spanAndMeasure(c.placedFrom, c.placedTo);
        EXPECT_GE(past.scan1, first - step / 2);
        EXPECT_LE(past.scan2, last + step / 2);
        EXPECT_NEAR(past.scan1, held.scan1, 1e-9);
        EXPECT_NEAR(past.scan2, held.scan2, 1e-9);
        EXPECT_NEAR(past.area, held.area, 1e-9 * held.area);
        EXPECT_EQ(past.areaText, held.areaText);
        EXPECT_EQ(past.scan2Text, held.scan2Text);
    }
}

namespace {

// The sample's sheet with every kind of view along the scan axis that measures a box: the B-scan (of a recording, the
// same view as the D-scan), the C-scan, the top and end views, the merged C-scan and the merged top view.
const char* const scanViewsLayout = R"(<ViewLayout version="1" name="PA-A-B-C-Top-End-MC-MTop" desc="">
    <window>
        <sheet>
            <col width="25">
                <view id="1" type="sscan" height="50" scanid="0">
                    <options><orientation leafValue="Horizontal Left"/></options>
                    <cursor type="angular" id="1"/>
                    <cursor type="squarebox" id="4"/>
                </view>
                <view id="2" type="ascan" height="50" scanid="0" datacursor="1">
                    <options><orientation leafValue="Horizontal Left"/></options>
                    <cursor type="gate" id="2"/>
                    <cursor type="gate" id="3"/>
                </view>
            </col>
            <col width="25">
                <view id="3" type="bscan" height="50" scanid="0" datacursor="1">
                    <options><orientation leafValue="Horizontal Left"/></options>
                </view>
                <view id="6" type="cscan" height="50" scanid="0">
                    <options>
                        <orientation leafValue="Horizontal Left"/>
                        <refGate leafValue="Absolute"/>
                        <dataGate leafValue="G1"/>
                    </options>
                </view>
            </col>
            <col width="25">
                <view id="4" type="topview" height="50" scanid="0" datacursor="4">
                    <options><orientation leafValue="Horizontal Left"/></options>
                </view>
                <view id="5" type="endview" height="50" scanid="0" datacursor="4">
                    <options><orientation leafValue="Horizontal Left"/></options>
                </view>
            </col>
            <col width="25">
                <view id="7" type="mergedcscan" height="50" scanid="0">
                    <options>
                        <orientation leafValue="Horizontal Left"/>
                        <refGate leafValue="Absolute"/>
                        <dataGate leafValue="G1"/>
                    </options>
                </view>
                <view id="8" type="mergedtopview" height="50" scanid="0" datacursor="4">
                    <options><orientation leafValue="Horizontal Left"/></options>
                </view>
            </col>
        </sheet>
    </window>
</ViewLayout>
)";

QString scanViewsReportPath;
QString answerScanViewsReport(QWidget*, const QString&, const QString&, const QString&)
{
    return scanViewsReportPath;
}

// A box's drop zone and drop area as the annotation table, its CSV and the report print them.
struct DropTexts
{
    QString scan1;
    QString scan2;
    QString area;

    bool operator==(const DropTexts& o) const { return scan1 == o.scan1 && scan2 == o.scan2 && area == o.area; }
};

std::ostream& operator<<(std::ostream& out, const DropTexts& t)
{
    return out << qPrintable(t.scan1) << " .. " << qPrintable(t.scan2) << ", " << qPrintable(t.area);
}

// One annotation on one view, and what it read over its held frames and when placed past the end.
struct ViewedBox
{
    const char* view;
    int type;
    // Found once the box is made and measured: a table of boxes names only the view and its type.
    HView* owner = nullptr;
    HViewCursor* cursor = nullptr;
    QString name = QString();
    QString shortName = QString();
    double scan1 = 0.0;
    double scan2 = 0.0;
    double area = -1.0;
    DropTexts texts = DropTexts();
};

// Once the annotation has measured with its corners at scan positions a..b: its drop zone, area and their texts in
// `box`. A zone outside a..b is a reading of the place before, chosen apart from it, and is not taken.
bool readZoneInside(zor::session::AnnotationBox& found, double a, double b, double step, ViewedBox& box)
{
    if (!found.dbDropArea.hasResult() || !found.dbDropScan1.hasResult() || !found.dbDropScan2.hasResult() ||
        found.point[0u]->scanEncoder() != a || found.point[3u]->scanEncoder() != b)
        return false;
    const double s1 = found.dbDropScan1.get().value();
    const double s2 = found.dbDropScan2.get().value();
    if (s1 < a - step / 2 || s1 > b + step / 2 || s2 < a - step / 2 || s2 > b + step / 2)
        return false;
    box.scan1 = s1;
    box.scan2 = s2;
    box.area = found.dbDropArea.get().value();
    box.texts = {found.dbDropScan1Text(), found.dbDropScan2Text(), found.dbDropAreaText()};
    return true;
}

// The words of the report's line of `name` under the header cell `header` (its words joined by blanks) whose centre
// is the header's: the cell's text, or "<none>". Each band of the table repeats the name column; `last` takes the last
// header of that text (the zone's area follows the box's own area).
QString reportCell(const QList<zor::report::test::PdfWord>& words, const QString& name, const QString& header,
                   bool last)
{
    const QStringList parts = header.split(QLatin1Char(' '));
    int page = -1;
    double top = 0.0;
    double centre = 0.0;
    for (int i = 0; i + parts.size() <= words.size(); ++i) {
        bool match = true;
        for (int j = 0; j < parts.size() && match; ++j)
            match = words.at(i + j).text == parts.at(j) && words.at(i + j).page == words.at(i).page &&
                    std::abs(words.at(i + j).yMin - words.at(i).yMin) < 1.0;
        if (!match)
            continue;
        page = words.at(i).page;
        top = words.at(i).yMin;
        centre = (words.at(i).xMin + words.at(i + parts.size() - 1).xMax) / 2;
        if (!last)
            break;
    }
    if (page < 0)
        return QStringLiteral("<no header>");
    // The first line of the name below the header, on its page.
    double row = -1.0;
    for (const zor::report::test::PdfWord& word : words)
        if (word.page == page && word.text == name && word.yMin > top + 1.0 && (row < 0 || word.yMin < row))
            row = word.yMin;
    if (row < 0)
        return QStringLiteral("<no row>");
    QList<zor::report::test::PdfWord> line;
    for (const zor::report::test::PdfWord& word : words)
        if (word.page == page && std::abs(word.yMin - row) < 1.0)
            line.append(word);
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    // The shortest run of words centred on the header's centre: the cell's text, centred in the header's cell.
    for (int length = 1; length <= line.size(); ++length)
        for (int i = 0; i + length <= line.size(); ++i)
            if (std::abs((line.at(i).xMin + line.at(i + length - 1).xMax) / 2 - centre) < 1.5) {
                QStringList texts;
                for (int k = i; k < i + length; ++k)
                    texts << line.at(k).text;
                return texts.join(QLatin1Char(' '));
            }
    return QStringLiteral("<none>");
}

// What the annotation table shows in the drop zone's columns of the row of the box `shortName`.
DropTexts tableRowTexts(ZentrelMainWindow* window, const QString& shortName)
{
    QAbstractItemModel* model = window->annotationDock()->table()->model();
    int scan1 = -1;
    int scan2 = -1;
    int area = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString header = model->headerData(c, Qt::Horizontal).toString();
        scan1 = header == QLatin1String("Scan 1") ? c : scan1;
        scan2 = header == QLatin1String("Scan 2") ? c : scan2;
        area = header == QLatin1String("Area") ? c : area;
    }
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 1).data().toString() == shortName)
            return {model->index(r, scan1).data().toString(), model->index(r, scan2).data().toString(),
                    model->index(r, area).data().toString()};
    return {};
}

// The annotation table exported as CSV: each box's drop zone cells, by the header's names.
QHash<QString, DropTexts> csvRowTexts(ZentrelMainWindow* window, const QString& path)
{
    window->annotationDock()->exportAnnotCSV(path);
    const QStringList lines = QString::fromUtf8(zor::shelltest::bytesOf(path)).split(QLatin1Char('\n'));
    const int table = int(lines.indexOf(QStringLiteral("#Annotation Table :")));
    QHash<QString, DropTexts> rows;
    if (table < 0 || table + 1 >= lines.size())
        return rows;
    const QStringList header = lines.at(table + 1).split(QLatin1Char(','));
    const int scan1 = int(header.indexOf(QStringLiteral("Scan 1")));
    const int scan2 = int(header.indexOf(QStringLiteral("Scan 2")));
    const int area = int(header.lastIndexOf(QStringLiteral("Area")));
    for (int l = table + 2; l < lines.size(); ++l) {
        const QStringList cells = lines.at(l).split(QLatin1Char(','));
        if (cells.size() == header.size())
            rows.insert(cells.at(0), {cells.at(scan1), cells.at(scan2), cells.at(area)});
    }
    return rows;
}

// The report of the sheet, written to `path` as the report command writes it; its words.
QList<zor::report::test::PdfWord> sheetReportWords(Sheet* sheet, const QString& path)
{
    SheetReport::setFileDialog(&answerScanViewsReport);
    scanViewsReportPath = path;
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    sheet->slotCreateReport();
    QCoreApplication::processEvents();
    SheetReport::setFileDialog(nullptr);
    return zor::report::test::pdfWords(scanViewsReportPath + QStringLiteral(".pdf"));
}

// A box spanned over an end of the recording, and the same box drawn over the frames it holds there.
struct EndCase
{
    const char* end;
    double placedFrom;
    double placedTo;
    double heldFrom;
    double heldTo;
    bool atLast;
};

// Boxes `span` long over each end of a recording from `first` to `last`.
std::vector<EndCase> endCases(double first, double last, double span)
{
    return {
        {"past the last frame", last - span, last + span, last - span, last, true},
        {"before the first frame", first - span, first + span, first, first + span, false},
        // Dragged by hand, its corners stand between the frames' places.
        {"past the last frame from between two frames", last - 28.82, last + 31.38, last - 28.82, last, true},
    };
}

// A place apart from both ends, between two measures, so that a reading of the place before is never taken.
double placeApart(double first, double last, double step)
{
    return first + std::round((last - first) / 3 / step) * step;
}

class SampleScanViewsBoxTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_TRUE(window);
        const QString path = sample.dir.filePath(QStringLiteral("scanViews.xml"));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_GT(out.write(scanViewsLayout), 0);
        }
        sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
        ASSERT_TRUE(sheet);
        HLayoutDoc doc;
        doc.load(path);
        sheet->loadLayoutSheet(doc, 0);
        for (ViewedBox& box : boxes)
            ASSERT_TRUE(zor::shelltest::spin(
                [&] {
                    for (HViewFrame* frame : sheet->findChildren<HViewFrame*>())
                        if (HView* view = frame->view(); view && view->viewType() == box.type && view->widget())
                            box.owner = view;
                    return box.owner != nullptr;
                },
                15000))
                << "the sheet's " << box.view;
        {
            Transaction guard;
            const zor::config::EncodersConfig& encoders =
                zor::shelltest::fileWithId(window->fileId())->config().encoders();
            step = encoders.scanAxis.step.get().value();
            first = encoders.scanAxis.firstFramePos.get().value();
            last = first + (int(encoders.scanAxis.frameQty.get().value()) - 1) * step;
        }
        boxRoundTheFirstHole();
        // The merged top view measures on its stripes, the merged C-scan on a cell a beam, as many at any size: each
        // box is measured on the slices of the view's cells once the sheet settled.
        ASSERT_TRUE(zor::shelltest::spin(
            [&] {
                for (const ViewedBox& box : boxes) {
                    if (box.owner->widget()->size().isEmpty() ||
                        box.owner->viewState().imageWidth != box.owner->widget()->width() ||
                        box.owner->viewState().imageHeight != box.owner->widget()->height())
                        return false;
                    if (box.type == 36 || box.type == 37) {
                        const zor::datasource::SliceList slices = box.owner->storedSliceList().list;
                        const int cells = box.owner->zoneResolution();
                        if (slices.slices.isEmpty() || slices.receivedCount < slices.expectedCount ||
                            int(slices.slices.first().count()) != cells)
                            return false;
                    }
                }
                return true;
            },
            15000))
            << "every view drew at its size in the sheet";
    }

    // The projecting views show a box 16 mm wide and 6 mm deep round the first hole, whose echo runs along the scan.
    void boxRoundTheFirstHole()
    {
        HView* top = ownerOf(14);
        const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
        {
            Transaction guard;
            zor::config::File* file = zor::shelltest::fileWithId(window->fileId());
            auto& session = static_cast<zor::session::Session&>(file->session());
            auto& scan = *static_cast<zor::config::Scan*>(file->config().scans().children().first());
            const int bucket = int(std::lround(zor::config::SoundPath::of(scan).bucketOfPath(hole.pathMm)));
            auto* place = new zor::session::Cursor(&session.cursors, QStringLiteral("holePlace"), -1,
                                                   zor::enums::CursorType::CARTESIAN, zor::cursor::MoveProperties(),
                                                   top->viewDataDims().viewName);
            place->point[0u]->calculateFromUTPos(bucket, hole.beam);
            const double x = place->point[0u]->scanCoordinate(0);
            const double z = place->point[0u]->scanCoordinate(2);
            auto* box =
                new zor::session::Box(&session.cursors, QStringLiteral("roundTheHole"), -1, zor::enums::CursorType::BOX,
                                      zor::cursor::MoveProperties(), top->viewDataDims().viewName);
            const double xs[] = {x - 8, x - 8, x + 8, x + 8};
            const double zs[] = {z - 3, z + 3, z - 3, z + 3};
            for (unsigned i = 0; i < 4; ++i) {
                box->point[i]->setScanCoordinate(0, xs[i]);
                box->point[i]->setScanCoordinate(2, zs[i]);
            }
            box->point[0u]->setAmplitude(5.0);
            box->wasPositioned.storeDirectly(true);
            for (int type : {14, 16, 37})
                ownerOf(type)->model()->masterCursor.setValue(QStringLiteral("roundTheHole"));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        for (int type : {14, 16, 37})
            ownerOf(type)->updateViewThreadSettings();
    }

    HView* ownerOf(int type) const
    {
        for (const ViewedBox& box : boxes)
            if (box.type == type)
                return box.owner;
        return nullptr;
    }

    zor::session::AnnotationBox* annotation(const QString& name) const
    {
        zor::session::Session* session = sessionOf(window->fileId());
        return session && session->annotations.hasChild(name)
                   ? dynamic_cast<zor::session::AnnotationBox*>(session->annotations[name])
                   : nullptr;
    }

    // Spans every box over scan positions a..b and waits until each has measured there: a drop zone inside a..b,
    // which the place before, chosen apart from it, never gives.
    void spanAll(double a, double b)
    {
        {
            Transaction guard;
            const zor::cursor::Axis scan(zor::enums::Axis::SCAN_ENCODER);
            for (ViewedBox& box : boxes) {
                zor::session::AnnotationBox* found = annotation(box.name);
                ASSERT_TRUE(found) << box.view;
                scan.setValue(found->point[0u], a);
                scan.setValue(found->point[3u], b);
            }
            guard.validateAndCommitOrCancel();
        }
        for (ViewedBox& box : boxes) {
            box.cursor->updateGeometry();
            box.owner->requestRender();
        }
        for (ViewedBox& box : boxes) {
            const bool measured = zor::shelltest::spin(
                [&] {
                    Transaction guard;
                    zor::session::AnnotationBox* found = annotation(box.name);
                    return found && found->boxMaxValue.hasResult() && readZoneInside(*found, a, b, step, box);
                },
                20000);
            ASSERT_TRUE(measured) << box.view << " measured over " << a << ".." << b << ": " << [&] {
                Transaction guard;
                zor::session::AnnotationBox* found = annotation(box.name);
                const auto value = [](const auto& leaf) { return leaf.hasResult() ? leaf.get().value() : -1.0; };
                return found ? std::to_string(found->point[0u]->scanEncoder()) + ".." +
                                   std::to_string(found->point[3u]->scanEncoder()) + ", maximum " +
                                   std::to_string(value(found->boxMaxValue)) + ", zone " +
                                   std::to_string(value(found->dbDropScan1)) + ".." +
                                   std::to_string(value(found->dbDropScan2)) + ", area " +
                                   std::to_string(value(found->dbDropArea))
                             : std::string("gone");
            }();
        }
    }

    // Spans every box over scan positions a..b, which the recording does not hold, and waits until each has
    // measured there: the results it read at the place before, which held frames, are gone.
    void spanAllWhollyPast(double a, double b)
    {
        {
            Transaction guard;
            const zor::cursor::Axis scan(zor::enums::Axis::SCAN_ENCODER);
            for (ViewedBox& box : boxes) {
                zor::session::AnnotationBox* found = annotation(box.name);
                ASSERT_TRUE(found) << box.view;
                scan.setValue(found->point[0u], a);
                scan.setValue(found->point[3u], b);
            }
            guard.validateAndCommitOrCancel();
        }
        for (ViewedBox& box : boxes) {
            box.cursor->updateGeometry();
            box.owner->requestRender();
        }
        for (ViewedBox& box : boxes)
            EXPECT_TRUE(zor::shelltest::spin(
                [&] {
                    Transaction guard;
                    zor::session::AnnotationBox* found = annotation(box.name);
                    return found && !found->boxMaxValue.hasResult() && !found->boxMeanValue.hasResult() &&
                           !found->dbDropArea.hasResult() && !found->dbDropScan1.hasResult();
                },
                20000))
                << box.view << " reads no statistics over " << a << ".." << b << ": " << [&] {
                       Transaction guard;
                       zor::session::AnnotationBox* found = annotation(box.name);
                       const auto value = [](const auto& leaf) { return leaf.hasResult() ? leaf.get().value() : -1.0; };
                       return found ? "maximum " + std::to_string(value(found->boxMaxValue)) + ", mean " +
                                          std::to_string(value(found->boxMeanValue)) + ", zone " +
                                          std::to_string(value(found->dbDropScan1)) + ".." +
                                          std::to_string(value(found->dbDropScan2)) + ", area " +
                                          std::to_string(value(found->dbDropArea))
                                    : std::string("gone");
                   }();
    }

    // Adds an annotation on each view and waits until each has measured it at the place the view gives it.
    void addAnnotations()
    {
        for (ViewedBox& box : boxes) {
            box.name = box.owner->addSquareBox(-1, true);
            ASSERT_FALSE(box.name.isEmpty()) << box.view;
            box.cursor = box.owner->cursorManager().cursorAt(box.owner->cursorManager().indexOfCursor(box.name));
            ASSERT_TRUE(box.cursor) << box.view;
            box.cursor->updateGeometry();
            box.owner->requestRender();
            Transaction guard;
            zor::session::AnnotationBox* found = annotation(box.name);
            ASSERT_TRUE(found) << box.view;
            box.shortName = found->shortName.get().value();
        }
        for (const ViewedBox& box : boxes)
            ASSERT_TRUE(zor::shelltest::spin(
                [&] {
                    Transaction guard;
                    zor::session::AnnotationBox* found = annotation(box.name);
                    return found && found->boxMaxValue.hasResult();
                },
                20000))
                << box.view << " measures its new box";
    }

    DropTexts tableTexts(const ViewedBox& box) const { return tableRowTexts(window, box.shortName); }
    QHash<QString, DropTexts> csvTexts(const QString& path) const { return csvRowTexts(window, path); }
    QList<zor::report::test::PdfWord> reportWords(const QString& name)
    {
        return sheetReportWords(sheet, sample.dir.filePath(name));
    }

    Sheet* sheet = nullptr;
    double step = 0.0;
    double first = 0.0;
    double last = 0.0;
    std::vector<ViewedBox> boxes{{"B-scan", 8},    {"C-scan", 7},         {"top view", 14},
                                 {"end view", 16}, {"merged C-scan", 36}, {"merged top view", 37}};
};

} // namespace

// An annotation on each view along the scan axis, spanned past the recording's last or before its first frame,
// reads the drop zone and drop area of the same box drawn over the frames it holds, in the annotation table, its CSV
// and the report: the zone ends at the held frame and the area counts the held cells only.
TEST_F(SampleScanViewsBoxTest, anAnnotationPastAnEndOfTheRecordingReadsTheFramesItHoldsOnEveryViewAlongTheScan)
{
    for (ViewedBox& box : boxes) {
        box.name = box.owner->addSquareBox(-1, true);
        ASSERT_FALSE(box.name.isEmpty()) << box.view;
        box.cursor = box.owner->cursorManager().cursorAt(box.owner->cursorManager().indexOfCursor(box.name));
        ASSERT_TRUE(box.cursor) << box.view;
        box.cursor->updateGeometry();
        box.owner->requestRender();
        Transaction guard;
        zor::session::AnnotationBox* found = annotation(box.name);
        ASSERT_TRUE(found) << box.view;
        box.shortName = found->shortName.get().value();
    }
    // Each view places its new box once, at its first measure; it is moved after that.
    for (const ViewedBox& box : boxes)
        ASSERT_TRUE(zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::AnnotationBox* found = annotation(box.name);
                return found && found->boxMaxValue.hasResult();
            },
            20000))
            << box.view << " measures its new box";
    ASSERT_GT(step, 0.0);
    const double span = 30 * step;
    const double apart = placeApart(first, last, step);

    // The hole's echo runs along the whole scan: a box that holds it reaches its zone to the end frame it holds.
    const std::vector<EndCase> cases = endCases(first, last, span);
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.end);
        spanAll(apart, apart + span);
        spanAll(c.heldFrom, c.heldTo);
        const std::vector<ViewedBox> held = boxes;
        spanAll(apart, apart + span);
        spanAll(c.placedFrom, c.placedTo);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            DropTexts table;
            EXPECT_TRUE(zor::shelltest::spin([&] { return (table = tableTexts(boxes[i])) == held[i].texts; }))
                << boxes[i].view << ": the table reads " << table << " for " << held[i].texts;
        }
        const QHash<QString, DropTexts> csv =
            csvTexts(sample.dir.filePath(QStringLiteral("annotations%1.csv").arg(&c - cases.data())));
        const QList<zor::report::test::PdfWord> report = reportWords(QStringLiteral("report%1").arg(&c - cases.data()));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const ViewedBox& past = boxes[i];
            SCOPED_TRACE(past.view);
            ASSERT_GT(held[i].area, 0.0);
            if (c.atLast)
                EXPECT_DOUBLE_EQ(held[i].scan2, last) << "the zone ends at the last frame";
            else
                EXPECT_DOUBLE_EQ(held[i].scan1, first) << "the zone starts at the first frame";
            EXPECT_GE(past.scan1, first - step / 2);
            EXPECT_LE(past.scan2, last + step / 2);
            EXPECT_DOUBLE_EQ(past.scan1, held[i].scan1);
            EXPECT_DOUBLE_EQ(past.scan2, held[i].scan2);
            EXPECT_NEAR(past.area, held[i].area, 1e-9 * held[i].area);
            EXPECT_EQ(past.texts, held[i].texts);
            EXPECT_EQ(csv.value(past.shortName), held[i].texts) << "in the CSV";
            const DropTexts printed{reportCell(report, past.shortName, QStringLiteral("Scan 1"), false),
                                    reportCell(report, past.shortName, QStringLiteral("Scan 2"), false),
                                    reportCell(report, past.shortName, QStringLiteral("Area"), true)};
            EXPECT_EQ(printed, held[i].texts) << "in the report";
        }
    }
}

// An annotation on each view along the scan axis spanned wholly past the recording's last or before its first frame
// holds no recorded frame: it reads no maximum, mean or drop zone, "--" in the annotation table, its CSV and the
// report, not the end frame's statistics.
TEST_F(SampleScanViewsBoxTest, anAnnotationWhollyPastAnEndOfTheRecordingReadsNoStatisticsOnEveryViewAlongTheScan)
{
    addAnnotations();
    ASSERT_GT(step, 0.0);
    const double span = 30 * step;
    const double apart = placeApart(first, last, step);
    const DropTexts none{QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")};
    const struct
    {
        const char* end;
        double from;
        double to;
    } cases[] = {{"past the last frame", last + 10 * step, last + 10 * step + span},
                 {"before the first frame", first - 10 * step - span, first - 10 * step},
                 {"past the last frame from between two frames", last + 1.38, last + 31.38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        spanAll(apart, apart + span);
        spanAllWhollyPast(c.from, c.to);
        const QHash<QString, DropTexts> csv =
            csvTexts(sample.dir.filePath(QStringLiteral("none%1.csv").arg(&c - cases)));
        const QList<zor::report::test::PdfWord> report = reportWords(QStringLiteral("none%1").arg(&c - cases));
        for (const ViewedBox& box : boxes) {
            SCOPED_TRACE(box.view);
            DropTexts table;
            EXPECT_TRUE(zor::shelltest::spin([&] { return (table = tableTexts(box)) == none; }))
                << "the table reads " << table;
            EXPECT_EQ(csv.value(box.shortName), none) << "in the CSV";
            const DropTexts printed{reportCell(report, box.shortName, QStringLiteral("Scan 1"), false),
                                    reportCell(report, box.shortName, QStringLiteral("Scan 2"), false),
                                    reportCell(report, box.shortName, QStringLiteral("Area"), true)};
            EXPECT_EQ(printed, none) << "in the report";
        }
    }
}

namespace {

// The TOFD recording the build made of the sample's plate, in a main window, with one annotation on its TOFD view.
class SampleTofdScanEndBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString source =
            QDir(QStringLiteral(ZOR_SAMPLE_DIR))
                .filePath(QLatin1String(zor::sample::TofdSample::baseName) + QStringLiteral(".duzozi"));
        ASSERT_TRUE(QFile::exists(source));
        const QString path = folder.filePath(QStringLiteral("tofd.duzozi"));
        ASSERT_TRUE(QFile::copy(source, path));
        window = zor::shelltest::openSampleWindow(path);
        ASSERT_TRUE(window);
        tofd = zor::shelltest::viewOf<HTOFDView>(window);
        ASSERT_TRUE(tofd);
        sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
        ASSERT_TRUE(sheet);
        Transaction guard;
        const zor::config::EncodersConfig& encoders = zor::shelltest::fileWithId(window->fileId())->config().encoders();
        step = encoders.scanAxis.step.get().value();
        first = encoders.scanAxis.firstFramePos.get().value();
        last = first + (int(encoders.scanAxis.frameQty.get().value()) - 1) * step;
    }
    void TearDown() override { zor::shelltest::closeEveryWindowAndFile(); }

    // Spans the annotation over scan positions a..b, 5..9 mm deep where no TOFD cursor stands, and waits until the
    // view has measured it there: a zone inside a..b, which the place before, chosen apart from it, never gives.
    void spanOver(double a, double b)
    {
        {
            Transaction guard;
            zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
            ASSERT_TRUE(annotation);
            for (const auto& [point, scan, depth] : {std::make_tuple(0u, a, 5.0), std::make_tuple(3u, b, 9.0)}) {
                annotation->point[point]->moveToScanEncoder(scan);
                annotation->point[point]->moveAlongScanAxis(2, depth);
            }
            annotation->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        box.cursor->updateGeometry();
        tofd->requestRender();
        const bool measured = zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::AnnotationBox* found = onlyAnnotation(window->fileId());
                if (!found || !found->dbDropDepth1.hasResult() || !found->dbDropDepth2.hasResult() ||
                    !readZoneInside(*found, a, b, step, box))
                    return false;
                zoneCursors = found->zoneCursorNames.size();
                depths = found->dbDropDepth2.get().value() - found->dbDropDepth1.get().value();
                return true;
            },
            20000);
        ASSERT_TRUE(measured) << "measured over " << a << ".." << b << ": " << [&] {
            Transaction guard;
            zor::session::AnnotationBox* found = onlyAnnotation(window->fileId());
            const auto value = [](const auto& leaf) { return leaf.hasResult() ? leaf.get().value() : -1.0; };
            return found ? std::to_string(found->point[0u]->scanEncoder()) + ".." +
                               std::to_string(found->point[3u]->scanEncoder()) + ", zone " +
                               std::to_string(value(found->dbDropScan1)) + ".." +
                               std::to_string(value(found->dbDropScan2)) + ", area " +
                               std::to_string(value(found->dbDropArea))
                         : std::string("gone");
        }();
    }

    QTemporaryDir folder;
    ZentrelMainWindow* window = nullptr;
    HTOFDView* tofd = nullptr;
    Sheet* sheet = nullptr;
    double step = 0.0;
    double first = 0.0;
    double last = 0.0;
    ViewedBox box{"TOFD view", 31};
    int zoneCursors = -1;
    double depths = 0.0;
};

} // namespace

// An annotation on the TOFD view without a TOFD cursor inside is its own zone: spanned past the recording's last or
// before its first frame, it reads the zone and area of the same box drawn over the frames it holds, in the annotation
// table, its CSV and the report; not numbers for scan positions the recording does not hold.
TEST_F(SampleTofdScanEndBoxTest, anAnnotationPastAnEndOfTheRecordingReadsTheFramesItHolds)
{
    box.owner = tofd;
    box.name = tofd->addSquareBox(-1, true);
    ASSERT_FALSE(box.name.isEmpty());
    box.cursor = tofd->cursorManager().cursorAt(tofd->cursorManager().indexOfCursor(box.name));
    ASSERT_TRUE(box.cursor);
    {
        Transaction guard;
        zor::session::AnnotationBox* found = onlyAnnotation(window->fileId());
        ASSERT_TRUE(found);
        box.shortName = found->shortName.get().value();
    }
    ASSERT_GT(step, 0.0);
    const double span = 30 * step;
    const double apart = placeApart(first, last, step);
    const std::vector<EndCase> cases = endCases(first, last, span);
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.end);
        spanOver(apart, apart + span);
        spanOver(c.heldFrom, c.heldTo);
        const ViewedBox held = box;
        ASSERT_EQ(zoneCursors, 0) << "no TOFD cursor in the box: it is its own zone";
        if (c.atLast)
            EXPECT_DOUBLE_EQ(held.scan2, last);
        else
            EXPECT_DOUBLE_EQ(held.scan1, first);
        EXPECT_NEAR(held.area, (held.scan2 - held.scan1) * depths, 1e-9 * held.area);
        spanOver(apart, apart + span);
        spanOver(c.placedFrom, c.placedTo);
        ASSERT_EQ(zoneCursors, 0);
        EXPECT_DOUBLE_EQ(box.scan1, held.scan1);
        EXPECT_DOUBLE_EQ(box.scan2, held.scan2);
        EXPECT_NEAR(box.area, held.area, 1e-9 * held.area);
        EXPECT_EQ(box.texts, held.texts);
        DropTexts table;
        EXPECT_TRUE(zor::shelltest::spin([&] { return (table = tableRowTexts(window, box.shortName)) == held.texts; }))
            << "the table reads " << table << " for " << held.texts;
        const QString name = QStringLiteral("tofd%1").arg(&c - cases.data());
        EXPECT_EQ(csvRowTexts(window, folder.filePath(name + QStringLiteral(".csv"))).value(box.shortName), held.texts)
            << "in the CSV";
        const QList<zor::report::test::PdfWord> report = sheetReportWords(sheet, folder.filePath(name));
        const DropTexts printed{reportCell(report, box.shortName, QStringLiteral("Scan 1"), false),
                                reportCell(report, box.shortName, QStringLiteral("Scan 2"), false),
                                reportCell(report, box.shortName, QStringLiteral("Area"), true)};
        EXPECT_EQ(printed, held.texts) << "in the report";
    }
}

// An annotation on the TOFD view spanned wholly past the recording's last or before its first frame holds no recorded
// frame and no TOFD cursor: it reads no zone, "--" in the annotation table, not a zone at the end frame of no area.
TEST_F(SampleTofdScanEndBoxTest, anAnnotationWhollyPastAnEndOfTheRecordingReadsNoZone)
{
    box.owner = tofd;
    box.name = tofd->addSquareBox(-1, true);
    ASSERT_FALSE(box.name.isEmpty());
    box.cursor = tofd->cursorManager().cursorAt(tofd->cursorManager().indexOfCursor(box.name));
    ASSERT_TRUE(box.cursor);
    {
        Transaction guard;
        zor::session::AnnotationBox* found = onlyAnnotation(window->fileId());
        ASSERT_TRUE(found);
        box.shortName = found->shortName.get().value();
    }
    ASSERT_GT(step, 0.0);
    const double span = 30 * step;
    const double apart = placeApart(first, last, step);
    const struct
    {
        const char* end;
        double from;
        double to;
    } cases[] = {{"past the last frame", last + 10 * step, last + 10 * step + span},
                 {"before the first frame", first - 10 * step - span, first - 10 * step}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        spanOver(apart, apart + span);
        {
            Transaction guard;
            zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
            ASSERT_TRUE(annotation);
            for (const auto& [point, scan, depth] :
                 {std::make_tuple(0u, c.from, 5.0), std::make_tuple(3u, c.to, 9.0)}) {
                annotation->point[point]->moveToScanEncoder(scan);
                annotation->point[point]->moveAlongScanAxis(2, depth);
            }
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        box.cursor->updateGeometry();
        tofd->requestRender();
        EXPECT_TRUE(zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::AnnotationBox* found = onlyAnnotation(window->fileId());
                return found && !found->dbDropArea.hasResult() && !found->dbDropScan1.hasResult() &&
                       !found->dbDropDepth1.hasResult();
            },
            20000))
            << "no zone over " << c.from << ".." << c.to;
        const DropTexts none{QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")};
        DropTexts table;
        EXPECT_TRUE(zor::shelltest::spin([&] { return (table = tableRowTexts(window, box.shortName)) == none; }))
            << "the table reads " << table;
    }
}
