// The views that draw every recorded position, on a recording another program cut short while it is open: the
// positions it lost are drawn in the palette's no-data colour, the ones it still holds as before the cut.
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "layout/palette/HColorPalette.h"
#include "param/Transaction.h"
#include "sample/SampleViewKit.h"
#include "sample/TofdSample.h"
#include "session/SessionTestKit.h"
#include "storage/Storage.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace zor;

namespace {

// A palette under the name every view falls back to whose colours are none of the special ones: a dark green to
// white, "filtered" blue, "nodata" red. The palettes it found come back when it goes.
class DistinctPalette
{
public:
    DistinctPalette()
        : saved(globalViewPalettes())
    {
        HColorPalette palette;
        palette.name = QStringLiteral("Rainbow");
        palette.stops = {{0.0, QColor(0, 64, 0)}, {1.0, Qt::white}};
        palette.noDataColor = Qt::red;
        palette.filteredColor = Qt::blue;
        globalViewPalettes().insert(palette.name, palette);
    }
    ~DistinctPalette() { globalViewPalettes() = saved; }
    DistinctPalette(const DistinctPalette&) = delete;
    DistinctPalette& operator=(const DistinctPalette&) = delete;

private:
    const QMap<QString, HColorPalette> saved;
};

struct LostCase
{
    const char* name;
    const char* sample; // base name in the samples' folder
    int viewType;
    bool positionsAcross; // the positions run left to right, else top to bottom
    bool boxMaster;       // the view draws what a box round the first hole holds
};

void PrintTo(const LostCase& c, std::ostream* os)
{
    *os << c.name;
}

class SampleLostFramesTest : public ::testing::TestWithParam<LostCase>
{
};

// The view's frame on the file, playing: the TOFD view from the record of its layout, which doc keeps, the others
// on the first scan.
std::unique_ptr<HViewFrame> frameOf(config::File& file, const LostCase& c, HLayoutDoc& doc)
{
    if (c.viewType != 31)
        return sampletest::playingFrame(file, c.viewType, 602, 302);
    doc.load(QLatin1String(sample::TofdSample::layoutPath));
    if (doc.windows.isEmpty() || doc.windows[0].isEmpty())
        return nullptr;
    StViewInfo* record = nullptr;
    for (StViewInfo* each : doc.windows[0][0].views)
        if (each->subType == 31)
            record = each;
    if (!record)
        return nullptr;
    record->configName = file.objectName();
    return sampletest::playingFrame(file, record, 420, 520);
}

TEST_P(SampleLostFramesTest, thePositionsACutRecordingLostAreDrawnAsNoDataAndTheOthersAsBefore)
{
    const LostCase c = GetParam();
    const QString source = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QLatin1String(c.sample) + ".duzozi");
    ASSERT_TRUE(QFile::exists(source));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.duzozi"));
    ASSERT_TRUE(QFile::copy(source, path));
    const config::test::OpenFile open{QStringLiteral("lostFrames"), QString()};
    const DistinctPalette palette;
    open.file->load(path, true);
    HLayoutDoc doc;
    std::unique_ptr<HViewFrame> frame = frameOf(*open.file, c, doc);
    ASSERT_NE(frame, nullptr);
    HView* view = frame->view();
    ASSERT_NE(view, nullptr);
    view->updatePalette();
    if (c.boxMaster) {
        // The top and end views take their master gate's zone at the critical update. The box lies where the beams
        // reach at its depths (8 mm to the left would be 0.8 mm beyond the first beam there, which the views draw as
        // nothing recorded).
        ASSERT_NE(sampletest::boxRoundTheFirstHole(*open.file, *view, 5.0, nullptr, 7.0), nullptr);
        view->updateParamSysCritical();
        view->updateViewThreadSettings();
    }
    const QRgb noData = 0xFFFF0000u;
    const auto picture = [&] {
        sampletest::hideCursors(*view);
        return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto lineCount = [&](const QImage& image) { return c.positionsAcross ? image.width() : image.height(); };
    // A line of the picture across the positions: a column, or a row.
    const auto line = [&](const QImage& image, int at) {
        QVector<QRgb> pixels;
        const int n = c.positionsAcross ? image.height() : image.width();
        for (int i = 0; i < n; ++i)
            pixels.append(image.pixel(c.positionsAcross ? at : i, c.positionsAcross ? i : at) | 0xFF000000u);
        return pixels;
    };
    const auto wholly = [&](const QVector<QRgb>& pixels, QRgb colour) {
        return std::all_of(pixels.begin(), pixels.end(), [colour](QRgb p) { return p == colour; });
    };
    const auto drawnAs = [&](const std::function<bool(const QImage&)>& expected) {
        QDeadlineTimer deadline(20000);
        QImage now = picture();
        while (!expected(now) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
            now = picture();
        }
        return now;
    };
    // Before it draws, the view shows one colour; drawn, every line holds a colour of the palette's gradient (the
    // sample's echoes run along the whole scan), and nothing is no data.
    const QImage empty = picture();
    const QRgb background = empty.pixel(0, 0) | 0xFF000000u;
    const QRgb filtered = 0xFF0000FFu;
    const auto wholeDrawn = [&](const QImage& image) {
        for (int at = 0; at < lineCount(image); ++at) {
            const QVector<QRgb> pixels = line(image, at);
            const bool echo = std::any_of(pixels.begin(), pixels.end(),
                                          [&](QRgb p) { return p != background && p != filtered && p != noData; });
            if (!echo || pixels.contains(noData))
                return false;
        }
        return true;
    };
    const QImage whole = drawnAs(wholeDrawn);
    ASSERT_TRUE(wholeDrawn(whole)) << "every position of the whole recording is drawn, none as no data";

    int positions = 0;
    {
        param::Transaction guard;
        positions = int(open.file->config().encoders().frameQty.get().value());
    }
    ASSERT_GT(positions, 100);
    // The file keeps its bytes before the frame at two thirds of the positions: the frames the index puts from there
    // on are lost, whatever their positions (a recording need not hold its frames in the order of their positions).
    Storage& storage = open.file->storage();
    const quint64 firstLost = quint64(positions * 2 / 3);
    QVector<bool> lost(positions, false);
    qint64 offset = -1;
    {
        const auto& index = storage.lockFrameIndex();
        offset = index.value(firstLost, -1);
        for (int k = 0; k < positions; ++k)
            lost[k] = offset > 0 && index.value(quint64(k), -1) >= offset;
        storage.unlockFrameIndex(false);
    }
    ASSERT_GT(offset, 0);
    ASSERT_TRUE(QFile::resize(path, offset + 10));
    EXPECT_ANY_THROW(storage.readFrame(firstLost)) << "a read of the lost frame finds the loss";
    // Line l shows position l * positions / lines: a line whose positions next to it are all lost (held) must show no
    // data (the data as before); a line beside a change is left out.
    const auto showsOnly = [&](const QImage& image, int at, bool lostOnes) {
        const double p = double(at) * positions / lineCount(image);
        for (int k = std::max(0, int(std::floor(p)) - 1); k <= std::min(positions - 1, int(std::ceil(p)) + 1); ++k)
            if (lost[k] != lostOnes)
                return false;
        return true;
    };
    // A pass that read some frames before the cut draws them first: the picture to check is the one drawn after.
    const auto lostDrawn = [&](const QImage& image) {
        for (int at = 0; at < lineCount(image); ++at) {
            const bool empty = wholly(line(image, at), noData);
            if ((showsOnly(image, at, true) && !empty) || (showsOnly(image, at, false) && empty))
                return false;
        }
        return true;
    };
    const QImage cut = drawnAs(lostDrawn);
    int lostLines = 0;
    for (int at = 0; at < lineCount(cut); ++at) {
        if (showsOnly(cut, at, true)) {
            ++lostLines;
            EXPECT_TRUE(wholly(line(cut, at), noData)) << "line " << at << " of " << lineCount(cut)
                                                       << " shows a lost position, not as no data";
        } else if (showsOnly(cut, at, false)) {
            ASSERT_EQ(line(cut, at), line(whole, at)) << "line " << at << " of a position the file holds changed";
        }
    }
    EXPECT_GT(lostLines, lineCount(cut) / 5) << "the last third of the positions is lost";
}

// The encoded merged C-scan's type shows a file in the merged C-scan; a B-scan of a file is its D-scan.
INSTANTIATE_TEST_SUITE_P(
    Views, SampleLostFramesTest,
    ::testing::Values(LostCase{"cScan", "plate", 7, true, false}, LostCase{"dScan", "plate", 8, true, false},
                      LostCase{"bScan", "plate", 2, true, false}, LostCase{"mergedCScan", "plate", 36, true, false},
                      LostCase{"encodedMergedCScan", "plate", 40, true, false},
                      LostCase{"mergedTop", "plate", 37, true, true}, LostCase{"top", "plate", 14, true, true},
                      LostCase{"end", "plate", 16, true, true},
                      LostCase{"tofd", sample::TofdSample::baseName, 31, false, false}),
    [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

} // namespace
