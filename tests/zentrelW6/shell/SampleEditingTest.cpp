// The sample's settings pages in the real window's docks, edited as a user edits them: an editor left as it opened
// writes nothing, a number past its limits is refused as typed with its reason on the screen, and the C-scan's gate
// list names the gates as the views draw them.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/ParamItemDelegate.h"
#include "commonUI/ParamSpinBox.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/leaf/Leaf.h"
#include "param/model/Model.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/view/View2dData.h"
#include "views/class/HCScan.h"
#include "zentrelW6/docks/HelpDisplayDock.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ParamListView.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/docks/ProbeParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/docks/WedgeParamListView.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResource>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::shelltest::focusIn;
using zor::shelltest::spin;

// The stored leaf behind a row: a display companion ("_ui") shows its parent.
zor::param::Leaf* storedLeafOf(const QModelIndex& row)
{
    auto* param = row.siblingAtColumn(0).data(zor::param::Model::ParamRole).value<zor::param::Param*>();
    if (param && param->objectName().endsWith(QLatin1String("_ui")))
        param = param->parentParam();
    return dynamic_cast<zor::param::Leaf*>(param);
}

// The sample's recording, or its set-up (a configuration file, whose settings the user edits), in the real window.
class SampleEditingTest : public ::testing::Test
{
protected:
    virtual bool editsTheSetUp() const { return false; }
    void SetUp() override
    {
        QString path = sample.path();
        if (editsTheSetUp()) {
            path = sample.dir.filePath(QStringLiteral("plate.zudav"));
            ASSERT_TRUE(QFile::copy(zor::shelltest::sampleConfigurationPath(), path));
            QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr) << "the sample opens";
        fileId = window->fileId();
        auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
        ASSERT_NE(dock, nullptr);
        box = dock->toolBox();
    }

    // Shows a page of the tool box and waits for its rows.
    ParamTreeView* page(QWidget* pageWidget, ParamTreeView* pageTree, const QString& label)
    {
        box->setCurrentWidget(pageWidget);
        tree = pageTree;
        EXPECT_TRUE(spin([&] { return tree->isVisible() && row(label).isValid(); }, 10000))
            << "the page shows \"" << qPrintable(label) << "\"";
        return tree;
    }

    QPersistentModelIndex row(const QString& label, int column = 0) const
    {
        return zor::shelltest::rowLabelled(tree, label, column);
    }
    QPoint placeOf(const QString& label, int column) { return zor::shelltest::placeOfRow(tree, label, column); }

    // The editor open on the page, shown; null when none is.
    template <class Editor>
    Editor* openEditor() const
    {
        for (Editor* editor : tree->viewport()->findChildren<Editor*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // One click on the setting's value; the editor it opens.
    template <class Editor>
    Editor* click(const QString& label)
    {
        const QPoint at = placeOf(label, 1);
        if (!focusIn(tree)) {
            ADD_FAILURE() << "the page's window takes no focus";
            return nullptr;
        }
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        Editor* editor = nullptr;
        spin([&] { return (editor = openEditor<Editor>()) != nullptr; }, 10000);
        return editor;
    }

    struct Stored
    {
        QVariant value;
        unsigned undoDepth = 0;
        bool modified = false;
    };
    Stored stored(const QString& label) const
    {
        Transaction guard;
        zor::config::File& file = zor::config::openFile(fileId);
        const zor::param::Leaf* leaf = storedLeafOf(row(label));
        return {leaf ? leaf->value() : QVariant(), Transaction::undoStackDepth(file.config()),
                bool(file.isModified().get())};
    }

    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }

    zor::shelltest::SampleCopy sample;
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    QString fileId;
    HInstrumentToolbarWidget* box = nullptr;
    ParamTreeView* tree = nullptr;
};

class SampleSetUpEditingTest : public SampleEditingTest
{
protected:
    bool editsTheSetUp() const override { return true; }
};

void expectUnchanged(const char* what, const QVariant& before, const QVariant& after)
{
    EXPECT_TRUE(before.isValid()) << what;
    EXPECT_EQ(before, after) << what << ": " << qPrintable(before.toString()) << " became "
                             << qPrintable(after.toString());
}

} // namespace

