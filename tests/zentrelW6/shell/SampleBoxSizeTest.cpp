// An annotation box measures what it covers, not the pixels its picture has: on a raster recording ("Scan and
// Index", three index lines 10 mm apart) the same box read in a small and in a large main window gives the same
// readings in every column of the annotation table (Max, Min, Mean, deviation, drop zone...), on every view of the
// layout that offers an annotation box (the merged C-scan's over one line where the view puts a new box, every
// other view's over its whole picture); on the merged C-scan the A-scan's G1 reads that Max at its loudest over the
// beams and frames the box covers.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleMaker.h"
#include "session/AnnotationMeasures.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/MoveProperties.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/MergedPlacement.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxsize {

using namespace zor;
using shelltest::spin;

// While it lives, the messages posted for a user are dropped.
class SwallowedMessages : public gui::MessagePresenter
{
public:
    SwallowedMessages()
        : m_before(gui::MessageQueue::presenter())
    {
        gui::MessageQueue::setPresenter(this);
    }
    ~SwallowedMessages() override { gui::MessageQueue::setPresenter(m_before); }
    SwallowedMessages(const SwallowedMessages&) = delete;
    SwallowedMessages& operator=(const SwallowedMessages&) = delete;

    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString&, const QString&, const QString&) override { return gui::MessageQueue::Ok; }

private:
    gui::MessagePresenter* m_before;
};

constexpr double lineStepMm = 10.0;
constexpr double scanLengthMm = 45.0;

// The layouts that hold, between them, every view a raster recording opens with that offers an annotation box.
const char* const layouts[] = {
    ":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml",
    ":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml",
    ":/layouts/1pa/1PAV_1AH_1BH_1TOPH_1ENDH.xml",
};

// What a box reads, as its table row shows it, and the peak it names.
struct Reading
{
    QString max;
    // Every measurement column the annotation table can show, in its order: its header and the box's text.
    QList<QPair<QString, QString>> columns;
    double low[2] = {0.0, 0.0};
    double high[2] = {0.0, 0.0};
    QSize picture;
    // The cells the view keeps across its stripes or index.
    int cells = 0;
};

