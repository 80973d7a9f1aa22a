// A new user's trials of the views' CSV exports on a raster recording, in the real main window. The name View >
// Export to CSV... proposes: the recording's, the scan's and the view's, in the folder the user exported to last,
// never a name whose view part reads as a folder (the sectorial view's "S/L-scan" proposed "L-scan.csv" in the
// folder above a sub-folder that does not exist, so each sectorial export replaced the last). And a frame whose bytes
// were written over: every export of it refused in words naming it.
#include "config/file/ReferenceAScanList.h"
#include "config/scan/ScanList.h"
#include "hreports/csv/CSVDoc.h"
#include "param/enums/EnumsView.h"
#include "views/class/HViewFrame.h"
#include "views/class/merged/HMergedCScan.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/sheet/SheetCSVExport.h"
#include "zentrelW6/shell/RasterKit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QtEndian>

#include <algorithm>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace exporttrial {

using namespace zor;
using shelltest::spin;
using shelltest::raster::Raster;

// Line 1 from 5 mm, line 3 stopped early, as a user's raster may be.
const Raster raster = {{5, 10, 20}, {24, 24, 12}};

// A recording's frames: by id, where each one's bytes start in the file (the container's index at the end).
QMap<quint64, qint64> frameOffsets(const QByteArray& bytes)
{
    QMap<quint64, qint64> offsets;
    if (bytes.size() < 32)
        return offsets;
    const qint64 indexAt = qFromBigEndian<qint64>(bytes.constData() + 24);
    if (indexAt <= 0 || indexAt + 4 > bytes.size())
        return offsets;
    const quint32 count = qFromBigEndian<quint32>(bytes.constData() + indexAt);
    if (indexAt + 4 + qint64(count) * 16 > bytes.size())
        return offsets;
    for (quint32 i = 0; i < count; ++i) {
        const char* entry = bytes.constData() + indexAt + 4 + 16 * qint64(i);
        offsets.insert(qFromBigEndian<quint64>(entry), qFromBigEndian<qint64>(entry + 8));
    }
    return offsets;
}

// The folder the proposal lies in and its name, as the file dialog splits it.
struct Proposal
{
    QString folder;
    QString name;
};
Proposal split(const QString& start)
{
    const QFileInfo info(start);
    return {QDir::cleanPath(info.absolutePath()), info.fileName()};
}

