// The debug window's set-up tests run from its "&Run Tests" menu on a new configuration: what they leave in the file
// and what they print.
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/curve/Curve.h"
#include "config/curve/CurveList.h"
#include "config/curve/CurveProxy.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "flc/FocalLawTxRx.h"
#include "flc/ProbeWedge3D.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

using zor::param::Transaction;

namespace {

// What the commands print on the debug stream and write to the error log while it lives.
class Output
{
public:
    // Members are initialised in the order of their declaration, so m_log exists before std::cerr
    // is pointed at its buffer. The message handler is installed even earlier, which works because
    // collect touches only the static list.
    Output()
        : m_previous(qInstallMessageHandler(collect))
        , m_errors(std::cerr.rdbuf(m_log.rdbuf()))
        , m_level(HLogger::runTimeLevel())
    {
        // The list outlives each Output, so lines from an earlier test have to be dropped.
        lines().clear();
        HLogger::setRunTimeLevel(HLogger::Error);
    }
    // The old buffer must be back in std::cerr before m_log is destroyed, or later error output
    // would go to a dead buffer. Members are destroyed after this body, so the order holds.
    ~Output()
    {
        HLogger::setRunTimeLevel(m_level);
        qInstallMessageHandler(m_previous);
        std::cerr.rdbuf(m_errors);
    }
    // A copy would restore the handler, level and buffer a second time when destroyed, possibly in
    // the middle of a capture.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Static because a Qt message handler is a plain function and has no way to reach an instance.
    static QStringList& lines()
    {
        static QStringList printed;
        return printed;
    }
    QString errors() const { return QString::fromStdString(m_log.str()); }
    // Finds the first line from the given index on that begins with start, or answers -1. Passing
    // the last hit plus one finds the next occurrence.
    int indexOf(const QString& start, int from = 0) const
    {
        for (int i = from; i < lines().size(); ++i)
            if (lines().at(i).startsWith(start))
                return i;
        return -1;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Keeps debug messages alone; while an Output lives, other Qt messages are neither stored
        // nor passed to the previous handler.
        if (type == QtDebugMsg)
            lines() << text;
    }

    QtMessageHandler m_previous;
    std::stringstream m_log;
    std::streambuf* m_errors;
    int m_level;
};

// The command behind an entry of the window's "&Run Tests" menu, run as the user runs it.
void runEntry(MainWindowDbg& window, const QString& text)
{
    // Texts are compared as stored, including the & that marks the shortcut key, so renaming a
    // menu or an entry makes the lookup fail.
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QLatin1String("&Run Tests"))
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == text) {
                    entry->trigger();
                    return;
                }
    // Reports the failure without ending the test, so the caller's own checks still run.
    ADD_FAILURE() << "no entry " << text.toStdString();
}

// Needs a file with at least one scan, as first() must not be called on an empty list. The
// reference is valid only while that scan exists; callers hold a Transaction while using it.
zor::config::Scan& firstScan(zor::config::File& file)
{
    return *static_cast<zor::config::Scan*>(file.config().scans().children().first());
}

zor::config::Probe& firstProbe(zor::config::File& file)
{
    return *static_cast<zor::config::Probe*>(file.config().probes().children().first());
}

// Reads the last quoted text of a line. Splitting x "12.5" at the quotes leaves an empty piece
// after the closing one, so the number is second from the end. A line without a readable number
// there gives 0.
double number(const QString& line)
{
    return line.section(QLatin1Char('"'), -2, -2).toDouble();
}

} // namespace

TEST(SetupTestsTest, theTcgSanityTestRunsEveryEndCaseAndLeavesTheLastCasesTwoPointsOnFocalLawZero)
{
    zor::config::test::OpenFile open(QStringLiteral("tcg"), QString());
    MainWindowDbg window;
    Output output;
    runEntry(window, QStringLiteral("Run Test TCG Sanity"));
    EXPECT_FALSE(output.errors().contains(QLatin1String("ERROR"))) << output.errors().toStdString();
    Transaction guard;
    zor::config::Scan& scan = firstScan(*open.file);
    const int n = int(scan.bucketsPerBeam.get().value());
    const QSharedPointer<zor::CurveProxy> entry = scan.tcgCurveList.curve(0);
    // Ends the test before the null proxy or curve would be dereferenced; the size check below
    // likewise guards the two indexes.
    ASSERT_TRUE(entry && entry->curve);
    const QList<Curve::Point>& points = entry->curve->points;
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.at(0).sample, 2);
    // The expected position follows from the scan's own length: with 500 buckets the last point
    // would sit at 498, two from the end as the first is two from the start.
    EXPECT_EQ(points.at(1).sample, n - 2);
    EXPECT_DOUBLE_EQ(points.at(1).amplitude, 5.0);
}

