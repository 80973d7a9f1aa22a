/*
 * Checks the dependency graph text that MainWindowDbg builds for a parameter, and the
 * GraphViewerProcess that hands such text to an external program. The graph tests link a few
 * parameters with dependOn and compare the result with lines built by nodeLine and edge. The
 * viewer tests point PATH at a temporary directory of shell scripts, which record their arguments,
 * the graph and their process ids; the tests poll these records while running the event loop. The
 * viewer count belongs to the whole process, so a test that left viewers running would upset the
 * counts of the next one.
 */
#include "commonUI/mainwindowdbg/GraphViewerProcess.h"
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "commonUI/ParamRowsKit.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

using zor::commonui::test::Branch;
using zor::commonui::test::processEvents;
using zor::commonui::test::Row;
using zor::param::Param;
using zor::param::Transaction;
using zor::util::GraphViewerProcess;

namespace {

// Builds the expected line of one node. Each slash of the path gets a backslash and an n in front,
// which dot draws as a line break: "a/b" becomes "a\n/b". No quotes or backslashes are escaped
// here, so the test with such a name compares the text directly.
QString nodeLine(const Param* p)
{
    Transaction guard;
    QString where = p->path();
    where.replace(QLatin1Char('/'), QLatin1String("\\n/"));
    return MainWindowDbg::graphNodeName(p) + QStringLiteral(" [label=\"Leaf ") + p->contentsPrefix() +
           QLatin1Char(':') + where + QStringLiteral("\"];");
}

// The arrow runs from the first argument to the second; the graph tests pass the parameter that
// the walk has just found as the first.
QString edge(const Param* from, const Param* to)
{
    return MainWindowDbg::graphNodeName(from) + QStringLiteral(" -> ") + MainWindowDbg::graphNodeName(to) +
           QLatin1Char(';');
}

QStringList graph(Param* p, bool dependents, int depth)
{
    Transaction guard;
    return MainWindowDbg::dependencyGraph(p, dependents, depth);
}

// The guard ends without an explicit commit, and the tests rely on the dependency still being
// there afterwards.
void dependOn(Param* dependent, Param* dependency)
{
    Transaction guard;
    dependent->addDependency(dependency);
}

// Two lines of text in one list element, so in a graph's line list index 1 is the starting node
// and not the rankdir line.
const QString header = QStringLiteral("digraph dependencyGraph {\n rankdir=BT;");

class DependencyGraphTest : public ::testing::Test
{
protected:
    Branch branch{QStringLiteral("graphRows")};
};

} // namespace

TEST_F(DependencyGraphTest, parameterWithoutDependentsGivesItsNodeAlone)
{
    Row* alone = branch.add(QStringLiteral("alone"));
    const QStringList lines = graph(alone, true, 1000);
    EXPECT_EQ(lines, (QStringList{header, nodeLine(alone), "}"}));
    // The node name is the object's address in hexadecimal, so two parameters with equal labels
    // still get separate nodes, and names change from run to run.
    EXPECT_EQ(MainWindowDbg::graphNodeName(alone), "ptr_" + QString::number(quintptr(alone), 16));
    EXPECT_TRUE(nodeLine(alone).contains("graphRows\\n/alone\"];")) << nodeLine(alone).toStdString();
}

TEST_F(DependencyGraphTest, edgesPointFromTheRelatedParameterInBothDirectionsAndDepthOneStopsAtDirectOnes)
{
    Row* a = branch.add(QStringLiteral("a"));
    Row* b = branch.add(QStringLiteral("b"));
    Row* c = branch.add(QStringLiteral("c"));
    dependOn(b, a); // b depends on a, c on b
    dependOn(c, b);
    // Depth 1 reports b, which depends on a directly, and leaves out c, which is two steps away.
    // An edge is written before the node it leads to.
    EXPECT_EQ(graph(a, true, 1), (QStringList{header, nodeLine(a), edge(b, a), nodeLine(b), "}"}));
    EXPECT_EQ(graph(a, true, 5),
              (QStringList{header, nodeLine(a), edge(b, a), nodeLine(b), edge(c, b), nodeLine(c), "}"}));
    // Walking the other way from c, the arrow still starts at the parameter found, so the edge
    // reads b to c although c is the one that depends on b.
    EXPECT_EQ(graph(c, false, 5),
              (QStringList{header, nodeLine(c), edge(b, c), nodeLine(b), edge(a, b), nodeLine(a), "}"}));
}

TEST_F(DependencyGraphTest, parametersRelatedBothWaysStopAtTheSecondVisit)
{
    Row* a = branch.add(QStringLiteral("a"));
    Row* b = branch.add(QStringLiteral("b"));
    dependOn(b, a);
    dependOn(a, b);
    const QStringList lines = graph(a, true, 1000);
    // From b the walk finds a again: that edge is written, but a gets no second node line and is
    // not entered again. The ring therefore ends after two edges, far below the depth of 1000.
    EXPECT_EQ(lines, (QStringList{header, nodeLine(a), edge(b, a), nodeLine(b), edge(a, b), "}"}));
}