// The wedge's cut angle of the sample is a computed 30.56...° shown with two decimals, the part's thickness 25 mm
// shown 0.984 in in inches: opening their editors and leaving them keeps every digit, adds no undo step and leaves
// the file unmodified, whichever way the editor is left.
TEST_F(SampleSetUpEditingTest, anEditorLeftAsItOpenedWritesNothing)
{
    enum class Leave { Return, Tab, OtherRow };
    struct Case
    {
        const char* what;
        QWidget* pageWidget;
        ParamTreeView* pageTree;
        QString label;
        QString other;
        Leave leave;
    };
    const Case cases[] = {
        {"cut angle, Return", box->wedgeView(), box->wedgeView()->tree(), QStringLiteral("Cut Angle"),
         QStringLiteral("Height"), Leave::Return},
        {"cut angle, Tab", box->wedgeView(), box->wedgeView()->tree(), QStringLiteral("Cut Angle"),
         QStringLiteral("Height"), Leave::Tab},
        {"thickness, another row", box->partView(), box->partView(), QStringLiteral("Thickness"),
         QStringLiteral("Velocity LW"), Leave::OtherRow},
        {"probe serial, Return", box->probeView(), box->probeView()->tree(), QStringLiteral("Serial #"),
         QStringLiteral("Frequency"), Leave::Return},
    };
    for (const bool inches : {false, true}) {
        if (inches) {
            Transaction guard;
            zor::param::Prefs::instance()->unitSystem()->setValue(
                zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::IMPERIAL));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inches ? " (inches)" : ""));
            page(c.pageWidget, c.pageTree, c.label);
            const Stored before = stored(c.label);
            QWidget* editor = click<QWidget>(c.label);
            ASSERT_NE(editor, nullptr) << "one click opens an editor";
            if (c.leave == Leave::Return)
                QTest::keyClick(editor, Qt::Key_Return);
            else if (c.leave == Leave::Tab)
                QTest::keyClick(editor, Qt::Key_Tab);
            else
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, placeOf(c.other, 0));
            zor::shelltest::spin([] { return false; }, 100);
            const Stored after = stored(c.label);
            expectUnchanged(c.what, before.value, after.value);
            EXPECT_EQ(after.undoDepth, before.undoDepth);
            EXPECT_EQ(after.modified, before.modified);
            EXPECT_FALSE(after.modified);
            if (QWidget* left = openEditor<QWidget>())
                QTest::keyClick(left, Qt::Key_Escape);
        }
    }
    Transaction guard;
    zor::param::Prefs::instance()->unitSystem()->setValue(
        zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::METRIC));
}

// A choice opened and taken again as it was writes nothing either.
TEST_F(SampleSetUpEditingTest, aChoiceTakenAgainAsItWasWritesNothing)
{
    page(box->partView(), box->partView(), QStringLiteral("Material"));
    const Stored before = stored(QStringLiteral("Material"));
    auto* combo = click<QComboBox>(QStringLiteral("Material"));
    ASSERT_NE(combo, nullptr);
    const int current = combo->currentIndex();
    ASSERT_GE(current, 0);
    combo->hidePopup();
    Q_EMIT combo->activated(current);
    zor::shelltest::spin([] { return false; }, 100);
    const Stored after = stored(QStringLiteral("Material"));
    expectUnchanged("material", before.value, after.value);
    EXPECT_EQ(after.undoDepth, before.undoDepth);
    EXPECT_FALSE(after.modified);
}

