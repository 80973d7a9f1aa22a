// Every export a view's cell offers that writes the data of the frame the bars show, in the real main window, on
// the plain sample and on a raster whose frame ids leave gaps (a line started past the scan's origin, a line stopped
// early): the frame is numbered among the recorded frames as Report > Export to CSV > Data counts them and holds that
// frame's data there; on a position its line did not record the export is refused in words, not written empty.
#include "hreports/csv/CSVDoc.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "views/class/HViewFrame.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/sheet/SheetCSVExport.h"
#include "zentrelW6/shell/RasterKit.h"

#include <QFileDialog>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace frameexport {

using namespace zor;
using shelltest::spin;
using shelltest::raster::Raster;

// Line 1 from 5 mm (no ids in front of it), line 3 stopped after 12 positions.
const Raster raster = {{5, 10, 20}, {24, 24, 12}};

// A data CSV's frames: by the number its "#Frame" row gives, each focal law's column ("scan/#FLj") of samples.
using Frames = QMap<int, QMap<QString, QStringList>>;

Frames framesOf(const QByteArray& bytes)
{
    Frames frames;
    int frame = 0;
    QString scan;
    QStringList laws;
    for (const QByteArray& line : bytes.split('\n')) {
        const QStringList cells = QString::fromLatin1(line).split(QLatin1Char(','));
        const QString& key = cells.first();
        if (key == QLatin1String("#Frame")) {
            frame = cells.value(1).toInt();
            laws.clear();
        } else if (key == QLatin1String("#Scan")) {
            scan = cells.value(1);
            laws.clear();
        } else if (key.startsWith(QLatin1String("#FL"))) {
            laws = cells;
        } else if (!key.startsWith(QLatin1Char('#')) && !line.isEmpty() && frame > 0 && !laws.isEmpty()) {
            for (int j = 0; j < laws.size() && j < cells.size(); ++j)
                frames[frame][scan + QLatin1Char('/') + laws.at(j)].append(cells.at(j));
        }
    }
    return frames;
}

// A file of the data export: a frame's "#Frame,k,of,m" row, or the data type it writes before its frames.
bool holdsFrames(const QByteArray& bytes)
{
    return QRegularExpression(QStringLiteral("\\n#Frame,\\d+,of,\\d+")).match(QString::fromLatin1(bytes)).hasMatch();
}
bool isDataExport(const QByteArray& bytes)
{
    return bytes.contains("\n#Data Type,Amplitude") || bytes.contains("\n#Data Type,Raw Amplitude Data");
}

