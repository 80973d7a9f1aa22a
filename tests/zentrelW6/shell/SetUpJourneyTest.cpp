// An inspector's set-up in the real main window, through its own widgets: File > New for the default product, the
// probe, wedge, part, weld, scan and encoder chosen on the tool box's pages, each edit undone once from the debug
// window's menu and made again.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/BoxAnswerer.h"
#include "commonUI/ParamTreeView.h"
#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ProbeParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/docks/WedgeParamListView.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace {

using zor::shelltest::container;
using zor::shelltest::spin;

// The log's lines of warnings and errors. The capture took the failures' messages too: a failed test shows the
// whole log.
QStringList warningsIn(const std::string& log)
{
    if (::testing::Test::HasFailure())
        std::cerr << log;
    QStringList found;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARN")))
            found << line;
    return found;
}

// What the set-up is made of, as the configuration holds it.
struct SetUp
{
    unsigned elements = 0;
    int wedgeType = -1;
    QString material;
    double thicknessMm = 0;
    int weldType = -1;
    double startAngle = 0;
    double stopAngle = 0;
    int encoderSetup = -1;
    double scanLengthMm = 0;
    unsigned positions = 0;

    bool operator==(const SetUp& o) const
    {
        return elements == o.elements && wedgeType == o.wedgeType && material == o.material &&
               std::abs(thicknessMm - o.thicknessMm) < 1e-9 && weldType == o.weldType &&
               std::abs(startAngle - o.startAngle) < 1e-9 && std::abs(stopAngle - o.stopAngle) < 1e-9 &&
               encoderSetup == o.encoderSetup && std::abs(scanLengthMm - o.scanLengthMm) < 1e-9 &&
               positions == o.positions;
    }
};

void PrintTo(const SetUp& s, std::ostream* out)
{
    *out << s.elements << " elements, wedge " << s.wedgeType << ", " << s.material.toStdString() << " " << s.thicknessMm
         << " mm, weld " << s.weldType << ", " << s.startAngle << "-" << s.stopAngle << " deg, encoder "
         << s.encoderSetup << " over " << s.scanLengthMm << " mm in " << s.positions << " positions";
}

SetUp setUpOf(const QString& fileId)
{
    SetUp s;
    zor::param::Transaction guard;
    zor::config::File* file = zor::config::findOpenFile(fileId);
    if (!file)
        return s;
    zor::config::Config& config = file->config();
    if (!config.probes().children().isEmpty()) {
        auto* probe = static_cast<zor::config::Probe*>(config.probes().children().first());
        s.elements = probe->nbElementsDim1->get().value();
        if (probe->wedge())
            s.wedgeType = int(probe->wedge()->type.get().value());
    }
    zor::config::Part& part = config.part();
    s.material = part.material.get().value();
    s.thicknessMm = part.thickness.get().value();
    if (zor::config::Weld* weld = part.weld())
        s.weldType = int(weld->weldType.get().value());
    if (!config.scans().children().isEmpty()) {
        if (auto* scan = dynamic_cast<zor::config::SScan*>(config.scans().children().first())) {
            s.startAngle = scan->startAngle.get().value();
            s.stopAngle = scan->stopAngleUser.get().value();
        }
    }
    const zor::config::EncodersConfig& encoders = config.encoders();
    s.encoderSetup = int(encoders.setup.get().value());
    s.scanLengthMm = encoders.scanAxis.distance.get().value();
    s.positions = encoders.scanAxis.frameQty.get().value();
    return s;
}