TEST(SetupTestsTest, theTcgSanityTestWithoutAFileLogsWhyItCouldNotRun)
{
    MainWindowDbg window;
    Output output;
    // The command has to catch its own exception: one escaping through trigger() would end the
    // test before the log is checked.
    runEntry(window, QStringLiteral("Run Test TCG Sanity"));
    EXPECT_TRUE(output.errors().contains(QLatin1String("Exception received in MainWindowDbg::runTestTcgSanity")))
        << output.errors().toStdString();
}

TEST(SetupTestsTest, everyWedgeDocumentReadsBackAsItWasWrittenAndTheNewProbeKeepsCaseCsWedge)
{
    zor::config::test::OpenFile open(QStringLiteral("parsing"), QString());
    int probes = 0;
    {
        Transaction guard;
        // Counted beforehand, because the command adds its probe to those the new file already
        // has.
        probes = open.file->config().probes().children().size();
    }
    MainWindowDbg window;
    Output output;
    runEntry(window, QStringLiteral("Run Test Probe/Wedge Parsing"));

    EXPECT_FALSE(output.errors().contains(QLatin1String("Exception received"))) << output.errors().toStdString();
    // The documents read back as they were written; the debug documents carry each object's address, which a
    // recreated wedge does not keep, so their comparison is printed but cannot hold.
    for (const char* label : {"a1 == a2", "b1 == b2", "c1 == c2"}) {
        const int at = output.indexOf(QLatin1String(label));
        ASSERT_GE(at, 0) << label;
        // Compares the whole line, so a result of false fails here even though the label was
        // found.
        EXPECT_EQ(Output::lines().at(at), QLatin1String(label) + QStringLiteral(" true"));
    }
    for (const char* label : {"a1debug == a2debug", "b1debug == b2debug", "c1debug == c2debug"})
        EXPECT_GE(output.indexOf(QLatin1String(label)), 0) << label;
    // Test A must be announced before B1 is applied, which fixes the order of the cases.
    EXPECT_LT(output.indexOf(QStringLiteral("\n\n\n=== PREPARING TEST A")),
              output.indexOf(QStringLiteral("=== APPLYING B1")));
    // The search text has no blank before the equals sign, so neither "c1 == c2" nor "c1debug ==
    // c2debug" matches it.
    EXPECT_EQ(output.indexOf(QStringLiteral("c1=")), -1) << "the documents agree";
    Transaction guard;
    const auto& list = open.file->config().probes().children();
    ASSERT_EQ(list.size(), probes + 1);
    // The new probe is taken as the last in the list, which the size check above backs up.
    auto* probe = static_cast<zor::config::Probe*>(list.last());
    EXPECT_EQ(int(probe->userType.get().value()), 3);
    ASSERT_NE(probe->wedge(), nullptr);
    EXPECT_EQ(int(probe->wedge()->type.get().value()), 1) << "case C's angular wedge";
    EXPECT_NEAR(double(probe->wedge()->refractedAngle.get()), 70.0, 1e-9);
    EXPECT_NEAR(double(probe->wedge()->xOffset.get()), 21.0, 1e-9);
}

TEST(SetupTestsTest, theFirstWedgesAnglesArePrintedBesideThoseOfTheFirstFocalLaw)
{
    zor::config::test::OpenFile open(QStringLiteral("angles"), QString());
    MainWindowDbg window;
    Output output;
    runEntry(window, QStringLiteral("Print 1st Wedge angles"));
    const QStringList labels = {QString(59, QLatin1Char('=')),
                                QStringLiteral("WEDGE elem center ="),
                                QStringLiteral("FLC   exit point  ="),
                                QStringLiteral("WEDGE focus point ="),
                                QStringLiteral("-------------------"),
                                QStringLiteral("WEDGE       cut angle="),
                                QStringLiteral("FLC   incidence angle="),
                                QStringLiteral("WEDGE refracted angle="),
                                QStringLiteral("FLC   refracted angle="),
                                QString(59, QLatin1Char('='))};
    // The exact count matters, as the checks below pick lines by index: 1 is the element centre, 6
    // the incidence angle and 8 the refracted angle.
    ASSERT_EQ(Output::lines().size(), labels.size()) << Output::lines().join('\n').toStdString();
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(Output::lines().at(i).startsWith(labels.at(i)) ||
                    Output::lines().at(i).startsWith(QLatin1Char('"') + labels.at(i)))
            << Output::lines().at(i).toStdString();
    Transaction guard;
    const zor::math::Point3d centre = firstProbe(*open.file).flcProbeWedge3D->get().centre;
    const zor::flc::FocalLaw& law = firstScan(*open.file).focalLawList.get().first().tx;
    // A probe with no wedge under it has its elements on the surface, the exit point under the centre: 0 degrees.
    ASSERT_EQ(law.exitPoint.x(), centre.x());
    EXPECT_EQ(number(Output::lines().at(6)), 0.0) << Output::lines().at(6).toStdString();
    // Angle from the vertical, in degrees, of the line from the centre to the focus. A centre at
    // (0, 0) and a focus at x 10, z -10 give atan(-10 / 10), or -45. Equal x is handled apart, as
    // it would be 0 / 0 if the depths agreed too.
    const double refracted =
        centre.x() == law.focusPoint.x()
            ? 0.0
            : std::atan((centre.x() - law.focusPoint.x()) / (centre.z() - law.focusPoint.z())) * 180.0 / M_PI;
    EXPECT_NEAR(number(Output::lines().at(8)), refracted, 1e-9) << Output::lines().at(8).toStdString();
    EXPECT_TRUE(Output::lines().at(1).contains(
        QStringLiteral("%1, %2, %3").arg(centre.x(), 0, 'g').arg(centre.y(), 0, 'g').arg(centre.z(), 0, 'g')));
}

