// The report command of the sample's sheet in the real main window: what it collects, the file it proposes and
// the report preferences it turns into the report's sections.
#include "zentrelW6/sheet/SheetReport.h"

#include "config/prefs/Prefs.h"
#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutItem.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/SampleKit.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zor::shelltest::OpenedSample;

QString reportNextPath;
QString reportLastStart;
QString reportLastCaption;
QString reportLastFilter;
// What the progress dialog showed while the command ran.
struct SeenProgress
{
    QString label;
    QString title;
    QSize minimum;
    bool cancelButton = true;
    QList<int> values;
};
SeenProgress seenProgress;

QString answerReportDialog(QWidget*, const QString& caption, const QString& start, const QString& filter)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (!progress)
            continue;
        seenProgress.label = progress->labelText();
        seenProgress.title = progress->windowTitle();
        seenProgress.minimum = progress->minimumSize();
        seenProgress.cancelButton = !progress->findChildren<QPushButton*>().isEmpty();
        seenProgress.values.append(progress->value());
        if (auto* bar = progress->findChild<QProgressBar*>())
            QObject::connect(bar, &QProgressBar::valueChanged, [](int value) { seenProgress.values.append(value); });
    }
    reportLastStart = start;
    reportLastCaption = caption;
    reportLastFilter = filter;
    return reportNextPath;
}

zor::config::Prefs& prefs()
{
    return *dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
}

QList<zor::param::Leaf*> reportLeaves()
{
    zor::config::Prefs& p = prefs();
    return {&p.cursorsInfo, &p.annotationsInfo, &p.inspectionInfo, &p.probeInfo,  &p.wedgeInfo,  &p.scanInfo,
            &p.encoderInfo, &p.dacInfo,         &p.dgsInfo,        &p.view3DInfo, &p.warningInfo};
}

class SampleReportTest : public OpenedSample
{
protected:
    Sheet* sheet() const { return window->findChildren<Sheet*>().value(0); }

    void TearDown() override
    {
        SheetReport::setFileDialog(nullptr);
        OpenedSample::TearDown();
    }

    // Runs the command, accepting or cancelling the report dialog; the file dialog's stand-in looks at the progress
    // dialog.
    SeenProgress runCommand(bool accept = true)
    {
        seenProgress = SeenProgress();
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        sheet()->slotCreateReport();
        QCoreApplication::processEvents();
        return seenProgress;
    }
};

} // namespace