class SetUpJourneyTest : public ::testing::Test
{
protected:
    void SetUp() override { window = zor::shelltest::showSampleWindow(); }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        container().deleteDebugWindow();
        zor::shelltest::closeEveryWindowAndFile();
    }

    QAction* action(const char* name) const
    {
        return zor::gui::Actions::action(QString::fromLatin1(name), window->tabWidget());
    }

    HInstrumentToolbarWidget* toolBox() const
    {
        auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
        return dock ? dock->toolBox() : nullptr;
    }

    // File > New, the product dialog answered with the product it offers first.
    void newFile()
    {
        zor::commonui::test::InputAnswerer answer;
        answer.choice = QStringLiteral("Arvix+");
        action("file_newFile")->trigger();
        ASSERT_TRUE(spin([&] { return !window->fileId().isEmpty(); }, 5000)) << "a new file opens";
        ASSERT_EQ(answer.seen.size(), 1u);
        ASSERT_EQ(answer.seen.front().items.value(0), answer.choice) << "the first product offered";
        ASSERT_NE(toolBox(), nullptr);
    }

    // Brings the tool box's page to the front; its tree.
    ParamTreeView* page(QWidget* shown, ParamTreeView* tree)
    {
        toolBox()->setCurrentWidget(shown);
        spin([&] { return tree->isVisible(); });
        return tree;
    }

    // The row of a setting on the page (its name's cell). The rows move as the page changes: looked up afresh.
    static QPersistentModelIndex findRow(ParamTreeView* tree, const QString& label)
    {
        const QAbstractItemModel* model = tree->model();
        return QPersistentModelIndex(
            model->match(model->index(0, 0), Qt::DisplayRole, label, 1, Qt::MatchExactly | Qt::MatchRecursive)
                .value(0));
    }

    // That row, once the menu category it sits in is open.
    QPersistentModelIndex rowOf(ParamTreeView* tree, const QString& label)
    {
        QPersistentModelIndex found;
        if (!spin([&] { return (found = findRow(tree, label)).isValid(); })) {
            ADD_FAILURE() << "the page lists \"" << qPrintable(label) << "\"";
            return found;
        }
        // A closed category opens as the user opens it from the keyboard: its row clicked, then the right arrow.
        const QPersistentModelIndex category(found.parent());
        if (category.isValid() && !tree->isExpanded(category)) {
            tree->scrollTo(category);
            QApplication::processEvents();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(category).center());
            QTest::keyClick(tree, Qt::Key_Right);
            EXPECT_TRUE(spin([&] { return category.isValid() && tree->isExpanded(category); })) << "its category opens";
            found = findRow(tree, label);
        }
        return found;
    }

    // A click on the setting's value opens its editor.
    QWidget* editorOf(ParamTreeView* tree, const QString& label, const std::function<bool(QWidget*)>& kind)
    {
        // Where the cell settles once the tree has laid out its rows and scrolled to it.
        QRect cell;
        spin([&] {
            QPersistentModelIndex value = findRow(tree, label);
            if (!value.isValid())
                return false;
            value = value.sibling(value.row(), 1);
            tree->scrollTo(value);
            const QRect before = tree->visualRect(value);
            QApplication::processEvents();
            cell = value.isValid() ? tree->visualRect(value) : QRect();
            return value.isValid() && cell == before && tree->viewport()->rect().contains(cell.center());
        });
        if (cell.isEmpty())
            return nullptr;
        QWidget* editor = nullptr;
        const auto opened = [&] {
            editor = nullptr;
            for (QWidget* child : tree->viewport()->findChildren<QWidget*>())
                if (child->isVisible() && kind(child))
                    editor = child;
            return editor != nullptr;
        };
        for (int click = 0; click < 2 && !editor; ++click) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            spin(opened, 1500);
        }
        return editor;
    }

    // A number typed into the setting's editor, then Return.
    void type(ParamTreeView* tree, const QString& label, const QString& text)
    {
        const QPersistentModelIndex row = rowOf(tree, label);
        ASSERT_TRUE(row.isValid());
        QWidget* editor =
            editorOf(tree, label, [](QWidget* w) { return qobject_cast<QAbstractSpinBox*>(w) != nullptr; });
        ASSERT_NE(editor, nullptr) << "a number editor opens on \"" << qPrintable(label) << "\"";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The choice clicked in the list the setting's editor pops up.
    void choose(ParamTreeView* tree, const QString& label, const QString& choice)
    {
        const QPersistentModelIndex row = rowOf(tree, label);
        ASSERT_TRUE(row.isValid());
        auto* combo = qobject_cast<QComboBox*>(
            editorOf(tree, label, [](QWidget* w) { return qobject_cast<QComboBox*>(w) != nullptr; }));
        ASSERT_NE(combo, nullptr) << "a list opens on \"" << qPrintable(label) << "\"";
        if (!combo->view()->isVisible())
            combo->showPopup();
        ASSERT_TRUE(spin([&] { return combo->view()->isVisible(); })) << "its list pops up";
        QStringList offered;
        int at = -1;
        for (int i = 0; i < combo->count(); ++i) {
            offered << combo->itemText(i);
            if (combo->itemText(i) == choice)
                at = i;
        }
        ASSERT_GE(at, 0) << "\"" << qPrintable(label) << "\" offers \"" << qPrintable(choice) << "\" among "
                         << qPrintable(offered.join(QLatin1Char('|')));
        QAbstractItemView* list = combo->view();
        const QModelIndex item = list->model()->index(at, combo->modelColumn(), list->rootIndex());
        list->scrollTo(item);
        QApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
        QApplication::processEvents();
    }

    // Edit > "Undo on first config" of the debug window, opened by its key from the main window.
    void undoFromTheDebugWindow()
    {
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        MainWindowDbg* debug = container().debugWindow();
        ASSERT_NE(debug, nullptr) << "the debug window opens on its key";
        QAction* undo = nullptr;
        for (QAction* menu : debug->menuBar()->actions())
            if (menu->text() == QLatin1String("&Edit") && menu->menu())
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text() == QLatin1String("Undo on first config"))
                        undo = entry;
        ASSERT_NE(undo, nullptr) << "its Edit menu offers the undo";
        undo->trigger();
        QApplication::processEvents();
    }

    unsigned undoDepth()
    {
        zor::param::Transaction guard;
        return zor::param::Transaction::undoStackDepth(zor::config::openFile(window->fileId()).config());
    }

    // One edit of the set-up on a page, as the user makes it.
    struct Edit
    {
        const char* what;
        std::function<void()> make;
        std::function<bool(const ::SetUp&)> done;
    };

    // The edits of the set-up: a 64-element probe on an angular wedge, a 25 mm steel plate with a double-V weld, a
    // sectorial scan of 40 to 70 degrees and an encoder along 300 mm of the scan axis.
    QList<Edit> setUpEdits()
    {
        HInstrumentToolbarWidget* box = toolBox();
        ParamTreeView* probe = box->probeView()->tree();
        ParamTreeView* wedge = box->wedgeView()->tree();
        ParamTreeView* scan = box->scanView()->tree();
        return {
            {"the angular wedge",
             [=] { choose(page(box->wedgeView(), wedge), QStringLiteral("Wedge Type"), QStringLiteral("Angular")); },
             [](const ::SetUp& s) { return s.wedgeType == 1; }},
            {"25 mm", [=] { type(page(box->partView(), box->partView()), QStringLiteral("Thickness"), "25"); },
             [](const ::SetUp& s) { return std::abs(s.thicknessMm - 25.0) < 1e-9; }},
            {"the double-V weld",
             [=] {
                 choose(page(box->partView(), box->partView()), QStringLiteral("Weld Type"),
                        QStringLiteral("Double V"));
             },
             [](const ::SetUp& s) { return s.weldType > 0; }},
            {"40 degrees", [=] { type(page(box->scanView(), scan), QStringLiteral("Start Angle"), "40"); },
             [](const ::SetUp& s) { return std::abs(s.startAngle - 40.0) < 1e-9; }},
            {"the scan axis encoder",
             [=] {
                 choose(page(box->encoderView(), box->encoderView()), QStringLiteral("Encoding Setup"),
                        QStringLiteral("Scan Axis Only"));
             },
             [](const ::SetUp& s) { return s.encoderSetup == 1; }},
            {"300 mm",
             [=] { type(page(box->encoderView(), box->encoderView()), QStringLiteral("Scan Distance"), "300"); },
             [](const ::SetUp& s) { return std::abs(s.scanLengthMm - 300.0) < 1e-9; }},
            {"64 elements",
             [=] { type(page(box->probeView(), probe), QStringLiteral("Number of Elements Dimension 1"), "64"); },
             [](const ::SetUp& s) { return s.elements == 64; }},
        };
    }

    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
};

} // namespace