TEST(SetupTestsTest, theCurvedWedgeTestSetsAPipeAndTurnsItInsideOutPrintingEachExitPointAndItsAngles)
{
    zor::config::test::OpenFile open(QStringLiteral("curved"), QString());
    MainWindowDbg window;
    Output output;
    runEntry(window, QStringLiteral("Run Test Curved Wedge"));
    EXPECT_FALSE(output.errors().contains(QLatin1String("Exception received"))) << output.errors().toStdString();
    ASSERT_FALSE(Output::lines().isEmpty());
    EXPECT_EQ(Output::lines().first(), QStringLiteral("===== BEGIN runTestCurvedWedge ====="));
    const int firstPrint = output.indexOf(QStringLiteral("WEDGE elem center ="));
    // Starts after the first hit, so a second print is required: one for the pipe and one after it
    // is turned inside out.
    const int secondPrint = output.indexOf(QStringLiteral("WEDGE elem center ="), firstPrint + 1);
    // Index 0 holds the BEGIN line, so a value above 1 leaves room for at least one line in
    // between.
    EXPECT_GT(firstPrint, 1) << "the exit point's depth comes first";
    EXPECT_GT(secondPrint, firstPrint);
    Transaction guard;
    zor::config::Config& config = open.file->config();
    // With exactly one probe and one scan, firstProbe and firstScan below can only mean those the
    // command set up.
    EXPECT_EQ(config.probes().children().size(), 1);
    EXPECT_EQ(config.scans().children().size(), 1);
    EXPECT_EQ(int(config.part().partGeometry.get().value()), 2) << "inside pipe at the end";
    EXPECT_NEAR(double(config.part().thickness.get()), 16.0, 1e-9);
    zor::config::Wedge* wedge = firstProbe(*open.file).wedge();
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(int(wedge->contactSurface.get().value()), 4);
    EXPECT_NEAR(double(wedge->refractedAngle.get()), 12.0, 1e-9);
    EXPECT_NEAR(double(firstScan(*open.file).rangePath.get()), 305.0, 1e-9);
}

// Takes the messages posted to the user while it lives.
class PostedMessages : public zor::gui::MessagePresenter
{
public:
    // Registers itself for the whole process, and the destructor clears the presenter instead of
    // restoring an earlier one, so only one of these should live at a time.
    PostedMessages() { zor::gui::MessageQueue::setPresenter(this); }
    ~PostedMessages() override { zor::gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    // Answers Ok at once instead of opening a dialog, which would block the test; the last two
    // texts are ignored.
    int present(int icon, const QString& text, const QString&, const QString&) override
    {
        texts << text;
        icons << icon;
        return zor::gui::MessageQueue::Ok;
    }
    QStringList texts;
    QList<int> icons;
};

TEST(SetupTestsTest, theCurvedWedgeTestRefusesToRunOutsideStopAndChangesNothing)
{
    zor::config::test::OpenFile open(QStringLiteral("playing"), QString());
    int geometry = 0;
    {
        Transaction guard;
        geometry = int(open.file->config().part().partGeometry.get().value());
        open.file->config().userState().setValue(zor::config::UserStateValue(zor::enums::UserState::E(1)));
        // Were the change not committed, the file would still be stopped and the refusal could not
        // be tested.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    MainWindowDbg window;
    PostedMessages posted;
    Output output;
    runEntry(window, QStringLiteral("Run Test Curved Wedge"));
    // Several turns of the event loop give a posted message time to reach present().
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // Comparing the whole list also rules out a second message.
    EXPECT_EQ(posted.texts, QStringList{QStringLiteral("must be in stop")});
    EXPECT_EQ(posted.icons, QList<int>{int(QMessageBox::Warning)});
    EXPECT_EQ(output.indexOf(QStringLiteral("WEDGE elem center =")), -1);
    Transaction guard;
    EXPECT_EQ(int(open.file->config().part().partGeometry.get().value()), geometry);
}