class SampleExportTrialTest : public ::testing::Test
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }

    void SetUp() override
    {
        if (made.isEmpty()) {
            folder = new QTemporaryDir;
            QString failure;
            made = shelltest::raster::record(folder->path(), QStringLiteral("trial"), raster,
                                             QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
            ASSERT_FALSE(made.isEmpty()) << failure.toStdString();
        }
        // The folder the user exported to last.
        QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
        hadLast = settings.contains(QStringLiteral("lastdirectorycsv"));
        last = settings.value(QStringLiteral("lastdirectorycsv"));
        settings.setValue(QStringLiteral("lastdirectorycsv"), dir.path());
        answers.proposals.clear();
        answers.answer.clear();
    }
    void TearDown() override
    {
        QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
        if (hadLast)
            settings.setValue(QStringLiteral("lastdirectorycsv"), last);
        else
            settings.remove(QStringLiteral("lastdirectorycsv"));
        if (window) {
            shown.expectNone();
            shelltest::closeEveryWindowAndFile();
        }
    }

    void openWindow(const QByteArray& bytes = QByteArray())
    {
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString path = dir.filePath(QStringLiteral("recording.duzozi"));
        if (bytes.isEmpty()) {
            ASSERT_TRUE(QFile::copy(made, path));
        } else {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(bytes), bytes.size());
        }
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin([&] { return cells().size() >= 4; }, 15000)) << "the layout's cells";
    }
    QList<LayoutContainerViewData2D*> cells() const { return shelltest::raster::viewCells(window); }
    config::File* file() const { return shelltest::fileWithId(window->fileId()); }
    QString openedPath() const
    {
        param::Transaction guard;
        return file()->get().absoluteFilePath();
    }
    int scanFrames() const
    {
        param::Transaction guard;
        return int(file()->config().encoders().scanAxis.frameQty.get().value());
    }
    // The frame of that id as the bars count it.
    QString nameOf(quint64 id) const
    {
        const int n = scanFrames();
        return QStringLiteral("Index Frame %1, Scan Frame %2").arg(id / quint64(n) + 1).arg(id % quint64(n) + 1);
    }
    HAScan* aScan() const { return shelltest::viewOf<HAScan>(window); }
    // The bars typed to the frame of that id, once the A-scan's cursor stands there.
    void showFrame(quint64 id)
    {
        const int n = scanFrames();
        shelltest::raster::showFrameOnAScan(window, aScan(), int(id / quint64(n)), int(id % quint64(n)));
    }
    // View > Export to CSV... on every cell whose view writes the frame at its cursor (the A-scan, the sectorial
    // view), its file dialog answered with a file of its own, where `older` is not empty a file of those bytes
    // already: by view, the file there after it or none, its bytes, the messages shown that `told` takes and the
    // boxes the program showed, as drawn.
    struct Exported
    {
        QString view;
        QString path;
        int told = 0;
        QByteArray bytes;
        QList<shelltest::raster::DrawnBox> boxes;
    };
    QList<Exported> exportFrameViews(const std::function<bool(const shelltest::Shown&)>& told,
                                     const QByteArray& older = QByteArray())
    {
        QList<Exported> done;
        QAction* action = window->actions().action(QStringLiteral("view_exportToCSV"));
        EXPECT_NE(action, nullptr);
        if (!action)
            return done;
        const QList<LayoutContainerViewData2D*> all = cells();
        for (int c = 0; c < all.size(); ++c) {
            HView* view = all.at(c)->findChild<HViewFrame*>()->view();
            if (!qobject_cast<HAScan*>(view) && view->viewType() != 0)
                continue;
            shelltest::raster::focusCell(all, all.at(c));
            if (!action->isEnabled())
                continue;
            answers.answer = dir.filePath(QStringLiteral("export-%1%2.csv").arg(c).arg(older.isEmpty() ? "" : "-over"));
            if (!older.isEmpty()) {
                QFile file(answers.answer);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
            }
            Exported one{QString::fromLatin1(view->metaObject()->className()), QString(), 0, QByteArray(), {}};
            one.boxes = shelltest::raster::drawnBoxesOf(shown, [&] { action->trigger(); });
            if (QFile::exists(answers.answer)) {
                one.path = answers.answer;
                one.bytes = shelltest::bytesOf(one.path);
            }
            one.told = shown.take(told).size();
            done.append(one);
        }
        answers.answer.clear();
        return done;
    }

    // The long name of the window's first scan, as the views' titles read it.
    QString scanLongName() const
    {
        param::Transaction guard;
        config::File* file = shelltest::fileWithId(window->fileId());
        return file ? file->config().scans().children().at(0)->uiNameLong() : QString();
    }

    static QTemporaryDir* folder;
    static QString made;
    QTemporaryDir dir;
    bool hadLast = false;
    QVariant last;
    shelltest::raster::UnexpectedMessages shown;
    shelltest::raster::FileDialogAnswers answers;
    shelltest::StrayPointerShield strayPointer;
    ZentrelMainWindow* window = nullptr;
};

QTemporaryDir* SampleExportTrialTest::folder = nullptr;
QString SampleExportTrialTest::made;

TEST_F(SampleExportTrialTest, everyViewsCsvExportProposesTheRecordingScanAndViewInTheLastFolder)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QString scan = scanLongName();
    ASSERT_FALSE(scan.isEmpty());
    const QStringList commands = window->actions().names().filter(
        QRegularExpression(QStringLiteral("^view_export.*CSV"), QRegularExpression::CaseInsensitiveOption));
    ASSERT_FALSE(commands.isEmpty());
    const QList<LayoutContainerViewData2D*> all = cells();
    int asked = 0;
    for (LayoutContainerViewData2D* cell : all) {
        shelltest::raster::focusCell(all, cell);
        HView* view = cell->findChild<HViewFrame*>()->view();
        for (const QString& command : commands) {
            QAction* action = window->actions().action(command);
            if (!action || !action->isEnabled())
                continue;
            const QString type = view->viewTypeName();
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 (%2) %3").arg(view->metaObject()->className(), type, command)));
            answers.proposals.clear();
            action->trigger();
            QCoreApplication::processEvents();
            ASSERT_EQ(answers.proposals.size(), 1) << "one file dialog";
            ++asked;
            const Proposal proposal = split(answers.proposals.first());
            // In the folder exported to last, not in a sub-folder of it.
            EXPECT_EQ(proposal.folder.toStdString(), QDir::cleanPath(dir.path()).toStdString())
                << qPrintable(answers.proposals.first());
            // The recording, the scan and the view, as the dialog's name field shows them.
            EXPECT_TRUE(proposal.name.startsWith(QStringLiteral("recording_") + scan + QLatin1Char('_')))
                << qPrintable(proposal.name);
            EXPECT_TRUE(proposal.name.endsWith(QStringLiteral(".csv"))) << qPrintable(proposal.name);
            EXPECT_GT(proposal.name.size(), QStringLiteral("recording__.csv").size() + scan.size())
                << "the view's part of " << qPrintable(proposal.name);
        }
    }
    // The sectorial view, the A-scan, the C-scan and the merged C-scan.
    EXPECT_GE(asked, 4);
}