// Each edit commits one transaction (one step more on the configuration's undo stack) that the debug window's undo
// takes back whole, the page showing the value before; made again, the set-up stands complete.
TEST_F(SetUpJourneyTest, aNewFileIsSetUpOnTheToolBoxPagesEachEditOneTransactionTheDebugWindowUndoes)
{
    zor::test::LogCapture log;
    newFile();
    ASSERT_FALSE(HasFatalFailure());
    {
        const ::SetUp fresh = setUpOf(window->fileId());
        EXPECT_NE(fresh.elements, 64u) << "the default probe is another";
        EXPECT_EQ(fresh.material, QStringLiteral("Steel"));
        EXPECT_DOUBLE_EQ(fresh.stopAngle, 70.0) << "the default scan stops at 70 degrees";
    }
    for (const Edit& edit : setUpEdits()) {
        SCOPED_TRACE(edit.what);
        const ::SetUp before = setUpOf(window->fileId());
        const unsigned depth = undoDepth();
        edit.make();
        if (HasFatalFailure())
            break;
        ::SetUp after;
        if (!spin([&] { return edit.done(after = setUpOf(window->fileId())); })) {
            ADD_FAILURE() << ::testing::PrintToString(after);
            break;
        }
        EXPECT_EQ(undoDepth(), depth + 1) << "one transaction";
        undoFromTheDebugWindow();
        if (HasFatalFailure())
            break;
        ::SetUp undone;
        EXPECT_TRUE(spin([&] { return (undone = setUpOf(window->fileId())) == before; }))
            << ::testing::PrintToString(undone) << " for " << ::testing::PrintToString(before);
        EXPECT_EQ(undoDepth(), depth);
        edit.make();
        if (HasFatalFailure())
            break;
        EXPECT_TRUE(spin([&] { return edit.done(after = setUpOf(window->fileId())); }));
    }
    const ::SetUp made = setUpOf(window->fileId());
    EXPECT_EQ(made.elements, 64u);
    EXPECT_EQ(made.material, QStringLiteral("Steel"));
    EXPECT_DOUBLE_EQ(made.thicknessMm, 25.0);
    EXPECT_DOUBLE_EQ(made.startAngle, 40.0);
    EXPECT_DOUBLE_EQ(made.stopAngle, 70.0);
    EXPECT_EQ(made.positions, 301u) << "one position a millimetre";
    EXPECT_EQ(warningsIn(log.take()), QStringList());
}