// 999 typed into the scan's gain stays 999 on the screen; Return refuses it with a message under the editor that
// names the setting, the value and the range, the editor stays open and red, the gain does not change; Escape
// closes it. Letters are not taken at all.
TEST_F(SampleSetUpEditingTest, aNumberPastItsLimitIsRefusedAsTypedWithItsReasonOnTheScreen)
{
    page(box->scanView(), box->scanView()->tree(), QStringLiteral("Gain"));
    const Stored before = stored(QStringLiteral("Gain"));
    auto* editor = click<zor::param::ParamSpinBox>(QStringLiteral("Gain"));
    ASSERT_NE(editor, nullptr);
    const QString opening = editor->text();
    const QImage calm = zor::shelltest::onScreen(tree->viewport());

    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("abc"));
    EXPECT_TRUE(editor->cleanText().isEmpty() || editor->text() == opening) << qPrintable(editor->text());

    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("999"));
    EXPECT_EQ(editor->cleanText(), QStringLiteral("999")) << "the digits stay as typed";
    QTest::keyClick(editor, Qt::Key_Return);
    auto* delegate = qobject_cast<zor::param::ParamItemDelegate*>(tree->itemDelegateForColumn(1));
    ASSERT_NE(delegate, nullptr);
    QLabel* message = nullptr;
    ASSERT_TRUE(spin([&] { return (message = delegate->refusalLabel()) && message->isVisible(); }, 10000))
        << "a refusal is shown";
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("Gain: 999")) &&
                message->text().contains(QLatin1String(" dB")))
        << qPrintable(message->text());
    EXPECT_TRUE(message->text().contains(QStringLiteral("outside the allowed range"))) << qPrintable(message->text());
    EXPECT_EQ(openEditor<zor::param::ParamSpinBox>(), editor) << "the editor stays open";
    EXPECT_TRUE(editor->isRefused());
    EXPECT_TRUE(spin(
        [&] {
            return zor::shelltest::differingPixels(calm, zor::shelltest::onScreen(tree->viewport())) >
                   message->width() * 4;
        },
        10000))
        << "the message and the marked editor are drawn";
    Stored after = stored(QStringLiteral("Gain"));
    expectUnchanged("gain", before.value, after.value);
    EXPECT_EQ(after.undoDepth, before.undoDepth);

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000)) << "Escape closes it";
    EXPECT_FALSE(message->isVisible());
    after = stored(QStringLiteral("Gain"));
    expectUnchanged("gain after Escape", before.value, after.value);
    EXPECT_EQ(after.undoDepth, before.undoDepth);
    EXPECT_FALSE(after.modified);
}