// Over every kind of view the program names: the view's part of the proposal is a name within the folder.
TEST_F(SampleExportTrialTest, theProposalOfEveryViewKindLiesInTheLastFolder)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QString scan = scanLongName();
    QString scanId;
    {
        param::Transaction guard;
        scanId = shelltest::fileWithId(window->fileId())->config().scans().children().at(0)->objectName();
    }
    const QStringList kinds = enums::View2dType::strings.list();
    ASSERT_FALSE(kinds.isEmpty());
    for (const QString& kind : kinds) {
        SCOPED_TRACE(qPrintable(kind));
        config::CSVDoc doc(nullptr);
        doc.setFileId(window->fileId());
        doc.setScanName(scanId);
        answers.proposals.clear();
        EXPECT_FALSE(doc.save(kind)) << "cancelled";
        ASSERT_EQ(answers.proposals.size(), 1);
        const Proposal proposal = split(answers.proposals.first());
        EXPECT_EQ(proposal.folder.toStdString(), QDir::cleanPath(dir.path()).toStdString())
            << qPrintable(answers.proposals.first());
        EXPECT_TRUE(proposal.name.startsWith(QStringLiteral("recording_") + scan + QLatin1Char('_')))
            << qPrintable(proposal.name);
    }
}

// A frame the recording holds whose bytes another program wrote over (the open says the file is damaged): the
// view's export of it, the sheet's data export through it and a reference A-scan of it are refused in words that
// name it, not written as a file of headers without its rows, nor with its rows left out of the sheet's.
TEST_F(SampleExportTrialTest, anExportOfAFrameWhoseBytesWereWrittenOverIsRefusedInWordsThatNameIt)
{
    QByteArray bytes = shelltest::bytesOf(made);
    const QMap<quint64, qint64> offsets = frameOffsets(bytes);
    ASSERT_GT(offsets.size(), 40);
    // The 37th recorded frame, in line 2's middle.
    const quint64 id = (offsets.cbegin() + 36).key();
    const qint64 at = offsets.value(id);
    ASSERT_GT(at, 32);
    bytes.replace(int(at), 64, QByteArray(64, '\xff'));
    ASSERT_NO_FATAL_FAILURE(openWindow(bytes));
    // The open checks the first and the last frame alone: it says nothing of this one.
    const QString name = nameOf(id);
    const QString words = QStringLiteral("The CSV file was not written: %1 of \"%2\"").arg(name, openedPath());
    const auto names = [&](const shelltest::Shown& m) { return m.text.contains(words); };
    ASSERT_NO_FATAL_FAILURE(showFrame(id));

    const QList<Exported> views = exportFrameViews(names);
    EXPECT_GE(views.size(), 2) << "the A-scan and the sectorial view";
    for (const Exported& one : views) {
        SCOPED_TRACE(qPrintable(one.view));
        EXPECT_TRUE(one.path.isEmpty()) << qPrintable(QString::fromLatin1(one.bytes).left(400));
        EXPECT_EQ(one.told, 1) << "one box naming " << qPrintable(name);
        // The box as the user sees it: shown, its words drawn.
        const QList<shelltest::raster::DrawnBox> naming = shelltest::raster::boxesSaying(one.boxes, words);
        ASSERT_EQ(naming.size(), 1) << "one box drawn naming " << qPrintable(name);
        EXPECT_TRUE(shelltest::raster::wordsDrawn(naming.first()));
    }
    // Over an older export of the user's: refused the same, the older file left whole.
    const QByteArray older("#An older export,1\n1,2,3\n");
    const QList<Exported> over = exportFrameViews(names, older);
    EXPECT_EQ(over.size(), views.size());
    for (const Exported& one : over) {
        SCOPED_TRACE(qPrintable(one.view + QStringLiteral(" over an older file")));
        EXPECT_EQ(one.bytes.toStdString(), older.toStdString()) << "the older file";
        EXPECT_EQ(one.told, 1) << "one box naming " << qPrintable(name);
        const QList<shelltest::raster::DrawnBox> naming = shelltest::raster::boxesSaying(one.boxes, words);
        ASSERT_EQ(naming.size(), 1) << "one box drawn naming " << qPrintable(name);
        EXPECT_TRUE(shelltest::raster::wordsDrawn(naming.first()));
    }

    // The sheet's data export of every recorded frame.
    {
        SheetCSVExport dialog(window->findChildren<Sheet*>().value(0), window->fileId());
        dialog.dataButton()->setChecked(true);
        SheetCSVExport::Choice choice = dialog.choice();
        choice.raw = true;
        const QString sheet = dir.filePath(QStringLiteral("sheet.csv"));
        bool exported = true;
        QList<shelltest::raster::DrawnBox> boxes = shelltest::raster::drawnBoxesOf(
            shown, [&] { exported = SheetCSVExport::exportTo(window, window->fileId(), choice, sheet); });
        EXPECT_FALSE(exported);
        EXPECT_FALSE(QFile::exists(sheet)) << "the other frames would pass for all of them";
        EXPECT_EQ(shown.take(names).size(), 1) << "one box naming " << qPrintable(name);
        QList<shelltest::raster::DrawnBox> naming = shelltest::raster::boxesSaying(boxes, words);
        ASSERT_EQ(naming.size(), 1) << "one box drawn naming " << qPrintable(name);
        EXPECT_TRUE(shelltest::raster::wordsDrawn(naming.first()));
        // Over an older sheet export: refused the same, the older file left whole.
        const QByteArray older("#An older sheet export,1\n");
        {
            QFile file(sheet);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
        }
        boxes = shelltest::raster::drawnBoxesOf(
            shown, [&] { exported = SheetCSVExport::exportTo(window, window->fileId(), choice, sheet); });
        EXPECT_FALSE(exported);
        EXPECT_EQ(shelltest::bytesOf(sheet).toStdString(), older.toStdString()) << "the older sheet export";
        EXPECT_EQ(shown.take(names).size(), 1) << "one box naming " << qPrintable(name);
        naming = shelltest::raster::boxesSaying(boxes, words);
        ASSERT_EQ(naming.size(), 1) << "one box drawn naming " << qPrintable(name);
        EXPECT_TRUE(shelltest::raster::wordsDrawn(naming.first()));
    }

    // A reference A-scan of it.
    {
        HAScan* view = aScan();
        LayoutContainerViewData2D* cell = nullptr;
        for (QObject* up = view->widget(); up && !cell; up = up->parent())
            cell = qobject_cast<LayoutContainerViewData2D*>(up);
        ASSERT_NE(cell, nullptr);
        int before = 0;
        {
            param::Transaction guard;
            before = file()->config().referencesAScansList().children().size();
        }
        const QString reference = dir.filePath(QStringLiteral("reference.csv"));
        const QList<shelltest::raster::DrawnBox> boxes =
            shelltest::raster::drawnBoxesOf(shown, [&] { cell->saveRefAScanTo(reference); });
        const QList<shelltest::Shown> told = shown.take([](const shelltest::Shown&) { return true; });
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().text.startsWith(QStringLiteral("No reference A-scan was added.\n") + words))
            << qPrintable(told.first().text);
        EXPECT_FALSE(QFile::exists(reference));
        ASSERT_EQ(boxes.size(), 1) << "the box drawn";
        EXPECT_TRUE(boxes.first().text.startsWith(QStringLiteral("No reference A-scan was added.\n") + words));
        EXPECT_TRUE(shelltest::raster::wordsDrawn(boxes.first()));
        param::Transaction guard;
        EXPECT_EQ(file()->config().referencesAScansList().children().size(), before);
    }
}

