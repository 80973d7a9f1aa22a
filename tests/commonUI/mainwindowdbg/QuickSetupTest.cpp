/*
 * Runs the debug window's quick commands for adding probes and scans, cutting their number to one
 * and disabling validation, first with a file open and then without one. The fixture opens a file
 * and reads its probe and scan lists back, so each command is judged by what it changed there.
 * Without a file, the adding and session commands have to show a message box, while the quantity
 * commands stay silent.
 */
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using zor::config::FileList;
using zor::param::Param;
using zor::param::Transaction;

namespace {

class QuickSetupTest : public ::testing::Test
{
protected:
    // Copies the child pointers while a transaction is open; the tests then compare them by
    // identity after it has ended.
    QList<Param*> scans() const
    {
        Transaction guard;
        QList<Param*> list;
        for (Param* p : open.file->config().scans().children())
            list << p;
        return list;
    }
    QList<Param*> probes() const
    {
        Transaction guard;
        QList<Param*> list;
        for (Param* p : open.file->config().probes().children())
            list << p;
        return list;
    }
    static QString typeOf(Param* p)
    {
        Transaction guard;
        return p->typeName();
    }

    // Declared before the window, so the file is open when the window is built and is closed after
    // the window is gone.
    zor::config::test::OpenFile open{QStringLiteral("quick"), QString()};
    MainWindowDbg window;
};

} // namespace

TEST_F(QuickSetupTest, addEntriesAskTheFactoryForTheirClassesOnTheFirstFile)
{
    struct Case
    {
        void (MainWindowDbg::*slot)();
        bool probe;
        const char* type;
    };
    // Each command is paired with the list it should extend and the type name expected of the new
    // last entry. The square probe is checked apart from the table, by count alone.
    const Case cases[] = {
        {&MainWindowDbg::addProbe1d, true, "config::Probe1d"},
        {&MainWindowDbg::addProbe2d, true, "config::Probe2d"},
        {&MainWindowDbg::addProbeMonoRound, true, "config::ProbeMonoCircular"},
        {&MainWindowDbg::addScanConventional, false, "config::Conventional"},
        {&MainWindowDbg::addScanTOFD, false, "config::TOFD"},
        {&MainWindowDbg::addLScan, false, "config::LScan"},
        {&MainWindowDbg::addSScan, false, "config::SScan"},
    };
    for (const Case& c : cases) {
        // Measured again for each case, because the entries added by earlier cases stay in the
        // file.
        const int before = c.probe ? probes().size() : scans().size();
        (window.*c.slot)();
        const QList<Param*> now = c.probe ? probes() : scans();
        ASSERT_EQ(now.size(), before + 1) << c.type;
        EXPECT_EQ(typeOf(now.last()), c.type);
    }
    const int before = probes().size();
    window.addProbeMonoSquare();
    EXPECT_EQ(probes().size(), before + 1);
}

TEST_F(QuickSetupTest, scanQuantityOneKeepsTheFirstOfThree)
{
    // Tops the list up to three, however many scans the opened file starts with.
    while (scans().size() < 3)
        window.addSScan();
    const QList<Param*> three = scans();
    window.setScanQtyTo1();
    // The survivor has to be the same object as the first of the three, not a new scan of the same
    // kind.
    EXPECT_EQ(scans(), QList<Param*>{three.first()});
    // Makes sure there is at least one probe, so that taking the first one below is valid.
    window.addProbe2d();
    const Param* firstProbe = probes().first();
    window.setProbeQtyTo1();
    EXPECT_EQ(probes(), QList<Param*>{const_cast<Param*>(firstProbe)});
}

TEST_F(QuickSetupTest, disableValidationSetsTheCheckStateOfTheFileListItself)
{
    window.runDisableValid();
    Transaction guard;
    EXPECT_EQ(FileList::instance()->checkState(), 2);
    EXPECT_NE(open.file->config().checkState(), 2);
    // The file list is a shared instance that outlives this test, so its state is put back for the
    // tests that follow.
    FileList::instance()->setCheckState(0);
}

// A plain TEST without the fixture, so it opens no file before building the window.
TEST(QuickSetupWithoutFileTest, commandsOnTheFirstFileWarnOrDoNothing)
{
    MainWindowDbg window;
    QStringList boxes;
    auto answer = [&boxes] {
        // The timer fires in the box's own event loop, so answer has to be called before each
        // command that is expected to open one. Clicking Ok lets the blocked command return.
        QTimer::singleShot(0, [&boxes] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        });
    };
    answer();
    window.addSScan();
    answer();
    window.syncSessionState();
    ASSERT_EQ(boxes.size(), 2);
    for (const QString& box : boxes)
        EXPECT_TRUE(box.startsWith("Exception caught!|there is no defaultFile!!")) << box.toStdString();
    // No answer is queued for these two: a box opened here would wait for a click that never
    // comes.
    window.setScanQtyTo1();
    window.setProbeQtyTo1();
    EXPECT_EQ(boxes.size(), 2) << "the quantity commands say nothing";
}
