// The name View > Export to CSV... proposes for a view's file, in the real main window on a raster recording, and
// for every kind of view the program knows: the recording's name, the scan's and the view's, in the folder the user
// exported to last, never a name whose view part reads as a folder (the sectorial view's "S/L-scan" proposed
// "L-scan.csv" in the folder above a sub-folder that does not exist, so each sectorial export replaced the last).
#include "config/scan/ScanList.h"
#include "hreports/csv/CSVDoc.h"
#include "param/enums/EnumsView.h"
#include "views/class/HViewFrame.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/RasterKit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace exporttrial {

using namespace zor;
using shelltest::spin;
using shelltest::raster::Raster;

// Line 1 from 5 mm, line 3 stopped early, as a user's raster may be.
const Raster raster = {{5, 10, 20}, {24, 24, 12}};

// What the export's file dialog was offered; it answers cancel.
QStringList proposals;
QString proposeAndCancel(bool, QWidget*, const QString&, const QString& start, const QString&)
{
    proposals.append(start);
    return QString();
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
        proposals.clear();
        config::CSVDoc::setFileDialog(&proposeAndCancel);
    }
    void TearDown() override
    {
        config::CSVDoc::setFileDialog(nullptr);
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

    void openWindow()
    {
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString path = dir.filePath(QStringLiteral("recording.duzozi"));
        ASSERT_TRUE(QFile::copy(made, path));
        window = shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin([&] { return cells().size() >= 4; }, 15000)) << "the layout's cells";
    }
    QList<LayoutContainerViewData2D*> cells() const
    {
        QList<LayoutContainerViewData2D*> found;
        for (auto* cell : window->findChildren<LayoutContainerViewData2D*>())
            if (HViewFrame* frame = cell->findChild<HViewFrame*>(); frame && frame->view())
                found.append(cell);
        return found;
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
        for (LayoutContainerViewData2D* other : all)
            if (other != cell)
                other->setFocused(false);
        cell->setFocused(true);
        HView* view = cell->findChild<HViewFrame*>()->view();
        for (const QString& command : commands) {
            QAction* action = window->actions().action(command);
            if (!action || !action->isEnabled())
                continue;
            const QString type = view->viewTypeName();
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 (%2) %3").arg(view->metaObject()->className(), type, command)));
            proposals.clear();
            action->trigger();
            QCoreApplication::processEvents();
            ASSERT_EQ(proposals.size(), 1) << "one file dialog";
            ++asked;
            const Proposal proposal = split(proposals.first());
            // In the folder exported to last, not in a sub-folder of it.
            EXPECT_EQ(proposal.folder.toStdString(), QDir::cleanPath(dir.path()).toStdString())
                << qPrintable(proposals.first());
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
        proposals.clear();
        EXPECT_FALSE(doc.save(kind)) << "cancelled";
        ASSERT_EQ(proposals.size(), 1);
        const Proposal proposal = split(proposals.first());
        EXPECT_EQ(proposal.folder.toStdString(), QDir::cleanPath(dir.path()).toStdString())
            << qPrintable(proposals.first());
        EXPECT_TRUE(proposal.name.startsWith(QStringLiteral("recording_") + scan + QLatin1Char('_')))
            << qPrintable(proposal.name);
    }
}

} // namespace exporttrial