// A frame the recording's index places past the end of the file: the open says the views mark it as damaged and an
// export that would hold it is refused. The sheet's data export of every frame, the merged C-scan's export (which
// wrote its rows empty, as a place the scan did not record) and the exports of the views that show the frame are
// refused in the words that call it damaged, as the open and the views do (not in those of a file shortened while
// open, which reopening mends), an older export left whole; the frames before it still export.
TEST_F(SampleExportTrialTest, anExportOverAFrameTheIndexPlacesOutsideTheFileIsRefused)
{
    QByteArray bytes = shelltest::bytesOf(made);
    const QMap<quint64, qint64> offsets = frameOffsets(bytes);
    ASSERT_GT(offsets.size(), 40);
    const quint64 id = (offsets.cbegin() + 36).key();
    const qint64 indexAt = qFromBigEndian<qint64>(bytes.constData() + 24);
    const quint32 count = qFromBigEndian<quint32>(bytes.constData() + indexAt);
    bool moved = false;
    for (quint32 i = 0; i < count; ++i) {
        char* entry = bytes.data() + indexAt + 4 + 16 * qint64(i);
        if (quint64(qFromBigEndian<qint64>(entry)) == id) {
            qToBigEndian<qint64>(qint64(bytes.size()) * 4, entry + 8);
            moved = true;
        }
    }
    ASSERT_TRUE(moved);
    ASSERT_NO_FATAL_FAILURE(openWindow(bytes));
    const QString warning =
        QStringLiteral("\"%1\" is a damaged data file: 1 of its %2 frames lie outside the file and cannot be read. The "
                       "views mark those frames as damaged, and an export that would hold them is refused.")
            .arg(openedPath())
            .arg(offsets.size());
    bool warned = false;
    spin(
        [&] {
            shown.collect();
            warned = warned || !shown.take([&](const shelltest::Shown& m) { return m.text == warning; }).isEmpty();
            return warned;
        },
        15000);
    ASSERT_TRUE(warned) << "the open's warning";
    const QString name = nameOf(id);
    const QString words = QStringLiteral("The CSV file was not written: %1 of \"%2\" is damaged: its bytes do not have "
                                         "the form of a recorded frame.")
                              .arg(name, openedPath());
    const auto names = [&](const shelltest::Shown& m) { return m.text.contains(words); };

    SheetCSVExport dialog(window->findChildren<Sheet*>().value(0), window->fileId());
    dialog.dataButton()->setChecked(true);
    SheetCSVExport::Choice choice = dialog.choice();
    choice.raw = true;
    const QString sheet = dir.filePath(QStringLiteral("sheet.csv"));
    const QByteArray older("#An older sheet export,1\n");
    {
        QFile file(sheet);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
    }
    bool exported = true;
    QList<shelltest::raster::DrawnBox> boxes = shelltest::raster::drawnBoxesOf(
        shown, [&] { exported = SheetCSVExport::exportTo(window, window->fileId(), choice, sheet); });
    EXPECT_FALSE(exported);
    EXPECT_EQ(shelltest::bytesOf(sheet).toStdString(), older.toStdString()) << "the older sheet export";
    EXPECT_EQ(shown.take(names).size(), 1) << "one box naming " << qPrintable(name);
    const QList<shelltest::raster::DrawnBox> naming = shelltest::raster::boxesSaying(boxes, words);
    ASSERT_EQ(naming.size(), 1) << "one box drawn naming " << qPrintable(name);
    EXPECT_TRUE(shelltest::raster::wordsDrawn(naming.first()));

    // The merged C-scan holds every line: its export is refused the same, an older export left whole.
    QAction* action = window->actions().action(QStringLiteral("view_exportToCSV"));
    ASSERT_NE(action, nullptr);
    int merged = 0;
    const QList<LayoutContainerViewData2D*> all = cells();
    for (LayoutContainerViewData2D* cell : all) {
        HView* view = cell->findChild<HViewFrame*>()->view();
        if (!qobject_cast<HMergedCScan*>(view))
            continue;
        ++merged;
        shelltest::raster::focusCell(all, cell);
        ASSERT_TRUE(action->isEnabled());
        answers.answer = dir.filePath(QStringLiteral("merged.csv"));
        {
            QFile file(answers.answer);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
        }
        boxes = shelltest::raster::drawnBoxesOf(shown, [&] { action->trigger(); });
        EXPECT_EQ(shelltest::bytesOf(answers.answer).toStdString(), older.toStdString()) << "the older view export";
        EXPECT_EQ(shown.take(names).size(), 1) << "one box naming " << qPrintable(name);
        answers.answer.clear();
    }
    EXPECT_EQ(merged, 1);

    // The views that show the frame: their exports of it are refused the same.
    ASSERT_NO_FATAL_FAILURE(showFrame(id));
    const QList<Exported> views = exportFrameViews(names);
    EXPECT_GE(views.size(), 2) << "the A-scan and the sectorial view";
    for (const Exported& one : views) {
        SCOPED_TRACE(qPrintable(one.view));
        EXPECT_TRUE(one.path.isEmpty()) << qPrintable(QString::fromLatin1(one.bytes).left(400));
        EXPECT_EQ(one.told, 1) << "one box naming " << qPrintable(name);
    }

    // The frames before it (the sheet counts them from 0 in the order of their ids) export.
    choice.firstFrame = 0;
    choice.lastFrame = 36;
    const QString before = dir.filePath(QStringLiteral("before.csv"));
    EXPECT_TRUE(SheetCSVExport::exportTo(window, window->fileId(), choice, before));
    EXPECT_TRUE(QFile::exists(before));
}

} // namespace exporttrial
