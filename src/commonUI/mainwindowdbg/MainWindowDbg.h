#pragma once

#include <QList>
#include <QMainWindow>
#include <QModelIndexList>
#include <QPointF>
#include <QStringList>
#include <QVector>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTextEdit;
class QTimer;
class QTreeView;
class QVBoxLayout;

namespace zor::param {
class Param;
}
namespace zor::systemtest {
class RandomTestGenerator;
}

// The developer's window over the whole parameter tree, opened by Ctrl+Shift+Alt+D from any main window: browse,
// search and edit every parameter, save one as XML by dropping it, and draw dependency graphs. It owns no document;
// it reads and changes the shared tree only under the global parameter lock. Closing it only hides it.
class MainWindowDbg : public QMainWindow
{
    Q_OBJECT

public:
    MainWindowDbg();
    ~MainWindowDbg() override;

    // The DOT text of a parameter's dependents (or dependencies) down to that depth, one line per element, each
    // line once; the caller holds the parameter lock.
    static QStringList dependencyGraph(zor::param::Param* param, bool dependents, int depth);
    // The running random-test generators, oldest first.
    QList<zor::systemtest::RandomTestGenerator*> randomTests() const;

    // The sample-point file: the first point as two truncated 32-bit integers, every further one as two doubles,
    // big-endian.
    static QByteArray pointFileBytes(const QVector<QPointF>& points);
    // The GUI thread's draws of 0 to 32767 that the test commands share; seeded with the millisecond unless set.
    static int randomNumber();
    static void seedRandom(quint32 seed);

    // The node line of p, then for each related parameter the edge to p and its own walk; a parameter already on
    // the path yields nothing, which stops cycles.
    static QStringList collectGraphLines(zor::param::Param* p, QList<zor::param::Param*>& path, bool dependents,
                                         int level, int depth);
    static QString graphNodeName(const zor::param::Param* p);
    static QString graphNodeLine(const zor::param::Param* p);

    // The column-0 rows whose display text holds the text (case-insensitive), depth first, rows not fetched yet
    // included.
    QModelIndexList findMatches(const QString& text) const;
    // Every column-0 row depth first, each branch fetched before its rows are visited.
    void walkRows(const std::function<void(const QModelIndex&)>& visit) const;

    // The "ExpandAll" and "CollapseAll" commands: every branch, then one resize of the first column.
    void expandTree();
    void collapseTree();

public Q_SLOTS:
    void sort(int state);
    void runTest1();
    void runTest2();
    void runTest3();
    void runTest4();
    void runTest5();
    void syncSessionState();
    void toggleHoldTorture();
    void holdTorture();
    void togglePulsers();
    void runDisableValid();
    void runStartRandomTest();
    void runStopRandomTest();
    void runOpen();
    void runCreate();
    void runSave();
    void runSaveItem();
    void runUpdateConfigs();
    void undo();
    void savePointFile();
    void runTestTcgSanity();
    void runTestProbeWedge();
    void printAnglesFor1stWedge();
    void runTestCurvedWedge();
    void addProbe1d();
    void addProbe2d();
    void addProbeMonoRound();
    void addProbeMonoSquare();
    void addScanConventional();
    void addScanTOFD();
    void addLScan();
    void addSScan();
    void setProbeQtyTo1();
    void setScanQtyTo1();
    void slotParamAffected();
    void slotParamChanged();
    void resizeColumns();
    void browseDependents();
    void browseDependencies();
    void showChangeLogLevel();
    void searchTree();
    void searchTree(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(QVBoxLayout* controls, QWidget* central);
    void buildMenus();
    void browse(bool dependents);
    // Asks the file, then writes the document of the parameter that pick finds under the lock.
    void saveDocument(const std::function<zor::param::Param*()>& pick);
    void appendLog(const QString& text);
    // Adds an item of the factory's class to the default file's probe list (probes) or scan list.
    void addItem(bool probes, const QString& className);
    void setQtyTo1(bool probes);

    static constexpr int maxRandomTests = 5;
    zor::systemtest::RandomTestGenerator* m_randomTests[maxRandomTests] = {};
    int m_randomTestCount = 0;
    QLabel* m_threadCount = nullptr;
    QTextEdit* m_hiddenLog = nullptr;
    QTimer* m_holdTortureTimer = nullptr;
    QAction* m_pulsers = nullptr;
    QTreeView* m_tree = nullptr;
    QLineEdit* m_search = nullptr;
    bool m_holdResize = false;
};