class SampleFrameExportTest : public ::testing::TestWithParam<bool>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }
    bool onRaster() const { return GetParam(); }

    void SetUp() override
    {
        QString source;
        if (onRaster()) {
            if (made.isEmpty()) {
                folder = new QTemporaryDir;
                QString failure;
                made = shelltest::raster::record(folder->path(), QStringLiteral("gaps"), raster,
                                                 QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
                ASSERT_FALSE(made.isEmpty()) << failure.toStdString();
            }
            source = made;
        } else {
            source = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
        }
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString path = dir.filePath(QStringLiteral("open.duzozi"));
        ASSERT_TRUE(QFile::copy(source, path));
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                aScan = shelltest::viewOf<HAScan>(window);
                return aScan && aScan->widget() && !cells().isEmpty();
            },
            15000))
            << "the layout's A-scan";
    }
    void TearDown() override
    {
        SheetCSVExport::setFileDialog(nullptr);
        shown.expectNone();
        shelltest::closeEveryWindowAndFile();
    }

    config::File* file() const { return shelltest::fileWithId(window->fileId()); }
    QList<LayoutContainerViewData2D*> cells() const { return shelltest::raster::viewCells(window); }
    // The scan frames of a line.
    int scanFrames() const
    {
        param::Transaction guard;
        return int(file()->config().encoders().scanAxis.frameQty.get().value());
    }

    // The bars set to that line and position, counted from 0, once the A-scan's cursor stands there.
    void showFrame(int line, int position)
    {
        shelltest::raster::showFrameOnAScan(window, aScan, line, position, onRaster());
    }

    // Each command of the window whose name says it exports or saves a view's data, triggered on every cell that
    // offers it, its file dialog answered with a path of its own: the paths written, by "cell/command".
    // The messages each command showed that `told` takes are counted by its key in `tells`, and the boxes the
    // program showed then, as drawn, kept by its key in `boxes`.
    QMap<QString, QString> exportEveryCell(const QString& tag,
                                           const std::function<bool(const shelltest::Shown&)>& told = {},
                                           QMap<QString, int>* tells = nullptr,
                                           QMap<QString, QList<shelltest::raster::DrawnBox>>* boxes = nullptr)
    {
        const QStringList commands =
            window->actions().names().filter(QRegularExpression(QStringLiteral("^view_(export|save)")));
        EXPECT_GE(commands.size(), 2) << qPrintable(commands.join(','));
        QMap<QString, QString> written;
        const QList<LayoutContainerViewData2D*> all = cells();
        for (int c = 0; c < all.size(); ++c) {
            shelltest::raster::focusCell(all, all.at(c));
            for (const QString& command : commands) {
                QAction* action = window->actions().action(command);
                if (!action || !action->isEnabled())
                    continue;
                const QString key = QStringLiteral("%1 %2/%3")
                                        .arg(all.at(c)->findChild<HViewFrame*>()->view()->metaObject()->className())
                                        .arg(c)
                                        .arg(command);
                // No extension: each command adds its own, or none.
                const QString base = QStringLiteral("%1-%2-%3").arg(tag).arg(c).arg(command);
                answers.answer = dir.filePath(base);
                answers.asks = 0;
                // The cell's own file dialog too, answered until the command is done.
                const auto trigger = [&] {
                    answers.watchModalDialogs();
                    action->trigger();
                    QCoreApplication::processEvents();
                    answers.stopWatching();
                    QCoreApplication::processEvents();
                };
                if (boxes)
                    (*boxes)[key] = shelltest::raster::drawnBoxesOf(shown, trigger);
                else
                    trigger();
                if (told) {
                    // Taken before the next command's: the queue drops a message equal to one waiting.
                    shown.collect();
                    const int count = shown.take(told).size();
                    if (tells)
                        (*tells)[key] = count;
                }
                if (answers.asks > 0) {
                    const QStringList names = QDir(dir.path()).entryList({base + QLatin1Char('*')}, QDir::Files);
                    written[key] = names.isEmpty() ? QString() : dir.filePath(names.first());
                } else {
                    // A command that asks for no file (the envelope kept as a reference) writes no frame.
                    shown.take([](const shelltest::Shown&) { return true; });
                }
            }
        }
        return written;
    }

    // The sheet's data export of every recorded frame, in percent or raw, read back.
    Frames sheetFrames(bool raw)
    {
        SheetCSVExport dialog(window->findChildren<Sheet*>().value(0), window->fileId());
        dialog.dataButton()->setChecked(true);
        SheetCSVExport::Choice choice = dialog.choice();
        choice.raw = raw;
        const QString path = dir.filePath(raw ? QStringLiteral("sheet-raw.csv") : QStringLiteral("sheet.csv"));
        EXPECT_TRUE(SheetCSVExport::exportTo(window, window->fileId(), choice, path));
        return framesOf(shelltest::bytesOf(path));
    }

    static QTemporaryDir* folder;
    static QString made;
    QTemporaryDir dir;
    shelltest::raster::UnexpectedMessages shown;
    shelltest::raster::FileDialogAnswers answers;
    shelltest::StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
    HAScan* aScan = nullptr;
};

QTemporaryDir* SampleFrameExportTest::folder = nullptr;
QString SampleFrameExportTest::made;