class SampleBoxSizeTest : public ::testing::TestWithParam<int>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }

    // The three-line raster recorded with the parameter's layout, made once: the first line from 5 mm, the last one
    // stopped early.
    QString recording()
    {
        const int key = GetParam();
        if (made.count(key))
            return made[key];
        if (!folder)
            folder = new QTemporaryDir;
        sample::SampleMaker::Setup setup = sample::SampleMaker::plateSetup();
        const auto plate = setup.configure;
        setup.configure = [plate](config::Config& config) {
            plate(config);
            param::Transaction guard;
            config::EncodersConfig& encoders = config.encoders();
            encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AND_INDEX_AXES));
            encoders.scanAxis.distance.setValue(datatype::Length(scanLengthMm));
            encoders.indexAxis.coverage.setValue(config::EncoderCoverageValue(enums::Encoder::Coverage::SPOTS));
            encoders.indexAxis.start.setValue(datatype::Position(0));
            encoders.indexAxis.step.setValue(datatype::Length(lineStepMm));
            encoders.indexAxis.distance.setValue(datatype::Length(lineStepMm * 2));
            sample::SampleMaker::commitOrThrow(guard, QStringLiteral("raster"));
        };
        setup.layoutPath = QString::fromLatin1(layouts[key]);
        const double starts[] = {5, 10, 20};
        const int positions[] = {24, 24, 12};
        for (int q = 0; q < 3; ++q)
            setup.lines.append({q * lineStepMm, starts[q], positions[q]});
        {
            SwallowedMessages swallowed;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        sample::SampleMaker maker(folder->path(), QStringLiteral("boxsize%1").arg(key), setup);
        try {
            maker.make();
            made[key] = maker.dataPath();
        } catch (const zor::Exception& e) {
            ADD_FAILURE() << e.message().toStdString();
            made[key] = QString();
        }
        return made[key];
    }

    void SetUp() override
    {
        const QString source = recording();
        ASSERT_FALSE(source.isEmpty());
        shelltest::closeEveryWindowAndFile();
        const QString path = copy.filePath(QStringLiteral("boxsize%1.duzozi").arg(GetParam()));
        ASSERT_TRUE(QFile::copy(source, path));
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                aScan = shelltest::viewOf<HAScan>(window);
                const QList<HView*> views = boxViews();
                return aScan && aScan->widget() && !views.isEmpty() &&
                       std::all_of(views.begin(), views.end(), [](HView* v) { return v->widget(); });
            },
            15000))
            << "the layout's A-scan and its views that hold a box";
    }
    void TearDown() override { shelltest::closeEveryWindowAndFile(); }

    // The window's views that offer an annotation box, by the actions their cells offer.
    QList<HView*> boxViews() const
    {
        QList<HView*> views;
        for (HView* view : shelltest::viewsOf<HView>(window))
            if (LayoutContainerViewData2D::actionsOfViewType(view->viewType())
                    .contains(QStringLiteral("annotation_rectbox")))
                views.append(view);
        return views;
    }
    session::Session& session() const
    {
        param::Transaction guard;
        return static_cast<session::Session&>(shelltest::fileWithId(window->fileId())->session());
    }

    // The view's picture once it stands still: two grabs a while apart agree and the view is not drawing.
    static void settle(HView* view)
    {
        QImage last;
        spin(
            [&] {
                QThread::msleep(150);
                QCoreApplication::processEvents();
                const QImage now = shelltest::onScreen(view->widget());
                const bool same = !now.isNull() && now == last && !view->isRendering();
                last = now;
                return same;
            },
            15000);
    }

    // The window at that size, every box view drawn again at its new size.
    void resizeTo(const QSize& size)
    {
        QMap<HView*, QSize> before;
        for (HView* view : boxViews())
            before[view] = view->widget()->size();
        window->resize(size);
        ASSERT_TRUE(spin(
            [&] {
                for (HView* view : boxViews())
                    if (view->widget()->size() == before[view])
                        return false;
                return true;
            },
            10000))
            << "every box view resized";
        for (HView* view : boxViews())
            settle(view);
    }

    // A user's new annotation box on the view, where the view puts a new one: its name.
    QString addBox(HView* view)
    {
        settle(view);
        const QString name = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        EXPECT_FALSE(name.isEmpty()) << "a box on view type " << view->viewType();
        return name;
    }
    // The box over the view's whole picture, as a user drags its corners to the picture's corners.
    void spreadOver(HView* view, const QString& name)
    {
        param::Transaction guard;
        spreadOver(view, boxNamed(name));
    }
    void spreadOver(HView* view, session::Cursor* box)
    {
        float h0 = 0.0f, h1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
        view->axisLimits(true, h0, h1);
        view->axisLimits(false, v0, v1);
        param::Transaction guard;
        if (!box || box->pointQty.get().value() < 4)
            return;
        const cursor::MoveProperties properties = box->moveProperties();
        double shiftH = 0.0, shiftV = 0.0;
        if (view->viewType() >= 36 && view->viewType() <= 41) {
            const double offset = box->point[0u]->indexEncoder();
            if (view->cursorManager().axisFrame()->horizontal.type() == enums::Axis::X)
                shiftH = offset;
            else if (view->cursorManager().axisFrame()->vertical.type() == enums::Axis::X)
                shiftV = offset;
        }
        box->wasPositioned.storeDirectly(true);
        properties.horizontal.setValue(box->point[0u], std::min(h0, h1) - shiftH);
        properties.vertical.setValue(box->point[0u], std::min(v0, v1) - shiftV);
        properties.horizontal.setValue(box->point[3u], std::max(h0, h1) - shiftH);
        properties.vertical.setValue(box->point[3u], std::max(v0, v1) - shiftV);
        guard.validateAndCommitOrCancel();
    }
    session::Box* boxNamed(const QString& name) const
    {
        return dynamic_cast<session::Box*>(session().cursorByName(name));
    }
    // The box as its table row reads it once the view measured it; a box over no data of the view keeps "--".
    Reading boxReading(HView* view, const QString& name)
    {
        Reading r;
        settle(view);
        r.picture = view->widget()->size();
        r.cells = view->viewState().samplesPerLine;
        bool measured = false;
        const auto read = [&] {
            param::Transaction guard;
            session::Box* box = boxNamed(name);
            if (!box || !box->wasPositioned.get().value())
                return false;
            r.max = box->maxText();
            r.columns.clear();
            auto* prefs = dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
            if (prefs)
                for (const session::AnnotationMeasure& measure : session::annotationMeasures(prefs->annotationPrefs))
                    r.columns.append({measure.pref->uiNameShort(), measure.text(*box)});
            for (int d : {0, 1}) {
                r.low[d] = box->minimumAlong(d == 0 ? session::Box::SCAN : session::Box::INDEX);
                r.high[d] = box->maximumAlong(d == 0 ? session::Box::SCAN : session::Box::INDEX);
            }
            measured = box->boxMaxValue.hasResult();
            return measured;
        };
        spin(read, 8000);
        EXPECT_TRUE(measured || r.max == QLatin1String("--"))
            << "view type " << view->viewType() << ": Max reads " << qPrintable(r.max);
        return r;
    }

    QDoubleSpinBox* barNamed(const QString& prefix) const
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->spinBox()->prefix().startsWith(prefix) && bar->isVisible())
                return bar->spinBox();
        return nullptr;
    }
    QDoubleSpinBox* indexBar() const
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == enums::Axis::INDEX_ENCODER && bar->isVisible())
                return bar->spinBox();
        return nullptr;
    }

    // G1's amplitude as its tag reads it with the A-scan on that beam, scan frame and line, through the bars; NaN
    // where the A-scan finds no peak in G1 there. The caller comes from another beam.
    double gateReading(int law, int scanFrame, int line)
    {
        QDoubleSpinBox* lawBar = barNamed(QStringLiteral("Focal Law"));
        QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
        QDoubleSpinBox* lineBar = indexBar();
        if (!lawBar || !frameBar || !lineBar) {
            ADD_FAILURE() << "the Focal Law, Scan Frame and Index Frame bars";
            return std::nan("");
        }
        lineBar->setValue(line + 1);
        lawBar->setValue(law + 1);
        frameBar->setValue(scanFrame + 1);
        session::Cursor* g1 = nullptr;
        session::Cursor* master = nullptr;
        {
            param::Transaction guard;
            for (session::Cursor* c : session().cursors.cursorsOfView(aScan->viewName()))
                if (c->shortName.get().value() == QLatin1String("G1"))
                    g1 = c;
            master = session().cursorByName(aScan->masterCursorName());
        }
        if (!g1 || !master) {
            ADD_FAILURE() << "the A-scan's G1";
            return std::nan("");
        }
        double read = std::nan("");
        const bool measured = spin(
            [&] {
                param::Transaction guard;
                const session::CursorPos& at = *master->point[0u];
                if (at.focalLaw() != law || at.scanFrame() != scanFrame || at.indexFrame() != line ||
                    aScan->isRendering())
                    return false;
                // G1's peak of this beam and frame: its record names both, so the last one read cannot pass.
                if (!g1->peakFound.get().value() || g1->peak.focalLaw() != law || g1->peak.scanFrame() != scanFrame ||
                    g1->peak.indexFrame() != line)
                    return false;
                read = std::round(g1->peak.amplitude() * 10.0) / 10.0;
                return true;
            },
            5000);
        if (!measured) {
            param::Transaction guard;
            const session::CursorPos& at = *master->point[0u];
            const session::CursorPos& peak = g1->peak;
            ADD_FAILURE() << "G1 on beam " << law + 1 << ", scan frame " << scanFrame + 1 << ", line " << line + 1
                          << ": the A-scan on " << at.focalLaw() + 1 << ", " << at.scanFrame() + 1 << ", "
                          << at.indexFrame() + 1 << ", G1's peak " << (g1->peakFound.get().value() ? "" : "not ")
                          << "found on " << peak.focalLaw() + 1 << ", " << peak.scanFrame() + 1 << ", "
                          << peak.indexFrame() + 1;
        }
        return read;
    }

    static std::map<int, QString> made;
    static QTemporaryDir* folder;
    QTemporaryDir copy;
    ZentrelMainWindow* window = nullptr;
    HAScan* aScan = nullptr;
};