TEST_F(SampleReportTest, defaultPreferencesAskForEveryExpandedSectionAndNoneWhenAllAreOff)
{
    EXPECT_EQ(SheetReport::contentFlags(), 0x1D77F);
    QList<bool> saved;
    {
        zor::param::Transaction guard;
        for (zor::param::Leaf* leaf : reportLeaves()) {
            saved.append(leaf->value().toBool());
            leaf->setValue(QVariant(false));
        }
        prefs().reportType.setValue(zor::config::Prefs::ReportType::TType(zor::enums::Prefs::ReportType::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(SheetReport::contentFlags(), 0);
    {
        zor::param::Transaction guard;
        static_cast<zor::param::Leaf&>(prefs().view3DInfo).setValue(QVariant(true));
        static_cast<zor::param::Leaf&>(prefs().inspectionInfo).setValue(QVariant(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(SheetReport::contentFlags(), 0x400 | 0x1000 | 0x2 | 0x4000);
    zor::param::Transaction guard;
    const QList<zor::param::Leaf*> leaves = reportLeaves();
    for (int i = 0; i < leaves.size(); ++i)
        leaves.at(i)->setValue(QVariant(saved.at(i)));
    prefs().reportType.setValue(zor::config::Prefs::ReportType::TType(zor::enums::Prefs::ReportType::E(0)));
    guard.validateAndCommitOrCancel();
}

TEST(SheetReportPathTest, theExtensionIsAppendedUnlessTheNameEndsInItInAnyCase)
{
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate")), QStringLiteral("/r/plate.pdf"));
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate.PDF")), QStringLiteral("/r/plate.PDF"));
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate.Pdf")), QStringLiteral("/r/plate.Pdf"));
    EXPECT_EQ(SheetReport::reportPath(QStringLiteral("/r/plate.pdf.txt")), QStringLiteral("/r/plate.pdf.txt.pdf"));
}

TEST_F(SampleReportTest, eachCellGivesItsViewWithTheCursorsItOwnsInLeafOrder)
{
    // A new cell holds the empty item, which belongs to no file.
    const int cells = sheet()->cellCount();
    sheet()->slotHorizontalSplitter();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet()->cellCount(), cells + 1);
    QList<ReportViewEntry> entries;
    sheet()->collectReportItems(entries, window->fileId());
    QList<LayoutItem*> items;
    for (LayoutTree<UTChildSheet>::LeafIterator it(&sheet()->tree().root()); !it.atEnd(); it.advance()) {
        LayoutItem* item = it.sheet()->content();
        if (item && item->isContainer())
            item = static_cast<LayoutContainer*>(item)->child();
        if (item)
            items.append(item);
    }
    ASSERT_EQ(entries.size(), items.size());
    ASSERT_GE(entries.size(), 4);
    int empty = 0;
    for (const ReportViewEntry& entry : entries)
        if (entry.viewName.isEmpty()) {
            ++empty;
            EXPECT_TRUE(entry.cursorNames.isEmpty());
        }
    EXPECT_EQ(empty, 1);
    zor::param::Transaction guard;
    auto& session = static_cast<zor::session::Session&>(
        dynamic_cast<zor::config::File*>((*(*zor::param::System::instance())[zor::param::filesName])[window->fileId()])
            ->session());
    int owned = 0;
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i).viewName, items.at(i)->viewId());
        EXPECT_EQ(entries.at(i).viewType, items.at(i)->subType());
        EXPECT_EQ(entries.at(i).viewNumber, items.at(i)->number());
        QStringList expected;
        for (zor::param::Param* child : session.cursors.children()) {
            auto* cursor = static_cast<zor::session::Cursor*>(child);
            const zor::param::Param* owner = cursor->ownerView.item();
            if (owner && owner->objectName() == items.at(i)->viewId())
                expected << cursor->objectName();
        }
        EXPECT_EQ(entries.at(i).cursorNames, expected) << i;
        owned += expected.size();
    }
    EXPECT_GT(owned, 0);
    QList<ReportViewEntry> other;
    sheet()->collectReportItems(other, QStringLiteral("anotherFile"));
    ASSERT_EQ(other.size(), 1);
    EXPECT_TRUE(other.first().viewName.isEmpty());
}

TEST_F(SampleReportTest, theCommandProposesTheFileNameShowsItsProgressWritesTheReportAndReportsAFailure)
{
    SheetReport::setFileDialog(&answerReportDialog);
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    settings.setValue(QStringLiteral("lastdirectory"), sample.dir.path());
    // A cancelled report dialog asks for no file.
    reportLastStart.clear();
    reportNextPath = sample.dir.filePath(QStringLiteral("never"));
    runCommand(false);
    EXPECT_TRUE(reportLastStart.isEmpty());
    EXPECT_TRUE(shown.messages.isEmpty());

    reportNextPath.clear();
    SeenProgress seen = runCommand();
    EXPECT_EQ(reportLastStart, sample.dir.path() + QDir::separator() + QStringLiteral("plate.pdf"));
    EXPECT_EQ(reportLastCaption, QStringLiteral("Save report as..."));
    EXPECT_EQ(reportLastFilter, QStringLiteral("Report files (*.pdf)"));
    EXPECT_EQ(seen.label, QStringLiteral("In Progress... Please wait..."));
    EXPECT_EQ(seen.title, QStringLiteral("Report"));
    EXPECT_EQ(seen.minimum, QSize(400, 500));
    EXPECT_FALSE(seen.cancelButton);
    EXPECT_TRUE(shown.messages.isEmpty());

    const QString folder = sample.dir.filePath(QStringLiteral("reports"));
    QDir().mkpath(folder);
    reportNextPath = folder + QStringLiteral("/inspection");
    seen = runCommand();
    EXPECT_TRUE(shown.messages.isEmpty());
    QFile pdf(folder + QStringLiteral("/inspection.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_FALSE(QImage(folder + QStringLiteral("/inspection.pdf.png")).isNull());
    EXPECT_EQ(settings.value(QStringLiteral("lastdirectory")).toString(), folder);

    // A report the maker cannot write is said so.
    reportNextPath = sample.dir.filePath(QStringLiteral("missing/inspection"));
    runCommand();
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages.at(0).text, QStringLiteral("Error creating report file."));
    EXPECT_EQ(shown.messages.at(0).icon, 3);
    shown.messages.clear();
    EXPECT_FALSE(QFile::exists(sample.dir.filePath(QStringLiteral("missing"))));
    // The defaults ask for an expanded report with 3D pictures.
    EXPECT_EQ(seen.values, (QList<int>{1, 20, 40, 60, 80, 90, 100}));
}
