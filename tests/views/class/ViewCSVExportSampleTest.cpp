// The views' CSV exports on the data file the build recorded: the sectorial frame under its cursor, compared whole
// with the rows its samples give, and the document each slice view chooses for what it shows.
#include "views/class/HViewFrame.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "hcl/FrameData.h"
#include "hcl/ScanBlock.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "storage/Storage.h"
#include "views/class/HCScan.h"
#include "views/class/HEndView.h"
#include "views/class/HTopView.h"
#include "views/class/HView.h"
#include "views/class/HViewFactory.h"
#include "views/class/hslscan/HSLScan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zor;

namespace {

QString exportSampleData()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

QByteArray exportedBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray commonHeader(config::File* file)
{
    param::Transaction guard;
    return "#Data export from file,plate.duzozi\n#Zentrel version," + QCoreApplication::applicationVersion().toUtf8() +
           "\n#Unit serial," + file->unitSerial().get().value().toUtf8() + "\n#DUZoziFile,1.1\n#CSV File Version,1.3\n";
}

class ViewCSVExportSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(exportSampleData()));
        open.file->load(exportSampleData(), true);
        ASSERT_TRUE(dir.isValid());
    }

    std::unique_ptr<HViewFrame> frameOf(int subType)
    {
        StViewInfo info;
        info.className = QStringLiteral("HViewFrame");
        info.subType = subType;
        info.scanId = 0;
        info.configName = open.file->objectName();
        auto frame = std::make_unique<HViewFrame>();
        frame->loadViewInfo(&info, StLayoutContext());
        frame->resize(400, 300);
        frame->show();
        QCoreApplication::processEvents();
        return frame;
    }

    const config::test::OpenFile open{QStringLiteral("exportSample"), QString()};
    QTemporaryDir dir;
};

} // namespace