TEST_F(DependencyGraphTest, aParameterReachedTwiceIsListedOnce)
{
    Row* a = branch.add(QStringLiteral("a"));
    Row* b = branch.add(QStringLiteral("b"));
    Row* c = branch.add(QStringLiteral("c"));
    Row* d = branch.add(QStringLiteral("d"));
    dependOn(b, a);
    dependOn(c, a);
    dependOn(d, b);
    dependOn(d, c);
    const QStringList lines = graph(a, true, 1000);
    EXPECT_EQ(lines.count(nodeLine(d)), 1);
    EXPECT_EQ(lines.count(edge(d, b)), 1);
    EXPECT_EQ(lines.count(edge(d, c)), 1);
    // One header, four nodes, four edges and the closing brace: 1 + 4 + 4 + 1 = 10. Listing d once
    // for each of its two paths would give 11.
    EXPECT_EQ(lines.size(), 10) << lines.join("\n").toStdString();
}

TEST_F(DependencyGraphTest, quotesAndBackslashesInNamesAreEscapedAndDotReadsTheGraph)
{
    Row* odd = branch.add(QStringLiteral("say \"hi\" \\ bye"));
    Row* other = branch.add(QStringLiteral("plain"));
    dependOn(other, odd);
    const QStringList lines = graph(odd, true, 1000);
    // Inside a dot label a quote needs a backslash before it and a backslash has to be doubled,
    // otherwise the label would end early or lose characters.
    EXPECT_TRUE(lines.at(1).contains("say \\\"hi\\\" \\\\ bye\"];")) << lines.at(1).toStdString();

    // This fixture leaves PATH alone, so the dot found here is the one installed on the machine.
    const QString dot = QStandardPaths::findExecutable(QStringLiteral("dot"));
    ASSERT_FALSE(dot.isEmpty()) << "Graphviz's dot is missing: scripts/setup.sh installs it";
    QProcess process;
    process.start(dot, {QStringLiteral("-Tsvg")});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write(lines.join(QLatin1Char('\n')).toLocal8Bit());
    // dot reads standard input up to its end; with the channel left open it would keep waiting and
    // the wait below would time out.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString svg = QString::fromUtf8(process.readAllStandardOutput());
    // SVG is XML, so the quotes come back as entities, while the doubled backslash has become a
    // single one again.
    EXPECT_TRUE(svg.contains("say &quot;hi&quot; \\ bye")) << svg.toStdString();
    EXPECT_EQ(svg.count(QStringLiteral("class=\"edge\"")), 1);
}

namespace {

// A search path holding only fake viewers that note their arguments and the graph they were shown.
class GraphViewerProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        oldPath = qgetenv("PATH");
        // PATH is replaced and not extended, so a viewer installed on the machine cannot be
        // picked. That is also why the scripts call cp and sleep by absolute path.
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", oldPath); }
    // The viewer named so records "$@", the file's text and its own process id; with wait it then sleeps.
    void addViewer(const QString& name, bool wait = false, const QByteArray& interpreter = "/bin/sh")
    {
        const QString path = dir.filePath(name);
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The quotes close right after "record", and the shell joins a suffix that follows
        // directly, so adding .graph or .pids still gives one file name.
        const QByteArray record = "'" + dir.path().toLocal8Bit() + "/record'";
        script.write("#!" + interpreter + "\n");
        // After the loop f holds the last argument, which is the graph file both when it comes
        // alone and when it follows -f.
        script.write("for a in \"$@\"; do f=\"$a\"; echo \"arg $a\" >> " + record + "; done\n");
        script.write("/bin/cp \"$f\" " + record + ".graph\n");
        script.write("echo $$ >> " + record + ".pids\n");
        // exec keeps the process id, so the id recorded above is that of the sleeping process and
        // a signal sent to it ends the viewer itself.
        if (wait)
            script.write("exec /bin/sleep 60\n");
        // Closing flushes the text, and Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Gives an empty string while the file does not exist yet, so a polling test just sees no
    // entries.
    QString record(const QString& suffix = QString()) const
    {
        QFile file(dir.filePath(QStringLiteral("record") + suffix));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }
    QList<qint64> pids() const
    {
        QList<qint64> list;
        for (const QString& line : record(QStringLiteral(".pids")).split('\n', Qt::SkipEmptyParts))
            list << line.toLongLong();
        return list;
    }
    // Tests the condition first, then runs pending events and sleeps 5 ms, for about 20 seconds at
    // most. The event loop has to run here because a viewer object learns of its process's end and
    // deletes itself through it.
    template <class F>
    static bool waitUntil(F done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 20000)
                return false;
            processEvents();
            QThread::msleep(5);
        }
        return true;
    }

    QTemporaryDir dir;
    QByteArray oldPath;
};

} // namespace

