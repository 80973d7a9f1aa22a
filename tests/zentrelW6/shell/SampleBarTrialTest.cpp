// A raster recording that another program cuts while it is open, the bars moved onto a frame line 3 recorded and the
// file then lost: the views that show one frame say that it cannot be read any more, not nothing.
#include "views/class/hslscan/HSLScan.h"
#include "zentrelW6/shell/RasterKit.h"

#include <QDoubleSpinBox>

#include <algorithm>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace bartrial {

using namespace zor;
using shelltest::spin;

class SampleBarTrialTest : public shelltest::raster::Window<::testing::Test>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        dataPath = shelltest::raster::record(folder->path(), QStringLiteral("raster"), shelltest::raster::threeLines(),
                                             QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        openCopy(
            dataPath, QStringLiteral("cut.duzozi"), [] { return true; }, "the layout's merged C-scan and A-scan");
    }

    static QTemporaryDir* folder;
    static QString dataPath;
    static QString failure;
};

QTemporaryDir* SampleBarTrialTest::folder = nullptr;
QString SampleBarTrialTest::dataPath;
QString SampleBarTrialTest::failure;

TEST_F(SampleBarTrialTest, theOneFrameViewsSayAFrameTheFileLostCannotBeRead)
{
    QString path;
    quint64 n = 0;
    {
        param::Transaction guard;
        path = file()->get().absoluteFilePath();
        n = file()->config().encoders().scanAxis.frameQty.get().value();
    }
    ASSERT_GT(n, 0u);
    qint64 frameSize = 0;
    QHash<quint64, qint64> index;
    {
        Storage reader(path, Storage::ReadOnly);
        frameSize = reader.readFrame(reader.frameIds().first()).size();
        index = reader.lockFrameIndex();
        reader.unlockFrameIndex(false);
    }
    // Cut behind line 2's frames: every recorded frame of line 3 is lost.
    qint64 cut = std::numeric_limits<qint64>::max();
    quint64 onLine3 = 0;
    bool found = false;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        if (it.key() / n == 2) {
            cut = std::min(cut, it.value());
            if (!found || it.key() > onLine3)
                onLine3 = it.key();
            found = true;
        }
    ASSERT_TRUE(found);
    shelltest::raster::stillPicture(aScan);
    ASSERT_TRUE(QFile::resize(path, cut));

    QDoubleSpinBox* indexBar = shelltest::raster::indexBar(window);
    QDoubleSpinBox* scanBar = shelltest::raster::barNamed(window, QStringLiteral("Scan Frame"));
    ASSERT_NE(indexBar, nullptr);
    ASSERT_NE(scanBar, nullptr);
    indexBar->setValue(double(onLine3 / n + 1));
    scanBar->setValue(double(onLine3 % n + 1));
    const QString bars = QStringLiteral("Index Frame %1, Scan Frame %2").arg(onLine3 / n + 1).arg(onLine3 % n + 1);
    // The note the A-scan showed before, where line 1 recorded no frame, gives way once the views read line 3.
    const auto onLine3Read = [&] {
        const QString note = aScan->missingFrameNote();
        return !note.startsWith(QStringLiteral("Line 1 ")) && !note.startsWith(QStringLiteral("Line 2 "));
    };
    ASSERT_TRUE(spin(onLine3Read, 15000))
        << "the A-scan still reads \"" << aScan->missingFrameNote().toStdString() << "\" over " << bars.toStdString();
    ASSERT_TRUE(spin([&] { return !aScan->missingFrameNote().isEmpty(); }, 15000))
        << "the A-scan tells nothing over the lost " << bars.toStdString();
    EXPECT_FALSE(aScan->missingFrameNote().contains(QStringLiteral("recorded no frame")))
        << "over the lost " << bars.toStdString() << " the A-scan reads \"" << aScan->missingFrameNote().toStdString()
        << "\"";
    const QString words = QStringLiteral("%1 cannot be read any more").arg(bars);
    EXPECT_EQ(aScan->missingFrameNote().toStdString(), words.toStdString());
    // Every view that shows one frame on its picture says so: the A-scans and the sectorial views.
    int oneFrameViews = 0;
    for (HView* view : shelltest::viewsOf<HView>(window)) {
        if (!dynamic_cast<HAScan*>(view) && !dynamic_cast<view::HSLScan*>(view))
            continue;
        ++oneFrameViews;
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 15000))
            << "view type " << view->viewType() << " reads \"" << view->missingFrameNote().toStdString() << "\"";
    }
    EXPECT_GE(oneFrameViews, 2) << "the layout's A-scan and sectorial view";
    // The one loss box the read brought up.
    const auto lossBox = [](const shelltest::Shown& message) {
        return message.title == QStringLiteral("Error reading file");
    };
    ASSERT_TRUE(spin(
        [&] {
            shown.collect();
            return std::any_of(shown.messages.cbegin(), shown.messages.cend(), lossBox);
        },
        15000));
    shown.take(lossBox);
}

} // namespace bartrial