TEST_F(ViewCSVExportSampleTest, theSectorialViewExportsTheFrameUnderItsCursorInPercent)
{
    auto frame = frameOf(0);
    auto* view = dynamic_cast<zor::view::HSLScan*>(frame->view());
    ASSERT_NE(view, nullptr);
    const int f = 150;
    QByteArray bytes;
    {
        param::Transaction guard;
        session::Cursor* master = view->masterCursor();
        ASSERT_NE(master, nullptr);
        master->point[0u]->setScanFrame(f);
        master->point[0u]->setIndexFrame(0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        bytes = open.file->storage().readFrame(quint64(f)).toByteArray();
    }
    const hcl::ScanBlock block = hcl::FrameData(bytes).scan(0);
    ASSERT_FALSE(block.isNull());
    ASSERT_EQ(block.beamCount(), 31u);
    const quint32 buckets = block.samplesPerBeam();
    QByteArray expected = commonHeader(open.file) +
                          "#Data Type,Amplitude\n#The data section contains all data information about the scan\n"
                          "#Frame," +
                          QByteArray::number(f + 1) + ",of," + QByteArray::number(f + 1) +
                          "\n#Scan,1,of,1\n#Spec,Buckets," + QByteArray::number(buckets) + ",FL, 31\n";
    QByteArrayList labels;
    for (int j = 0; j < 31; ++j)
        labels.append("#FL" + QByteArray::number(j + 1));
    expected += labels.join(',') + '\n';
    for (quint32 s = 0; s < buckets; ++s) {
        QByteArrayList cells;
        for (quint32 j = 0; j < 31; ++j)
            cells.append(QByteArray::number(double(block.sample(j, s)) * 200.0 / 32752.0, 'g', 6));
        expected += cells.join(',') + '\n';
    }
    expected += '\n';
    view->exportToCSV(dir.filePath(QStringLiteral("sector.csv")));
    EXPECT_EQ(exportedBytes(dir.filePath(QStringLiteral("sector.csv"))), expected);
}

// Each view hands its slices to the document of what it shows: amplitudes (the end view with its depth axis), the top
// view's thickness grid and the C-scan's depths in depth mode.
TEST_F(ViewCSVExportSampleTest, eachSliceViewExportsTheDocumentOfWhatItShows)
{
    datasource::Slice slice = datasource::Slice::owning(3, 16376);
    slice.data().referenceGatePositions = {0, 0, 0};
    slice.data().dataGatePositions = {0, 0, 0};
    datasource::SliceList list;
    list.slices = {slice};
    const struct
    {
        int subType;
        bool depthMode;
        const char* rows;
    } cases[] = {
        {14, false,
         "#Data Type,ViewData\n#The data section contains all data information about the scan (View "
         "Data)\n#Unit System,Metric\n#Frame,Ampl.\n0,100,100,100\n\n"},
        {16, false, "#Depth (mm):,"},
        {14, true, "#Data Type,Thickness\n"},
        {7, false, "#Frame,Ampl.\n0,100,100,100\n\n"},
        {7, true, "#Data Type,Depth\n#Unit System,mm\n"},
    };
    for (const auto& c : cases) {
        auto frame = frameOf(c.subType);
        HView* view = frame->view();
        ASSERT_NE(view, nullptr) << c.subType;
        EXPECT_EQ(dynamic_cast<HTopView*>(view) != nullptr, c.subType != 7) << c.subType;
        EXPECT_EQ(dynamic_cast<HEndView*>(view) != nullptr, c.subType == 16) << c.subType;
        view->setDepthMode(c.depthMode);
        view->storeSliceList(list, 0, 0);
        const QString path = dir.filePath(QStringLiteral("view%1-%2.csv").arg(c.subType).arg(c.depthMode));
        view->exportToCSV(path);
        const QByteArray rows = exportedBytes(path);
        EXPECT_TRUE(rows.startsWith(commonHeader(open.file))) << c.subType;
        EXPECT_NE(rows.indexOf(c.rows), -1) << c.subType << " " << c.depthMode << "\n" << rows.constData();
    }
}

namespace {

// Takes the boxes shown to the user while it lives.
class ShownTexts : public gui::MessagePresenter
{
public:
    ShownTexts() { gui::MessageQueue::setPresenter(this); }
    ~ShownTexts() override { gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString& text, const QString&, const QString&) override
    {
        texts.append(text);
        return gui::MessageQueue::Ok;
    }
    QStringList texts;
};

} // namespace

// Every view the factory builds whose export writes a file over the whole recording or its frame at the cursor
// refuses it, once another program cut the recording while it was open, in words that name the first frame lost
// among those it asked for: its rows of the lost frames would read as data or as gaps no frame covered.
TEST(ViewCSVExportOverALostRecordingTest, everyViewsExportIsRefusedInWordsNamingTheFirstLostFrame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plate.duzozi"));
    ASSERT_TRUE(QFile::copy(exportSampleData(), path));
    // The cut: where the index puts frame 150 (counted from 0), which the file then no longer holds.
    qint64 cut = 0;
    {
        Storage reader(path, Storage::ReadOnly);
        const QHash<quint64, qint64>& index = reader.lockFrameIndex();
        cut = index.value(150, 0);
        reader.unlockFrameIndex(false);
        ASSERT_GT(cut, Storage::headerSize);
    }
    const config::test::OpenFile open{QStringLiteral("lostSample"), QString()};
    open.file->load(path, true);

    datasource::Slice slice = datasource::Slice::owning(3, 16376);
    slice.data().referenceGatePositions = {0, 0, 0};
    slice.data().dataGatePositions = {0, 0, 0};
    datasource::SliceList list;
    list.slices = {slice};
    struct Exporting
    {
        int type;
        std::unique_ptr<HViewFrame> frame;
        // A view that exports the one frame at its cursor (its file numbers that frame) rather than the recording.
        bool oneFrame;
    };
    std::vector<Exporting> views;
    int types = 0;
    for (int type = 0; type < 64; ++type) {
        if (HViewFactory::rowKind(type) != HViewFactory::Implemented)
            continue;
        ++types;
        StViewInfo info;
        info.className = QStringLiteral("HViewFrame");
        info.subType = type;
        info.scanId = 0;
        info.configName = open.file->objectName();
        auto frame = std::make_unique<HViewFrame>();
        frame->loadViewInfo(&info, StLayoutContext());
        frame->resize(400, 300);
        frame->show();
        QCoreApplication::processEvents();
        HView* view = frame->view();
        if (!view)
            continue;
        view->storeSliceList(list, 0, 0);
        // A view of one frame shows frame 200, which the cut takes away.
        {
            param::Transaction guard;
            if (session::Cursor* master = view->masterCursor()) {
                master->point[0u]->setScanFrame(200);
                master->point[0u]->setIndexFrame(0);
                ASSERT_TRUE(guard.validateAndCommitOrCancel()) << type;
            }
        }
        // Over the whole recording the view exports a file, or it has no export.
        const QString whole = dir.filePath(QStringLiteral("whole%1.csv").arg(type));
        view->exportToCSV(whole);
        if (QFile::exists(whole))
            views.push_back(Exporting{type, std::move(frame), exportedBytes(whole).contains("\n#Frame,201,of,201")});
    }
    ASSERT_GT(types, 10) << "the factory's list";
    // At least the C-scan, the merged C-scan, the top and end views, the D-scan, the A-scan and the sectorial view.
    ASSERT_GE(views.size(), size_t(7));

    ShownTexts shown;
    ASSERT_TRUE(QFile::resize(path, cut));
    // The first lost frame among those the export asked for: the recording's first (151), or the one frame at the
    // view's cursor (201).
    const auto wordsOf = [&](int frame) {
        return QStringLiteral(
                   "Error writing CSV file.\nThe CSV file was not written: frame %1 of \"%2\" cannot be read "
                   "any more. Another program shortened or changed the file while it was open; close it "
                   "and open it again.")
            .arg(frame)
            .arg(QFileInfo(path).absoluteFilePath());
    };
    int oneFrame = 0;
    for (const Exporting& each : views) {
        SCOPED_TRACE(each.type);
        const QString words = wordsOf(each.oneFrame ? 201 : 151);
        oneFrame += each.oneFrame ? 1 : 0;
        shown.texts.clear();
        const QString lost = dir.filePath(QStringLiteral("lost%1.csv").arg(each.type));
        each.frame->view()->exportToCSV(lost);
        EXPECT_FALSE(QFile::exists(lost)) << "written over the frames the file lost";
        // The export's box; the reader's own box tells the loss once, at the first read that found it.
        const auto exportBox = [&] {
            for (const QString& text : shown.texts)
                if (text.startsWith(QStringLiteral("Error writing CSV file.")))
                    return text;
            return QString();
        };
        QDeadlineTimer deadline(10000);
        while (exportBox().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(exportBox().toStdString(), words.toStdString()) << qPrintable(shown.texts.join(QLatin1Char('\n')));
    }
    // The A-scan and the sectorial view.
    EXPECT_GE(oneFrame, 2);
}