// The C-scan's page in View Properties lists its gates as the views draw them ("G1"), not by object names.
TEST_F(SampleEditingTest, theCScanPagesDataGateListNamesTheGatesAsTheViewsDo)
{
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    ASSERT_NE(cScan, nullptr);
    QString viewId;
    QString gateName;
    {
        Transaction guard;
        viewId = cScan->model()->objectName();
        zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
        ASSERT_NE(gate, nullptr);
        gateName = gate->shortName.get().value();
    }
    ASSERT_FALSE(gateName.isEmpty());
    auto* properties = window->propertiesDock();
    properties->show();
    properties->slotViewChanged(fileId, viewId);
    tree = properties->findChild<ParamTreeView*>(QStringLiteral("TabViewProperties"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(spin([&] { return row(QStringLiteral("Data Gate")).isValid(); }, 10000));
    EXPECT_EQ(row(QStringLiteral("Data Gate"), 1).data(zor::param::Model::ContentsStringRole).toString(), gateName);
    auto* combo = click<QComboBox>(QStringLiteral("Data Gate"));
    ASSERT_NE(combo, nullptr);
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    combo->hidePopup();
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_TRUE(names.contains(gateName)) << qPrintable(names.join(", "));
    for (const QString& name : names)
        EXPECT_FALSE(name.contains(QLatin1String("session")) || name.contains(QLatin1String("cursor")))
            << qPrintable(name);
}

namespace {

QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << text;
}

// Every row under the parent, categories opened.
void rowsOf(QAbstractItemModel* model, const QModelIndex& parent, QList<QPersistentModelIndex>& rows)
{
    if (model->canFetchMore(parent))
        model->fetchMore(parent);
    for (int r = 0; r < model->rowCount(parent); ++r) {
        rows << QPersistentModelIndex(model->index(r, 0, parent));
        rowsOf(model, model->index(r, 0, parent), rows);
    }
}

} // namespace

// Each row of each page the sample's docks show, made current as a click makes it, shows its help in the help dock:
// the page the build shipped for it where it names one, else a page made from the row; no page is missing.
TEST_F(SampleEditingTest, everyRowOfEveryPageShowsItsHelpAndNoPageIsMissing)
{
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(ZOR_HELP_RCC)));
    HelpDisplayDock* help = window->helpDock();
    help->show();
    const QList<QPair<QWidget*, ParamTreeView*>> pages{
        {box->inspectionView(), box->inspectionView()}, {box->partView(), box->partView()},
        {box->probeView(), box->probeView()->tree()},   {box->wedgeView(), box->wedgeView()->tree()},
        {box->scanView(), box->scanView()->tree()},     {box->encoderView(), box->encoderView()},
        {box->geometryView(), box->geometryView()}};
    PropertiesDock* properties = window->propertiesDock();
    properties->show();
    QStringList views;
    QStringList cursors;
    {
        Transaction guard;
        auto& session = zor::config::openFile(fileId).session();
        for (zor::param::Param* view : session[QStringLiteral("views")]->children())
            views << view->objectName();
        for (zor::param::Param* cursor : session[QStringLiteral("cursors")]->children())
            cursors << cursor->objectName();
    }
    ASSERT_FALSE(views.isEmpty());
    ASSERT_FALSE(cursors.isEmpty());
    auto* viewTree = properties->findChild<ParamTreeView*>(QStringLiteral("TabViewProperties"));
    auto* cursorTree = properties->findChild<ParamTreeView*>(QStringLiteral("TabCursorProperties"));
    ASSERT_TRUE(viewTree && cursorTree);

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    int shipped = 0;
    int rows = 0;
    const auto walk = [&](ParamTreeView* pageTree, const QString& what) {
        tree = pageTree;
        // Every row made current anew, the first one too.
        tree->setCurrentIndex(QModelIndex());
        QList<QPersistentModelIndex> all;
        rowsOf(tree->model(), QModelIndex(), all);
        EXPECT_FALSE(all.isEmpty()) << qPrintable(what);
        for (const QPersistentModelIndex& row : all) {
            if (!row.isValid())
                continue;
            const QString label = row.data(Qt::DisplayRole).toString();
            const QString file = row.data(zor::param::Model::HelpFileRole).toString();
            tree->setCurrentIndex(row);
            ++rows;
            if (file.startsWith(QLatin1String("<html>"))) {
                EXPECT_TRUE(spin([&] { return !help->browser()->toPlainText().trimmed().isEmpty(); }))
                    << qPrintable(what + ": " + label);
            } else if (!file.isEmpty()) {
                EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + file))
                    << qPrintable(what + ": " + label + " asks for " + file);
                EXPECT_TRUE(spin([&] { return help->browser()->source() == QUrl(QStringLiteral("qrc:/") + file); }))
                    << qPrintable(what + ": " + label);
                ++shipped;
            } else {
                EXPECT_TRUE(spin([&] { return help->browser()->toPlainText().contains(label); }))
                    << qPrintable(what + ": " + label + " shows " + help->browser()->toPlainText());
            }
            EXPECT_FALSE(help->browser()->toPlainText().trimmed().isEmpty())
                << qPrintable(what + ": " + label + " " + file.left(60));
        }
    };
    for (const auto& [pageWidget, pageTree] : pages) {
        box->setCurrentWidget(pageWidget);
        walk(pageTree, pageTree->objectName());
    }
    for (const QString& view : views) {
        properties->slotViewChanged(fileId, view);
        walk(viewTree, view);
    }
    for (const QString& cursor : cursors) {
        properties->slotCursorChanged(fileId, cursor);
        walk(cursorTree, cursor);
    }
    qInstallMessageHandler(previous);
    QResource::unregisterResource(QStringLiteral(ZOR_HELP_RCC));
    EXPECT_GT(shipped, rows / 2) << "most rows name a page the build ships";
    for (const QString& warning : warnings)
        EXPECT_FALSE(warning.contains(QLatin1String("No document"))) << qPrintable(warning);
}
