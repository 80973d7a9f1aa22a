// The top, end and merged top views of every phased-array layout, opened on a raster and on the plate: after the
// open each one draws the echoes of its zone (the layout's box that the views show), not only the no-data colour.

#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace zoneviews {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

// isZoneView compares these numbers with viewType(), while zoneLayouts finds the same three kinds
// by the type text in the layout's XML. A kind added in one place has to be added in the other.
constexpr int topView = 14;
constexpr int endView = 16;
constexpr int mergedTopView = 37;

// The layouts of the resources that hold a top, end or merged top view.
QStringList zoneLayouts()
{
    // Built at the first call and kept, because the parameter range, the test names and layout()
    // all index into this one list, so its order has to hold for the whole run.
    static const QStringList layouts = [] {
        QStringList found;
        for (const QString& path : raster::phasedArrayLayouts()) {
            const QDomDocument layout = raster::layoutDocument(path);
            const QDomNodeList views = layout.elementsByTagName(QStringLiteral("view"));
            for (int i = 0; i < views.size(); ++i) {
                const QString type = views.at(i).toElement().attribute(QStringLiteral("type"));
                if (type == QLatin1String("topview") || type == QLatin1String("endview") ||
                    type == QLatin1String("mergedtopview")) {
                    // One matching view is enough: the break ends the view loop, so a layout with
                    // several of them is listed once.
                    found << path;
                    break;
                }
            }
        }
        return found;
    }();
    return layouts;
}

bool isZoneView(const HView* view)
{
    const int type = view->viewType();
    return type == topView || type == endView || type == mergedTopView;
}

// Parameter: the layout's place in the list times two, plus 1 for the plate (0: the raster of three lines).
class SampleZoneViewsTest : public ::testing::TestWithParam<int>
{
protected:
    // Deleting the QTemporaryDir removes the recordings from the disk, so the paths in made have
    // to go with it.
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    // Neighbouring parameters share a layout: 6 and 7 both give place 3, and 7 % 2 == 1 makes the
    // second one the plate.
    QString layout() const { return zoneLayouts().value(GetParam() / 2); }
    bool plate() const { return GetParam() % 2 == 1; }

    // Records at the first call for a parameter and returns the remembered path afterwards. On the
    // plate a failed recording is remembered too, as an empty path, so it is not tried again.
    QString recordedOnce()
    {
        if (made.count(GetParam()))
            return made[GetParam()];
        if (!folder)
            folder = new QTemporaryDir;
        QString failure;
        // The recordings of all parameters lie in one folder; the parameter in the name keeps them
        // apart.
        const QString name = QStringLiteral("zone%1").arg(GetParam());
        if (plate()) {
            sample::SampleMaker::Setup setup = sample::SampleMaker::plateSetup();
            setup.layoutPath = layout();
            sample::SampleMaker maker(folder->path(), name, setup);
            // The maker reports trouble by an exception, raster::record through its last argument.
            // Both end in failure, so that the one check below reports either.
            try {
                maker.make();
                made[GetParam()] = maker.dataPath();
            } catch (const zor::Exception& e) {
                failure = e.message();
                made[GetParam()] = QString();
            }
        } else {
            made[GetParam()] = raster::record(folder->path(), name, raster::threeLines(), layout(), failure);
        }
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
        return made[GetParam()];
    }
    void TearDown() override
    {
        shown.expectNone();
        shelltest::closeEveryWindowAndFile();
    }

    // "E4 (0, 0) (0, 0)": the zone's name and its corners 0 and 3 in X and Z, for a failure's trace.
    QString zoneCorners(HView* view)
    {
        // Held to the end of the function, so it also covers the reads inside the corner lambda.
        param::Transaction guard;
        auto* session = static_cast<session::Session*>(&shelltest::fileWithId(window->fileId())->session());
        session::Cursor* box = session->cursorByName(view->masterCursorName());
        // Corner 3 is read below, so a cursor with fewer than four points must not get past this
        // check.
        if (!box || box->pointQty.get().value() < 4)
            return QStringLiteral("no zone box");
        const auto corner = [box](unsigned i) {
            return QStringLiteral("(%1, %2)")
                .arg(box->point[i]->scanCoordinateLeaf(0).get().value())
                .arg(box->point[i]->scanCoordinateLeaf(2).get().value());
        };
        return QStringLiteral("%1 X, Z %2 %3").arg(view->masterCursorName(), corner(0u), corner(3u));
    }

    // Static, because gtest makes a new fixture for each test while the recordings have to last
    // for the suite.
    static inline std::map<int, QString> made;
    static inline QTemporaryDir* folder = nullptr;
    // Receives the copy that the test opens; unlike folder it goes away with the fixture.
    QTemporaryDir copy;
    raster::UnexpectedMessages shown;
    shelltest::StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
};

TEST_P(SampleZoneViewsTest, aZoneViewDrawsTheEchoesOfItsZoneAfterTheOpen)
{
    SCOPED_TRACE(
        (layout() + (plate() ? QStringLiteral(" on the plate") : QStringLiteral(" on the raster"))).toStdString());
    const QString source = recordedOnce();
    ASSERT_FALSE(source.isEmpty());
    // Installed after the recording and before the open, so that the open and the drawing are what
    // is watched.
    shown.install();
    window = raster::openWritableCopy(source, copy.filePath(QFileInfo(source).fileName()));
    ASSERT_NE(window, nullptr);
    QList<HView*> views;
    // The views get their widgets while events run, so each try collects them afresh. The empty
    // list is ruled out separately, since all_of is true for it.
    ASSERT_TRUE(spin(
        [&] {
            views.clear();
            for (HView* view : shelltest::viewsOf<HView>(window))
                if (isZoneView(view))
                    views.append(view);
            return !views.isEmpty() &&
                   std::all_of(views.begin(), views.end(), [](HView* v) { return v->widget() != nullptr; });
        },
        15000))
        << "the layout's top, end or merged top views";
    for (HView* view : views) {
        SCOPED_TRACE(QStringLiteral("view %1 (%2)").arg(view->viewType()).arg(zoneCorners(view)).toStdString());
        // Waits for a settled picture with echoes; one without any after the wait is the fault.
        const QImage picture = raster::settled(view);
        // The alpha bits are set here and on each pixel below, so that equal colours with
        // different alpha still compare equal.
        const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
        int echo = 0;
        int empty = 0;
        // Every second pixel in both directions is looked at, about a quarter of the picture. A
        // null picture has no size, gives no echoes and fails the check.
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2) {
                const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
                empty += pixel == nodata ? 1 : 0;
                // A pixel that is neither no-data nor loud counts for neither sum, so the two need
                // not add up to the pixels looked at.
                echo += pixel != nodata && raster::loud(view, pixel) ? 1 : 0;
            }
        EXPECT_GT(echo, 0) << "echo pixels on the view's picture, " << empty << " of the no-data colour";
    }
}

// Range leaves out its end: five layouts give the parameters 0 to 9.
INSTANTIATE_TEST_SUITE_P(Layouts, SampleZoneViewsTest, ::testing::Range(0, 2 * int(zoneLayouts().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // gtest takes only letters, digits and underscores here and no name
                             // twice, so the base names of the layouts have to be distinct and
                             // free of dashes.
                             QString name = QFileInfo(zoneLayouts().value(info.param / 2)).baseName();
                             name += info.param % 2 ? QStringLiteral("_plate") : QStringLiteral("_raster");
                             return name.toStdString();
                         });

} // namespace zoneviews