TEST_P(SampleFrameExportTest, aViewsFrameExportNumbersTheFrameTheBarsShowAsTheSheetsExportAndHoldsItsData)
{
    // A recorded frame in the middle of line 2 (of the only line on the plain sample).
    const int n = scanFrames();
    const int line = onRaster() ? 1 : 0;
    QList<quint64> ids;
    {
        param::Transaction guard;
        ids = file()->storage().frameIds();
    }
    std::sort(ids.begin(), ids.end());
    QList<int> positions;
    for (const quint64 id : ids)
        if (int(id / quint64(n)) == line)
            positions.append(int(id % quint64(n)));
    ASSERT_GT(positions.size(), 2);
    const int position = positions.at(positions.size() / 2);
    const quint64 id = quint64(line) * quint64(n) + quint64(position);
    // Its number as the sheet's dialog counts the recorded frames.
    const int number = int(std::lower_bound(ids.cbegin(), ids.cend(), id) - ids.cbegin()) + 1;
    if (onRaster())
        ASSERT_NE(quint64(number), id + 1) << "the raster's ids leave no gap in front of the frame";

    const Frames percent = sheetFrames(false);
    const Frames raw = sheetFrames(true);
    ASSERT_EQ(percent.size(), ids.size());
    ASSERT_NO_FATAL_FAILURE(showFrame(line, position));
    const QMap<QString, QString> written = exportEveryCell(QStringLiteral("recorded"));
    int frameFiles = 0;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        ASSERT_FALSE(it.value().isEmpty()) << "nothing written";
        const QByteArray bytes = shelltest::bytesOf(it.value());
        EXPECT_FALSE(bytes.isEmpty()) << "nothing written";
        if (!holdsFrames(bytes))
            continue;
        ++frameFiles;
        const Frames frames = framesOf(bytes);
        ASSERT_EQ(frames.size(), 1) << "one frame";
        EXPECT_EQ(frames.firstKey(), number) << "the frame's number; its id + 1 is " << id + 1;
        // Its samples are those of the sheet's frame of that number, in the same unit.
        const Frames& sheet = bytes.contains("Raw Amplitude Data") ? raw : percent;
        const QMap<QString, QStringList>& laws = frames.first();
        ASSERT_FALSE(laws.isEmpty());
        for (auto law = laws.cbegin(); law != laws.cend(); ++law)
            EXPECT_TRUE(sheet.value(number).value(law.key()) == law.value())
                << qPrintable(law.key()) << " differs from the sheet's frame " << number;
    }
    // The A-scan's export and reference, and the sectorial view's export.
    EXPECT_GE(frameFiles, 3) << qPrintable(QStringList(written.keys()).join(','));
}

// On the raster alone: the plain sample recorded every position.
class SampleFrameExportGapTest : public SampleFrameExportTest
{
};

TEST_P(SampleFrameExportGapTest, aViewsFrameExportOnAPositionItsLineDidNotRecordIsRefusedInWords)
{
    const int n = scanFrames();
    const int last = raster.lines() - 1;
    QSet<int> recorded;
    {
        param::Transaction guard;
        for (const quint64 id : file()->storage().frameIds())
            if (int(id / quint64(n)) == last)
                recorded.insert(int(id % quint64(n)));
    }
    int position = 0;
    while (position < n && recorded.contains(position))
        ++position;
    ASSERT_LT(position, n);
    ASSERT_NO_FATAL_FAILURE(showFrame(last, position));
    const QString name = QStringLiteral("Index Frame %1, Scan Frame %2").arg(last + 1).arg(position + 1);
    // A view's export of its frame at the cursor is refused: no file, a box naming the frame.
    shown.collect();
    QMap<QString, int> tells;
    QMap<QString, QList<shelltest::raster::DrawnBox>> boxes;
    const QString words = QStringLiteral("%1 was not recorded in \"").arg(name);
    const QMap<QString, QString> written = exportEveryCell(
        QStringLiteral("unrecorded"), [&](const shelltest::Shown& message) { return message.text.contains(words); },
        &tells, &boxes);
    int refused = 0;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        const QByteArray bytes = it.value().isEmpty() ? QByteArray() : shelltest::bytesOf(it.value());
        EXPECT_FALSE(holdsFrames(bytes)) << "rows of another frame";
        EXPECT_FALSE(isDataExport(bytes)) << "a data file without its frame";
        EXPECT_LE(tells.value(it.key()), 1) << "one box";
        if (tells.value(it.key()) == 1) {
            EXPECT_TRUE(it.value().isEmpty()) << "a refused export left a file";
            ++refused;
            // The box as the user sees it: shown, its words drawn.
            const QList<shelltest::raster::DrawnBox> naming =
                shelltest::raster::boxesSaying(boxes.value(it.key()), words);
            ASSERT_EQ(naming.size(), 1) << "one box drawn naming " << qPrintable(name);
            EXPECT_TRUE(shelltest::raster::wordsDrawn(naming.first()));
        }
    }
    // The A-scan's export and reference, and the sectorial view's export, each told.
    EXPECT_GE(refused, 3) << "refused exports naming " << qPrintable(name);
}

INSTANTIATE_TEST_SUITE_P(Recordings, SampleFrameExportTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("rasterWithGaps") : std::string("plainSample");
                         });
INSTANTIATE_TEST_SUITE_P(Recordings, SampleFrameExportGapTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return std::string("rasterWithGaps"); });

} // namespace frameexport
