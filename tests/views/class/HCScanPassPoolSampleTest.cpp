// The C-scan of the data file the build recorded, its pass on its own rendering thread and split over a pass pool.
#include "views/class/HCScan.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "datasource/step/PassPool.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "views/class/HViewFrame.h"

#include "datasource/CScanPassKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;

namespace {

struct CScanPicture
{
    QImage shown;
    QList<datasource::Slice> slices;
};

// A C-scan of the open file in a frame of its own, once it has drawn the whole pass: slices stored and the picture
// the same twice, a moment apart.
CScanPicture drawnCScan(config::File* file)
{
    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = 7;
    info.scanId = 0;
    info.configName = file->objectName();
    auto frame = std::make_unique<HViewFrame>();
    frame->loadViewInfo(&info, StLayoutContext());
    auto* view = dynamic_cast<HCScan*>(frame->view());
    if (!view)
        return {};
    frame->resize(400, 300);
    frame->show();
    const auto picture = [&] { return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage before;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(100);
        QCoreApplication::processEvents();
        const QImage now = picture();
        if (!view->storedSliceList().list.slices.isEmpty() && !view->isRendering() && now == before)
            break;
        before = now;
    }
    return {picture(), view->storedSliceList().list.slices};
}

} // namespace

TEST(HCScanPassPoolSampleTest, theCScanDrawsTheSamePictureFromAPassOnThePoolAsFromOneOnItsRenderingThread)
{
    const QString data = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
    ASSERT_TRUE(QFile::exists(data)) << data.toStdString();
    const config::test::OpenFile open{QStringLiteral("poolSample"), QString()};
    open.file->load(data, true);
    {
        param::Transaction guard;
        // Played, as the window plays a file it opens.
        open.file->config().userState().setValue(config::UserStateValue(enums::UserState::PLAY));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_EQ(datasource::PassPool::installed(), nullptr);
    const CScanPicture alone = drawnCScan(open.file);
    ASSERT_FALSE(alone.slices.isEmpty());

    datasource::PassPool pool(4);
    datasource::PassPool::install(&pool);
    const CScanPicture pooled = drawnCScan(open.file);
    datasource::PassPool::install(nullptr);
    EXPECT_GE(pool.splitPasses(), 1u);
    zor::test::expectSameCells(pooled.slices, alone.slices);
    ASSERT_FALSE(pooled.shown.isNull());
    EXPECT_EQ(pooled.shown, alone.shown);
}