std::map<int, QString> SampleBoxSizeTest::made;
QTemporaryDir* SampleBoxSizeTest::folder = nullptr;

double percentOf(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?) ?%$")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

// The same box in a main window of 1013 x 777 and of 1280 x 1000 reads the same in every column of the annotation
// table, on every view of the layout that offers a box, the views of one frame on a frame line 1 recorded; on the
// merged C-scan the A-scan's G1 reads that Max at its loudest over the box's beams and frames.
TEST_P(SampleBoxSizeTest, aBoxReadsTheSameAtEveryWindowSize)
{
    shelltest::StrayPointerShield strayPointer;
    const QList<HView*> views = boxViews();
    QStringList types;
    for (HView* view : views)
        types << QString::number(view->viewType());
    SCOPED_TRACE(("views " + types.join(QLatin1Char(' '))).toStdString());
    const QSize sizes[] = {QSize(1013, 777), QSize(1280, 1000)};
    std::map<HView*, Reading> first;
    std::map<HView*, Reading> second;
    std::map<HView*, QString> names;
    // A zone that a view's stripes follow (the top and end views' box on another view), over the whole picture of the
    // view that holds it, as a user drags its corners there: the stripes outnumber the pixels of a small picture.
    for (HView* view : views) {
        session::Cursor* zone = nullptr;
        HView* holder = nullptr;
        {
            param::Transaction guard;
            zone = session().cursorByName(view->masterCursorName());
            if (!zone || zone->pointQty.get().value() < 4)
                continue;
            for (HView* other : shelltest::viewsOf<HView>(window))
                if (other != view && session().cursors.cursorsOfView(other->viewName()).contains(zone))
                    holder = other;
        }
        if (holder) {
            spreadOver(holder, zone);
            settle(view);
        }
    }
    ASSERT_NO_FATAL_FAILURE(resizeTo(sizes[0]));
    // The views of one frame show a frame line 1 recorded, its middle one.
    {
        QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
        ASSERT_TRUE(frameBar);
        int middle = -1;
        {
            param::Transaction guard;
            config::File* file = shelltest::fileWithId(window->fileId());
            const auto n = quint64(file->config().encoders().scanAxis.frameQty.get().value());
            QList<int> recorded;
            for (const quint64 id : file->storage().frameIds())
                if (id / n == 0)
                    recorded.append(int(id % n));
            std::sort(recorded.begin(), recorded.end());
            middle = recorded.isEmpty() ? -1 : recorded.at(recorded.size() / 2);
        }
        ASSERT_GE(middle, 0);
        frameBar->setValue(middle + 1);
        ASSERT_TRUE(spin(
            [&] {
                param::Transaction guard;
                session::Cursor* master = session().cursorByName(aScan->masterCursorName());
                return master && master->point[0u]->scanFrame() == middle;
            },
            5000));
    }
    // The merged C-scan's box where the view puts a new one, over one line; every other view's over its whole picture.
    for (HView* view : views) {
        names[view] = addBox(view);
        if (view->viewType() != 36)
            spreadOver(view, names[view]);
    }
    for (HView* view : views)
        first[view] = boxReading(view, names[view]);
    // Its readings wiped before the window changes size: what it reads next, the view measured at the new size.
    {
        param::Transaction guard;
        for (HView* view : views)
            if (session::Box* box = boxNamed(names[view]))
                box->invalidateResults();
    }
    ASSERT_NO_FATAL_FAILURE(resizeTo(sizes[1]));
    for (HView* view : views)
        second[view] = boxReading(view, names[view]);
    // The case where pixels and cells part: some view keeps more cells than its small picture has pixels.
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [&](HView* view) {
        const Reading& a = first[view];
        return a.cells > std::max(a.picture.width(), a.picture.height());
    })) << "a view with more cells than pixels";
    for (HView* view : views) {
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        const Reading& a = first[view];
        const Reading& b = second[view];
        ASSERT_NE(a.picture, b.picture) << "the view's picture took another size";
        for (int d : {0, 1}) {
            EXPECT_DOUBLE_EQ(a.low[d], b.low[d]) << "the box over the same stretch";
            EXPECT_DOUBLE_EQ(a.high[d], b.high[d]) << "the box over the same stretch";
        }
        EXPECT_EQ(a.max.toStdString(), b.max.toStdString())
            << "Max in a view of " << a.picture.width() << " x " << a.picture.height() << " and of "
            << b.picture.width() << " x " << b.picture.height();
        // Every column the table shows of the box (its statistics, its drop zone's edges and area), not Max alone.
        ASSERT_FALSE(a.columns.isEmpty()) << "the annotation table's columns";
        ASSERT_EQ(a.columns.size(), b.columns.size());
        for (int c = 0; c < a.columns.size(); ++c)
            EXPECT_EQ(a.columns[c].second.toStdString(), b.columns[c].second.toStdString())
                << qPrintable(a.columns[c].first) << " in a view of " << a.picture.width() << " x "
                << a.picture.height() << " and of " << b.picture.width() << " x " << b.picture.height();
    }
    // The merged picture's box covers one line's beams: the loudest G1 reading over the beams beside the hole and its
    // recorded frames is its Max.
    for (HView* view : views) {
        if (view->viewType() != 36)
            continue;
        SCOPED_TRACE("the merged C-scan's box against the A-scan");
        const Reading& b = second[view];
        const double max = percentOf(b.max);
        ASSERT_FALSE(std::isnan(max)) << "Max reads " << qPrintable(b.max);
        int line = -1;
        QList<int> frames;
        {
            param::Transaction guard;
            const view::merged::Extent extent = view::merged::extentOf(view->viewDataDims());
            config::File* file = shelltest::fileWithId(window->fileId());
            const config::EncodersConfig& encoders = file->config().encoders();
            for (int q = 0; q < 3; ++q)
                if (extent.minExitX + q * lineStepMm >= b.low[1] && extent.maxExitX + q * lineStepMm <= b.high[1])
                    line = line < 0 ? q : 99;
            const double first = encoders.scanAxis.firstFramePos.get().value();
            const double step = encoders.scanAxis.step.get().value();
            const int n = int(encoders.scanAxis.frameQty.get().value());
            for (const quint64 id : file->storage().frameIds()) {
                const double at = first + double(id % quint64(n)) * step;
                if (int(id / quint64(n)) == line && at >= b.low[0] - step / 2 && at <= b.high[0] + step / 2)
                    frames.append(int(id % quint64(n)));
            }
        }
        ASSERT_TRUE(line >= 0 && line < 3) << "the box covers one line's beams";
        ASSERT_FALSE(frames.isEmpty()) << "the box covers recorded frames";
        std::sort(frames.begin(), frames.end());
        const int hole = sample::SampleMaker::holes().first().beam;
        double loudest = std::nan("");
        QString where;
        // From another beam than the first one read.
        gateReading(hole + 1, frames.first(), line);
        for (const int frame : frames)
            for (int law = std::max(hole - 1, 0); law <= hole + 1; ++law) {
                const double read = gateReading(law, frame, line);
                if (!std::isnan(read) && !(read <= loudest)) {
                    loudest = read;
                    where = QStringLiteral("beam %1, scan frame %2").arg(law + 1).arg(frame + 1);
                }
            }
        EXPECT_EQ(max, loudest) << "G1 at its loudest, on " << qPrintable(where) << " of line " << line + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleBoxSizeTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             QString name = QString::fromLatin1(layouts[info.param]).section(QLatin1Char('/'), -1);
                             return name.remove(QStringLiteral(".xml")).toStdString();
                         });

} // namespace boxsize