TEST_F(GraphViewerProcessTest, firstViewerOnThePathGetsTheGraphFileWhichGoesWithTheViewer)
{
    addViewer(QStringLiteral("dotty"));
    addViewer(QStringLiteral("kgraphviewer"));
    QPointer<GraphViewerProcess> viewer = new GraphViewerProcess({header, QStringLiteral("x;"), QStringLiteral("}")});
    EXPECT_EQ(GraphViewerProcess::count(), 1);
    ASSERT_TRUE(waitUntil([&] { return viewer.isNull(); })) << "the viewer object deletes itself when it ends";
    EXPECT_EQ(GraphViewerProcess::count(), 0);
    const QStringList args = record().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(args.size(), 1) << "kgraphviewer gets the file alone";
    // Drops the four characters of "arg " that the script writes before each argument.
    const QString file = args.first().mid(4);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_./+-]+$")).match(file).hasMatch())
        << "a name that a viewer's shell script does not split: " << file.toStdString();
    EXPECT_EQ(record(QStringLiteral(".graph")), "digraph dependencyGraph {\n rankdir=BT;\nx;\n}");
    EXPECT_FALSE(QFile::exists(file)) << "the temporary file goes with the viewer object";

    addViewer(QStringLiteral("zgrviewer"));
    // The script appends to its record, so the line of the first run has to go before arguments
    // are counted again.
    QFile::remove(dir.filePath(QStringLiteral("record")));
    viewer = new GraphViewerProcess({header, QStringLiteral("}")});
    ASSERT_TRUE(waitUntil([&] { return viewer.isNull(); }));
    const QStringList zgr = record().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zgr.size(), 2);
    EXPECT_EQ(zgr.at(0), "arg -f") << "zgrviewer comes first and takes the file after -f";
}

TEST_F(GraphViewerProcessTest, twelfthViewerBesideElevenShowsNothingAndOneMoreOpensAfterOneEnds)
{
    // These viewers sleep after recording, so they hold their places until the test signals them.
    addViewer(QStringLiteral("dotty"), true);
    for (int i = 0; i < GraphViewerProcess::maxViewers; ++i)
        new GraphViewerProcess({header, QStringLiteral("}")});
    ASSERT_TRUE(waitUntil([&] { return pids().size() == 11; }));
    EXPECT_EQ(GraphViewerProcess::count(), 11);
    QPointer<GraphViewerProcess> refused = new GraphViewerProcess({header, QStringLiteral("}")});
    // The refused object still deletes itself, and the count stays at 11 because it never took a
    // place.
    ASSERT_TRUE(waitUntil([&] { return refused.isNull(); }));
    EXPECT_EQ(GraphViewerProcess::count(), 11);

    ::kill(pid_t(pids().first()), SIGTERM);
    ASSERT_TRUE(waitUntil([] { return GraphViewerProcess::count() == 10; }));
    new GraphViewerProcess({header, QStringLiteral("}")});
    EXPECT_EQ(GraphViewerProcess::count(), 11);
    // The count rises with the constructor, before the script has written its process id; the ids
    // are needed below to end the viewers.
    ASSERT_TRUE(waitUntil([&] { return pids().size() == 12; }));
    // Skips the first id, whose process was already ended above.
    for (qint64 pid : pids().mid(1))
        ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(waitUntil([] { return GraphViewerProcess::count() == 0; }));
}

TEST_F(GraphViewerProcessTest, viewerThatCannotStartGivesItsPlaceBack)
{
    // The file is there and executable, so looking it up succeeds; starting it fails because the
    // interpreter named in its first line does not exist.
    addViewer(QStringLiteral("dotty"), false, "/no/such/interpreter");
    QPointer<GraphViewerProcess> viewer = new GraphViewerProcess({header, QStringLiteral("}")});
    ASSERT_TRUE(waitUntil([&] { return viewer.isNull(); }));
    EXPECT_EQ(GraphViewerProcess::count(), 0);
}

TEST_F(GraphViewerProcessTest, noViewerOnThePathWarnsAndStartsNothing)
{
    zor::test::ErrorLog log;
    QPointer<GraphViewerProcess> viewer = new GraphViewerProcess({header, QStringLiteral("}")});
    // No script was added, so the search path is an empty directory. No place is counted even for
    // the moment before the object deletes itself.
    EXPECT_EQ(GraphViewerProcess::count(), 0);
    ASSERT_TRUE(waitUntil([&] { return viewer.isNull(); }));
    EXPECT_NE(log.take().find("No graph viewer found: install Graphviz (Debian package \"graphviz\")."),
              std::string::npos);
}
