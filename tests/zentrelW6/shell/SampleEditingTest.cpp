// The sample's settings pages in the real window's docks, edited as a user edits them: an editor left as it opened
// writes nothing, a number past its limits is refused as typed with its reason on the screen, and the C-scan's gate
// list names the gates as the views draw them.
#include "zentrelW6/ZentrelMainWindow.h"

#include "zentrelW6/actions/Actions.h"

#include "commonUI/ParamItemDelegate.h"
#include "commonUI/ParamSpinBox.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/Probe.h"
#include "sample/SampleMaker.h"
#include "config/scan/SScan.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "param/leaf/Leaf.h"
#include "param/model/Model.h"
#include "param/model/Prefs.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "storage/Storage.h"
#include "session/view/View2dData.h"
#include "views/class/HCScan.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"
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
#include <QAbstractItemView>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QComboBox>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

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

void expectUnchanged(const char* what, const QVariant& before, const QVariant& after)
{
    EXPECT_TRUE(before.isValid()) << what;
    EXPECT_EQ(before, after) << what << ": " << qPrintable(before.toString()) << " became "
                             << qPrintable(after.toString());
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

    enum Page { Part, Scan, Probe };
    struct TypedCase
    {
        const char* what;
        Page page;
        QString label;
        bool inches;
        QString typed;
        double stored;       // in the stored unit; NaN: refused
        QString shown;       // the row's text after the edit, or the refusal's opening words
        QString because;     // the refusal's reason
        bool pasted = false; // pasted from the clipboard over the number, not typed
    };

    // Each number typed into its row's editor, then Return: stored as the case says, or refused in words.
    void typeEach(const QVector<TypedCase>& cases)
    {
        for (const TypedCase& c : cases) {
            SCOPED_TRACE(c.what);
            {
                Transaction guard;
                zor::param::Prefs::instance()->unitSystem()->setValue(zor::param::Prefs::UnitSystem::TType(
                    c.inches ? zor::enums::Prefs::UnitSystem::IMPERIAL : zor::enums::Prefs::UnitSystem::METRIC));
            }
            if (c.page == Scan)
                page(box->scanView(), box->scanView()->tree(), c.label);
            else if (c.page == Probe)
                page(box->probeView(), box->probeView()->tree(), c.label);
            else
                page(box->partView(), box->partView(), c.label);
            const Stored before = stored(c.label);
            auto* editor = click<zor::param::ParamSpinBox>(c.label);
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            if (c.pasted) {
                QApplication::clipboard()->setText(c.typed);
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(editor, c.typed);
            }
            // A unit pasted with the number is shown once, beside it.
            const auto inTheField = [&] { return c.pasted ? editor->text() : editor->cleanText(); };
            EXPECT_EQ(inTheField(), c.typed) << "every character stays as typed";
            QTest::keyClick(editor, Qt::Key_Return);
            zor::shelltest::spin([] { return false; }, 100);
            const Stored after = stored(c.label);
            auto* delegate = qobject_cast<zor::param::ParamItemDelegate*>(tree->itemDelegateForColumn(1));
            if (std::isnan(c.stored)) {
                QLabel* message = nullptr;
                ASSERT_TRUE(spin([&] { return (message = delegate->refusalLabel()) && message->isVisible(); }, 10000))
                    << "a refusal is shown";
                EXPECT_TRUE(message->text().startsWith(c.shown)) << qPrintable(message->text());
                EXPECT_TRUE(message->text().contains(c.because)) << qPrintable(message->text());
                EXPECT_EQ(openEditor<zor::param::ParamSpinBox>(), editor) << "the editor stays open";
                EXPECT_EQ(inTheField(), c.typed) << "the refused text stays as typed";
                expectUnchanged(c.what, before.value, after.value);
                EXPECT_EQ(after.undoDepth, before.undoDepth);
                QTest::keyClick(editor, Qt::Key_Escape);
                EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000));
            } else {
                EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000)) << "the edit ends";
                EXPECT_NEAR(after.value.toDouble(), c.stored, 1e-9) << qPrintable(after.value.toString());
                EXPECT_EQ(row(c.label, 1).data(zor::param::Model::ContentsStringRole).toString(), c.shown);
                EXPECT_EQ(after.undoDepth, before.undoDepth + 1);
            }
        }
        Transaction guard;
        zor::param::Prefs::instance()->unitSystem()->setValue(
            zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::METRIC));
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
    // A new file of the sample's product, made when first asked for.
    zor::config::File* fresh = nullptr;
};

class SampleSetUpEditingTest : public SampleEditingTest
{
protected:
    bool editsTheSetUp() const override { return true; }
};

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

// A number typed is stored as typed, every digit, or refused in words with the value kept: a comma is no digit
// group (never "1,5" as 15), more decimals than the setting keeps are not cut, and a limit is compared unrounded,
// so that a value the editor takes is one the setting keeps. A refusal names the row as the row shows it, its text
// stays as typed and the editor open.
TEST_F(SampleSetUpEditingTest, aTypedNumberIsStoredAsTypedOrRefusedInWords)
{
    const double refused = std::nan("");
    typeEach({
        {"thickness", Part, QStringLiteral("Thickness"), false, QStringLiteral("12.5"), 12.5,
         QStringLiteral("12.50 mm"), QString()},
        {"thickness to its decimals", Part, QStringLiteral("Thickness"), false, QStringLiteral("12.34"), 12.34,
         QStringLiteral("12.34 mm"), QString()},
        {"thickness with a comma", Part, QStringLiteral("Thickness"), false, QStringLiteral("1,5"), refused,
         QStringLiteral("Thickness: 1,5 mm"), QStringLiteral("the decimal sign is a point")},
        {"thickness finer than kept", Part, QStringLiteral("Thickness"), false, QStringLiteral("12.345"), refused,
         QStringLiteral("Thickness: 12.345 mm"), QStringLiteral("more decimals than the setting keeps (2)")},
        {"thickness with trailing zeros", Part, QStringLiteral("Thickness"), false, QStringLiteral("12.5000"), 12.5,
         QStringLiteral("12.50 mm"), QString()},
        // The sample's fan is of constant path: its (unseen) depth step of 2 mm limits nothing.
        {"thickness below the fan's unused depth step", Part, QStringLiteral("Thickness"), false, QStringLiteral("1"),
         1, QStringLiteral("1.00 mm"), QString()},
        {"thickness below the least a part can be", Part, QStringLiteral("Thickness"), false, QStringLiteral("0.2"),
         refused,
         QStringLiteral("Thickness: 0.2 mm is outside the allowed range, 0.25 mm to 4000.00 mm. The value "
                        "stays 1.00 mm."),
         QString()},
        {"thickness at the least a part can be", Part, QStringLiteral("Thickness"), false, QStringLiteral("0.25"), 0.25,
         QStringLiteral("0.25 mm"), QString()},
        {"thickness back", Part, QStringLiteral("Thickness"), false, QStringLiteral("12.5"), 12.5,
         QStringLiteral("12.50 mm"), QString()},
        {"thickness in inches", Part, QStringLiteral("Thickness"), true, QStringLiteral("0.5"), 12.7,
         QStringLiteral("0.500 in"), QString()},
        {"thickness in inches with a comma", Part, QStringLiteral("Thickness"), true, QStringLiteral("0,5"), refused,
         QStringLiteral("Thickness: 0,5 in"), QStringLiteral("the decimal sign is a point")},
        // Shown "Number of Elements Dimension 1", named "Nb Elmt Dim 1" in short.
        {"elements, a fraction", Probe, QStringLiteral("Number of Elements Dimension 1"), false, QStringLiteral("16.5"),
         refused, QStringLiteral("Number of Elements Dimension 1: 16.5"), QStringLiteral("not a whole number")},
        {"elements with a comma", Probe, QStringLiteral("Number of Elements Dimension 1"), false, QStringLiteral("1,6"),
         refused, QStringLiteral("Number of Elements Dimension 1: 1,6"), QStringLiteral("the decimal sign is a point")},
        // 0.001 mm/µs is 0.0000394 in/µs: shown to four decimals it would read 0.0000, which 0 would match.
        {"velocity in inches just below its limit", Part, QStringLiteral("Velocity LW"), true, QStringLiteral("0"),
         refused, QStringLiteral("Velocity LW: 0 in/µs"),
         QStringLiteral("outside the allowed range, 0.0001 in/µs to 0.7874 in/µs")},
    });
}

// Around an outside pipe with a constant-resolution fan, whose depth step of 3 mm sets the least wall: 2 mm is
// refused under the editor in words that name the scan's Resolution, as its Scan page shows it, and where it is.
TEST_F(SampleSetUpEditingTest, aWallThinnerThanTheConstantResolutionFansStepIsRefusedNamingTheScansResolution)
{
    QString scanName;
    {
        Transaction guard;
        zor::config::Config& config = zor::config::openFile(fileId).config();
        zor::config::Part& part = config.part();
        part.partGeometry.setValue(zor::config::PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(zor::datatype::Length(200));
        part.thickness.setValue(zor::datatype::Length(20));
        auto* probe = static_cast<zor::config::Probe*>(config.probes().children().first());
        probe->wedge()->contactSurface.setValue(
            zor::config::WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(2)));
        auto* scan = static_cast<zor::config::SScan*>(config.scans().children().first());
        scan->focalisation.setValue(
            zor::config::FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
        scan->depthResolution.setValue(zor::datatype::Length(3));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        ASSERT_TRUE(scan->isConstantResolutionFocalisation());
        scanName = scan->uiNameShort();
    }
    const double refused = std::nan("");
    typeEach({
        {"a wall below the step", Part, QStringLiteral("Thickness"), false, QStringLiteral("2"), refused,
         QStringLiteral("Thickness: 2 mm is outside the allowed range, 3.00 mm to 99.90 mm. The lowest is the depth "
                        "step of the constant-resolution fan of scan \"%1\": its Resolution, 3.00 mm, on the Scan "
                        "page. The value stays 20.00 mm.")
             .arg(scanName),
         QString()},
        {"a wall at the step", Part, QStringLiteral("Thickness"), false, QStringLiteral("3"), 3,
         QStringLiteral("3.00 mm"), QString()},
    });
    // Where the words say.
    page(box->scanView(), box->scanView()->tree(), QStringLiteral("Resolution"));
    EXPECT_EQ(row(QStringLiteral("Resolution"), 1).data(zor::param::Model::ContentsStringRole).toString(),
              QStringLiteral("3.00 mm"));
}

// On an outside pipe with a 15 mm wall, an Outside Diameter of 20 mm is within its own limits but leaves no room for
// the wall: it is refused under its own editor with the wall's reason, nothing is written, and the Thickness row,
// untouched, carries no mark.
TEST_F(SampleSetUpEditingTest, aDiameterBelowTheWallIsRefusedUnderItsOwnEditorWithNothingMarkedElsewhere)
{
    {
        Transaction guard;
        zor::config::Part& part = zor::config::openFile(fileId).config().part();
        part.partGeometry.setValue(zor::config::PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(zor::datatype::Length(100));
        part.thickness.setValue(zor::datatype::Length(15));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const double refused = std::nan("");
    typeEach({
        {"a diameter the wall does not fit", Part, QStringLiteral("Outside Diameter"), false, QStringLiteral("20"),
         refused,
         QStringLiteral("Outside Diameter: 20 mm is refused: it would put another setting out of its limits. "
                        "Thickness: 15.00 mm is out of range, allowed from 0.25 mm to 9.90 mm."),
         QStringLiteral("Change that setting first. The value stays 100.0 mm.")},
    });
    const QPersistentModelIndex thickness = row(QStringLiteral("Thickness"), 1);
    EXPECT_TRUE(thickness.data(zor::param::Model::ValidRole).toBool())
        << qPrintable(thickness.data(zor::param::Model::InvalidReasonRole).toString());
    EXPECT_EQ(thickness.data(zor::param::Model::ContentsStringRole).toString(), QStringLiteral("15.00 mm"));
    auto* delegate = tree->paramDelegate();
    EXPECT_EQ(delegate->blamed(), nullptr);
    // On the screen: no mark on the wall's value.
    const QImage invalidIcon =
        QImage(QStringLiteral(":/icons/menus/invalid.png")).convertToFormat(QImage::Format_ARGB32);
    QRgb mark = 0;
    for (int y = 0; y < invalidIcon.height() && !mark; ++y)
        for (int x = 0; x < invalidIcon.width() && !mark; ++x)
            if (qAlpha(invalidIcon.pixel(x, y)) == 255 &&
                qRed(invalidIcon.pixel(x, y)) > 2 * qGreen(invalidIcon.pixel(x, y)))
                mark = invalidIcon.pixel(x, y) | 0xff000000;
    ASSERT_NE(mark, 0u);
    tree->setCurrentIndex(row(QStringLiteral("Outside Diameter")));
    tree->scrollTo(thickness);
    QApplication::processEvents();
    const QImage cell = tree->viewport()->grab(tree->visualRect(thickness)).toImage();
    ASSERT_FALSE(cell.isNull());
    int marks = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            marks += (cell.pixel(x, y) | 0xff000000) == mark;
    EXPECT_EQ(marks, 0);
}

// A setting whose limits follow another (the wedge's Diameter the pipe's, the fan's Resolution the wall) cannot be
// set right before the other changes: a change of the other by 40 % or more is taken, and the dependent setting is
// marked with its reason on its own page, where the value it is told to take is taken and leaves the set-up valid.
TEST_F(SampleSetUpEditingTest, aChangeThatALinkedOrHiddenSettingCannotFollowFirstIsTakenAndTheSetUpCanBeSetRight)
{
    using zor::config::Config;
    struct Case
    {
        const char* what;
        std::function<void(Config&)> prepare;
        Page page;     // where the edit is made
        QString label; // the row edited
        QString typed; // a number typed, or a choice taken
        QString shown; // the row's text afterwards
        QWidget* dependentPage;
        ParamTreeView* dependentTree;
        QString dependent;  // the row that follows, or that is marked and set right; empty: none on a page
        QString reasonPart; // words of the mark's reason
        QString fix;        // typed into the dependent row
        QString fixedShown;
    };
    const auto pipe = [](Config& config, double diameter, double wall, int face) {
        zor::config::Part& part = config.part();
        part.partGeometry.setValue(zor::config::PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(zor::datatype::Length(diameter));
        part.thickness.setValue(zor::datatype::Length(wall));
        auto* probe = static_cast<zor::config::Probe*>(config.probes().children().first());
        probe->wedge()->contactSurface.setValue(
            zor::config::WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(face)));
        // A curved face as the pipe's, in its range.
        if (face != 0)
            probe->wedge()->diameter.setValue(zor::datatype::Length(face >= 3 ? diameter - 2 * wall : diameter));
    };
    const Case cases[] = {
        {"a pipe's diameter 100 to 160 under a circumferential wedge",
         [&](Config& config) { pipe(config, 100, 10, 2); }, Part, QStringLiteral("Outside Diameter"),
         QStringLiteral("160"), QStringLiteral("160.0 mm"), box->wedgeView(), box->wedgeView()->tree(),
         QStringLiteral("Diameter"), QStringLiteral("144.00 mm to 176.00 mm"), QStringLiteral("160"),
         QStringLiteral("160.00 mm")},
        {"a pipe's diameter 160 to 96 under a circumferential wedge", [&](Config&) {}, Part,
         QStringLiteral("Outside Diameter"), QStringLiteral("96"), QStringLiteral("96.0 mm"), box->wedgeView(),
         box->wedgeView()->tree(), QStringLiteral("Diameter"), QStringLiteral("86.40 mm to 105.60 mm"),
         QStringLiteral("96"), QStringLiteral("96.00 mm")},
        {"a 4 mm wall's fan to constant resolution over a 5 mm step",
         [&](Config& config) {
             pipe(config, 200, 4, 2);
             auto* scan = static_cast<zor::config::SScan*>(config.scans().children().first());
             scan->depthResolution.setValue(zor::datatype::Length(5));
         },
         Scan, QStringLiteral("Focal Mode"), QStringLiteral("Constant Resolution"),
         QStringLiteral("Constant Resolution"), box->scanView(), box->scanView()->tree(), QStringLiteral("Resolution"),
         QStringLiteral("4.00 mm"), QStringLiteral("2"), QStringLiteral("2.00 mm")},
    };
    // A number typed and Return, or a choice taken, on the page shown.
    const auto enter = [&](const QString& label, const QString& text) {
        QWidget* editor = click<QWidget>(label);
        ASSERT_NE(editor, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int choice = combo->findText(text);
            ASSERT_GE(choice, 0) << qPrintable(text);
            combo->hidePopup();
            combo->setCurrentIndex(choice);
            Q_EMIT combo->activated(choice);
            return;
        }
        auto* number = qobject_cast<zor::param::ParamSpinBox*>(editor);
        ASSERT_NE(number, nullptr);
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(number, text);
        QTest::keyClick(number, Qt::Key_Return);
    };
    const auto refusal = [&] {
        QLabel* said = tree->paramDelegate()->refusalLabel();
        return said && said->isVisible() ? said->text() : QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Transaction guard;
            c.prepare(zor::config::openFile(fileId).config());
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        if (c.page == Scan)
            page(box->scanView(), box->scanView()->tree(), c.label);
        else
            page(box->partView(), box->partView(), c.label);
        const unsigned depth = stored(c.label).undoDepth;
        enter(c.label, c.typed);
        EXPECT_TRUE(spin([&] { return !openEditor<QWidget>(); }, 10000)) << "the edit ends: " << qPrintable(refusal());
        EXPECT_EQ(row(c.label, 1).data(zor::param::Model::ContentsStringRole).toString(), c.shown);
        EXPECT_EQ(stored(c.label).undoDepth, depth + 1) << "taken";
        if (!c.dependent.isEmpty()) {
            page(c.dependentPage, c.dependentTree, c.dependent);
            const auto marked = [&] { return QModelIndex(row(c.dependent, 1)); };
            EXPECT_TRUE(spin(
                [&] { return marked().isValid() && !marked().data(zor::param::Model::ValidRole).toBool(); }, 10000))
                << "the dependent row is marked";
            const QString reason = marked().data(zor::param::Model::InvalidReasonRole).toString();
            EXPECT_TRUE(reason.contains(c.reasonPart)) << qPrintable(reason);
            enter(c.dependent, c.fix);
            EXPECT_TRUE(spin([&] { return !openEditor<QWidget>(); }, 10000))
                << "the value the words ask for is taken: " << qPrintable(refusal());
            EXPECT_EQ(row(c.dependent, 1).data(zor::param::Model::ContentsStringRole).toString(), c.fixedShown);
            EXPECT_TRUE(spin([&] { return row(c.dependent, 1).data(zor::param::Model::ValidRole).toBool(); }, 10000));
        }
        {
            Transaction guard;
            QString reason(QLatin1String(""));
            EXPECT_TRUE(zor::config::openFile(fileId).config().isValid(reason)) << qPrintable(reason);
        }
        QLabel* said = window->setUpReasonLabel();
        ASSERT_NE(said, nullptr);
        EXPECT_TRUE(spin([&] { return !said->isVisible(); }, 10000)) << qPrintable(said->text());
    }
}

// A plate made a pipe on the Part page, and the wedge's face chosen to match on the Wedge page, each through its row's
// list as a user clicks it: the face chosen is stored and saved, the wedge's Diameter shows the pipe's, and the
// set-up is valid with no reason left in the status bar.
TEST_F(SampleSetUpEditingTest, aPipeMadeOnThePartPageTakesTheWedgeFaceChosenForItOnTheWedgePage)
{
    // One click on the row's value, one on the choice in the list it opens, as a user makes them.
    const auto choose = [&](const QString& label, const QString& choice) {
        auto* combo = click<QComboBox>(label);
        ASSERT_NE(combo, nullptr);
        const int at = combo->findText(choice);
        ASSERT_GE(at, 0) << qPrintable(choice);
        if (!combo->view()->isVisible())
            combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(spin([&] { return list->isVisible(); }, 10000)) << "the list opens";
        const QPoint item = list->visualRect(list->model()->index(at, combo->modelColumn())).center();
        // The list ignores a release that comes too soon after it opened: click until it has taken one.
        EXPECT_TRUE(spin(
            [&] {
                if (list->isVisible())
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item);
                return !list->isVisible() && !openEditor<QComboBox>();
            },
            10000))
            << "the choice ends the edit";
    };
    const auto valueOf = [&](const QString& label) {
        return row(label, 1).data(zor::param::Model::ContentsStringRole).toString();
    };
    page(box->partView(), box->partView(), QStringLiteral("Part Geometry"));
    choose(QStringLiteral("Part Geometry"), QStringLiteral("Outside Pipe"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(valueOf(QStringLiteral("Part Geometry")), QStringLiteral("Outside Pipe"));
    QLabel* said = window->setUpReasonLabel();
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(spin([&] { return said->isVisible(); }, 10000)) << "a plate's wedge face on a pipe is told";

    page(box->wedgeView(), box->wedgeView()->tree(), QStringLiteral("Contact Surface"));
    choose(QStringLiteral("Contact Surface"), QStringLiteral("Circumference Concave"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(valueOf(QStringLiteral("Contact Surface")), QStringLiteral("Circumference Concave"));
    EXPECT_EQ(stored(QStringLiteral("Contact Surface")).value.toInt(),
              int(zor::enums::Wedge::ContactSurface::CIRCUMFERENCE_CONCAVE));
    EXPECT_TRUE(row(QStringLiteral("Contact Surface"), 1).data(zor::param::Model::ValidRole).toBool());
    ASSERT_TRUE(spin([&] { return row(QStringLiteral("Diameter"), 1).isValid(); }, 10000))
        << "the face's Diameter shows";
    EXPECT_EQ(valueOf(QStringLiteral("Diameter")), QStringLiteral("100.00 mm")) << "the pipe's 100 mm";
    EXPECT_TRUE(row(QStringLiteral("Diameter"), 1).data(zor::param::Model::ValidRole).toBool());
    {
        Transaction guard;
        QString reason(QLatin1String(""));
        EXPECT_TRUE(zor::config::openFile(fileId).config().isValid(reason)) << qPrintable(reason);
    }
    EXPECT_TRUE(spin([&] { return !said->isVisible(); }, 10000)) << qPrintable(said->text());

    ASSERT_TRUE(window->saveFile(fileId));
    zor::Storage saved(sample.dir.filePath(QStringLiteral("plate.zudav")), zor::Storage::ReadOnly);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(saved.value(QStringLiteral("config")).toByteArray()));
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"partGeometry", "Outside Pipe"},
                                     std::pair<const char*, const char*>{"contactSurface", "Circumference Concave"}}) {
        const QDomElement element = document.elementsByTagName(QLatin1String(key)).at(0).toElement();
        ASSERT_FALSE(element.isNull()) << key;
        EXPECT_EQ(element.attribute(QStringLiteral("leafValue")), QLatin1String(value)) << key;
    }
}

// A value refused for another setting names it as its page does, with the page where it lies elsewhere, and the
// steps the words give lead to the edit: on a pipe of 100 mm under a circumferential wedge, 85 mm is refused until the
// wedge's Diameter lies in the range both diameters allow.
TEST_F(SampleSetUpEditingTest, aRefusalForAnotherSettingNamesItAsItsPageDoesAndItsStepsLeadToTheEdit)
{
    {
        Transaction guard;
        zor::config::Config& config = zor::config::openFile(fileId).config();
        zor::config::Part& part = config.part();
        part.partGeometry.setValue(zor::config::PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(zor::datatype::Length(100));
        part.thickness.setValue(zor::datatype::Length(10));
        auto* probe = static_cast<zor::config::Probe*>(config.probes().children().first());
        probe->wedge()->contactSurface.setValue(
            zor::config::WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::CIRCUMFERENCE_CONCAVE));
        probe->wedge()->diameter.setValue(zor::datatype::Length(100));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const double refused = std::nan("");
    typeEach({
        {"a diameter the wedge's range does not reach yet", Part, QStringLiteral("Outside Diameter"), false,
         QStringLiteral("85"), refused,
         QStringLiteral("Outside Diameter: 85 mm is refused: it would put another setting out of its limits. Diameter "
                        "on the Wedge page: 100.00 mm is out of range, allowed from 76.50 mm to 93.50 mm. Change that "
                        "setting first. The value stays 100.0 mm."),
         QString()},
    });
    page(box->wedgeView(), box->wedgeView()->tree(), QStringLiteral("Diameter"));
    auto* editor = click<zor::param::ParamSpinBox>(QStringLiteral("Diameter"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("92"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000)) << "the first step is taken";
    typeEach({
        {"the diameter once the wedge's is in range", Part, QStringLiteral("Outside Diameter"), false,
         QStringLiteral("85"), 85, QStringLiteral("85.0 mm"), QString()},
    });
    Transaction guard;
    QString reason(QLatin1String(""));
    EXPECT_TRUE(zor::config::openFile(fileId).config().isValid(reason)) << qPrintable(reason);
}

// Every setting on the tool box's pages, each number changed by 40 % down and 60 % up, each choice to every other: the
// trial refuses a value for another setting only where that setting, changed first to a value its limits take now
// and after the edit, lets the edit through. The pairs it lets through instead are those whose other setting is on no
// page or hidden, or whose limits the edit moves past every value they take now; the pairs the window is known to
// hold are among them.
TEST_F(SampleSetUpEditingTest, everyRefusalForAnotherSettingCanBeFollowedAndTheOthersAreTaken)
{
    using zor::config::Config;
    using Broken = zor::param::ParamItemDelegate::Broken;
    const auto pipe = [](Config& config, double diameter, double wall, int face) {
        zor::config::Part& part = config.part();
        part.partGeometry.setValue(zor::config::PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(zor::datatype::Length(diameter));
        part.thickness.setValue(zor::datatype::Length(wall));
        auto* probe = static_cast<zor::config::Probe*>(config.probes().children().first());
        probe->wedge()->contactSurface.setValue(
            zor::config::WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(face)));
        probe->wedge()->diameter.setValue(zor::datatype::Length(diameter));
    };
    struct SetUp
    {
        const char* what;
        std::function<void(Config&)> prepare;
    };
    const SetUp setUps[] = {
        {"the sample's plate", [](Config&) {}},
        {"a 0.25 mm plate", [](Config& config) { config.part().thickness.setValue(zor::datatype::Length(0.25)); }},
        {"a pipe under a circumferential wedge", [&](Config& config) { pipe(config, 100, 10, 2); }},
        {"a 4 mm pipe wall under a constant-path fan with a 5 mm step",
         [&](Config& config) {
             pipe(config, 200, 4, 2);
             auto* scan = static_cast<zor::config::SScan*>(config.scans().children().first());
             scan->focalisation.setValue(zor::config::FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_PATH));
             scan->depthResolution.setValue(zor::datatype::Length(5));
         }},
    };
    const QList<ParamTreeView*> pages{box->inspectionView(),    box->partView(),         box->probeView()->tree(),
                                      box->wedgeView()->tree(), box->scanView()->tree(), box->geometryView(),
                                      box->encoderView()};
    QSet<QString> linked;
    QSet<QString> hidden;
    QSet<QString> refusing;
    int tried = 0;
    for (const SetUp& setUp : setUps) {
        SCOPED_TRACE(setUp.what);
        {
            Transaction guard;
            setUp.prepare(zor::config::openFile(fileId).config());
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        QCoreApplication::processEvents();
        for (ParamTreeView* view : pages) {
            QList<QPersistentModelIndex> rows;
            const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
                for (int r = 0; r < view->model()->rowCount(parent); ++r) {
                    const QModelIndex at = view->model()->index(r, 0, parent);
                    if (at.siblingAtColumn(1).flags() & Qt::ItemIsEditable)
                        rows << QPersistentModelIndex(at);
                    collect(at);
                }
            };
            collect(view->rootIndex());
            for (const QPersistentModelIndex& at : rows) {
                if (!at.isValid())
                    continue;
                // The values a user can give the row.
                QList<QVariant> values;
                QString label;
                zor::param::Leaf* row = nullptr;
                {
                    Transaction guard;
                    row = dynamic_cast<zor::param::Leaf*>(
                        at.data(zor::param::Model::ParamRole).value<zor::param::Param*>());
                    if (!row || zor::param::Leaf::TypeE(storedLeafOf(at)->leafType()) != zor::param::Leaf::Input)
                        continue;
                    label = at.data(Qt::DisplayRole).toString();
                    // A category opens and closes, a check box flips: neither is tried by the editor.
                    if (at.data(zor::param::Model::MenuCategoryRole).toBool() || row->valueMetaType() == QVariant::Bool)
                        continue;
                    if (row->isEnumerable()) {
                        for (const zor::param::Leaf::Choice& choice : row->enumValues(true))
                            if (!row->equalsValue(choice.second))
                                values << choice.second;
                    } else if (row->valueMetaType() == QVariant::Double || row->valueMetaType() == QVariant::Int) {
                        const double now = row->value().toDouble();
                        const auto limits = row->traits(true).value<zor::param::Leaf::Traits>();
                        for (const double factor : {0.6, 1.6}) {
                            const double v = now * factor;
                            if (now != 0 && v >= limits.at(0).toDouble() && v <= limits.at(1).toDouble())
                                values << QVariant(v);
                        }
                    }
                }
                for (const QVariant& value : values) {
                    ++tried;
                    for (const Broken& b : zor::param::ParamItemDelegate::tryValue(row, value)) {
                        QString other;
                        {
                            Transaction guard;
                            other = b.row.isEmpty() && b.param ? b.param->path().section(QLatin1Char('/'), 4)
                                                               : b.page + QLatin1Char(' ') + b.row;
                        }
                        const QString pair = label + QStringLiteral(" -> ") + other;
                        if (b.kind == Broken::Linked) {
                            linked << pair;
                            continue;
                        }
                        if (b.kind == Broken::Hidden) {
                            hidden << pair;
                            continue;
                        }
                        refusing << pair;
                        // The words' step: the other setting first, to a value its limits take now and after.
                        auto* leaf = dynamic_cast<zor::param::Leaf*>(b.param.data());
                        ASSERT_NE(leaf, nullptr) << qPrintable(pair);
                        QVariant before;
                        {
                            Transaction guard;
                            before = leaf->value();
                            const auto now = leaf->traits(false).value<zor::param::Leaf::Traits>();
                            const auto after = b.limitsAfter.value<zor::param::Leaf::Traits>();
                            const double low = std::max(now.at(0).toDouble(), after.at(0).toDouble());
                            const double high = std::min(now.at(1).toDouble(), after.at(1).toDouble());
                            ASSERT_LE(low, high) << qPrintable(pair);
                            leaf->setValue(QVariant(std::isfinite(high - low) ? (low + high) / 2 : low));
                            EXPECT_TRUE(guard.validateAndCommitOrCancel()) << "the step is taken: " << qPrintable(pair);
                        }
                        for (const Broken& again : zor::param::ParamItemDelegate::tryValue(row, value))
                            EXPECT_FALSE(again.param == b.param && again.kind == Broken::Refusing)
                                << "followed, the words no longer refuse: " << qPrintable(pair);
                        Transaction guard;
                        leaf->setValue(before);
                        EXPECT_TRUE(guard.validateAndCommitOrCancel()) << qPrintable(pair);
                    }
                }
            }
        }
    }
    const auto list = [](const QSet<QString>& pairs) {
        QStringList sorted = pairs.values();
        sorted.sort();
        return sorted.join(QLatin1String("\n  "));
    };
    std::fprintf(stderr, "%d values tried\nlinked:\n  %s\nhidden:\n  %s\nrefusing:\n  %s\n", tried,
                 qPrintable(list(linked)), qPrintable(list(hidden)), qPrintable(list(refusing)));
    EXPECT_TRUE(linked.contains(QStringLiteral("Outside Diameter -> Wedge Diameter"))) << qPrintable(list(linked));
    EXPECT_TRUE(hidden.contains(QStringLiteral("Focal Mode -> scans/scan1/depthResolution")))
        << qPrintable(list(hidden));
    EXPECT_TRUE(refusing.contains(QStringLiteral("Outside Diameter -> Part Thickness")) ||
                refusing.contains(QStringLiteral("Element Size Dimension 1 -> Probe Element Pitch Dimension 1")))
        << qPrintable(list(refusing));
}

// A number typed into the thickness's editor and left there while Toggle Units turns millimetres into inches is
// taken in the unit it was typed in, and the open editor then shows it in the new unit; the same from inches back.
// A number refused as typed is said so under the editor, and nothing is written.
TEST_F(SampleSetUpEditingTest, aNumberTypedBeforeToggleUnitsIsTakenInTheUnitItWasTypedIn)
{
    const QString label = QStringLiteral("Thickness");
    page(box->partView(), box->partView(), label);
    QAction* toggle = zor::gui::Actions::action(QStringLiteral("pref_units"), window->tabWidget());
    ASSERT_NE(toggle, nullptr);
    auto* delegate = tree->paramDelegate();
    const auto thickness = [&] { return stored(label).value.toDouble(); };
    const auto shownInRow = [&] { return row(label, 1).data(zor::param::Model::ContentsStringRole).toString(); };
    const unsigned depth = stored(label).undoDepth;
    auto* editor = click<zor::param::ParamSpinBox>(label);
    ASSERT_NE(editor, nullptr);
    struct Step
    {
        const char* what;
        QString typed;
        double stored;   // mm
        QString shown;   // in the editor and the row afterwards
        QString refusal; // the message's opening words, when refused
    };
    const Step steps[] = {
        {"12 mm, then inches", QStringLiteral("12"), 12, QStringLiteral("0.472 in"), QString()},
        {"0.5 in, then millimetres", QStringLiteral("0.5"), 12.7, QStringLiteral("12.70 mm"), QString()},
        {"a comma, then inches", QStringLiteral("1,5"), 12.7, QStringLiteral("0.500 in"),
         QStringLiteral("Thickness: 1,5 mm is not a number here")},
    };
    unsigned writes = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, step.typed);
        ASSERT_EQ(editor->cleanText(), step.typed);
        toggle->trigger();
        EXPECT_TRUE(spin([&] { return editor->text() == step.shown && shownInRow() == step.shown; }, 10000))
            << qPrintable(editor->text() + " / " + shownInRow());
        EXPECT_EQ(thickness(), step.stored);
        EXPECT_EQ(openEditor<zor::param::ParamSpinBox>(), editor) << "the editor stays open";
        if (step.refusal.isEmpty()) {
            ++writes;
        } else {
            QLabel* message = delegate->refusalLabel();
            ASSERT_TRUE(message && message->isVisible()) << "the refusal is said";
            EXPECT_TRUE(message->text().startsWith(step.refusal)) << qPrintable(message->text());
            EXPECT_TRUE(message->text().endsWith(QStringLiteral("The value stays %1.").arg(step.shown)))
                << qPrintable(message->text());
        }
        EXPECT_EQ(stored(label).undoDepth, depth + writes) << "one step for each value taken";
    }
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000));
    EXPECT_EQ(thickness(), 12.7);
    Transaction guard;
    zor::param::Prefs::instance()->unitSystem()->setValue(
        zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::METRIC));
}

// Toggle Units with an editor open keeps what the user set there, typed or stepped with the arrows: on a travel row
// shown as its full path the number typed is that full path, whose half the file stores; a Thickness stepped with
// the arrows is the stepped value. Each is read in the open editor and its row in the new unit, and back from the
// saved file.
TEST_F(SampleSetUpEditingTest, toggleUnitsKeepsWhatWasTypedOrSteppedAndTheFileStoresIt)
{
    {
        Transaction guard;
        auto* scan = static_cast<zor::config::Scan*>(zor::config::openFile(fileId).config().scans().children().first());
        scan->travelMode.setValue(zor::config::Scan::TravelMode::TType(zor::enums::TravelMode::FULL_PATH));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QAction* toggle = zor::gui::Actions::action(QStringLiteral("pref_units"), window->tabWidget());
    ASSERT_NE(toggle, nullptr);
    struct Case
    {
        const char* what;
        Page page;
        QString label;
        QString typed; // empty: stepped up with the arrow key
        int steps;
        QString before;  // in the editor before the toggle
        QString after;   // in the editor and the row after it
        const char* key; // the stored element
        double stored;   // mm, as the file holds it
    };
    const Case cases[] = {
        {"range path typed as its full path", Scan, QStringLiteral("Range Path"), QStringLiteral("40"), 0,
         QStringLiteral("40 mm"), QStringLiteral("1.575 in"), "rangePath", 20},
        {"start path typed as its full path", Scan, QStringLiteral("Start Path"), QStringLiteral("10"), 0,
         QStringLiteral("10 mm"), QStringLiteral("0.394 in"), "startPath", 5},
        {"thickness stepped with the arrows", Part, QStringLiteral("Thickness"), QString(), 2,
         QStringLiteral("25.20 mm"), QStringLiteral("0.992 in"), "thickness", 25.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.page == Scan)
            page(box->scanView(), box->scanView()->tree(), c.label);
        else
            page(box->partView(), box->partView(), c.label);
        auto* editor = click<zor::param::ParamSpinBox>(c.label);
        ASSERT_NE(editor, nullptr);
        if (c.typed.isEmpty()) {
            for (int i = 0; i < c.steps; ++i)
                QTest::keyClick(editor, Qt::Key_Up);
        } else {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, c.typed);
        }
        ASSERT_EQ(editor->text(), c.before);
        toggle->trigger();
        EXPECT_TRUE(spin(
            [&] {
                return editor->text() == c.after &&
                       row(c.label, 1).data(zor::param::Model::ContentsStringRole).toString() == c.after;
            },
            10000))
            << qPrintable(editor->text() + " / " +
                          row(c.label, 1).data(zor::param::Model::ContentsStringRole).toString());
        EXPECT_DOUBLE_EQ(stored(c.label).value.toDouble(), c.stored);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000));
        toggle->trigger();
        EXPECT_TRUE(spin(
            [&] {
                return row(c.label, 1)
                    .data(zor::param::Model::ContentsStringRole)
                    .toString()
                    .endsWith(QLatin1String(" mm"));
            },
            10000));
    }
    ASSERT_TRUE(window->saveFile(fileId));
    zor::Storage saved(sample.dir.filePath(QStringLiteral("plate.zudav")), zor::Storage::ReadOnly);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(saved.value(QStringLiteral("config")).toByteArray()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QDomElement element = document.elementsByTagName(QLatin1String(c.key)).at(0).toElement();
        ASSERT_FALSE(element.isNull());
        EXPECT_DOUBLE_EQ(element.attribute(QStringLiteral("leafValue")).toDouble(), c.stored)
            << qPrintable(element.attribute(QStringLiteral("leafValue")));
    }
}

// A number pasted with a unit the row does not take stays in the field as pasted, and Return refuses it in words
// that say the unit the row takes; nothing is written.
TEST_F(SampleSetUpEditingTest, aNumberPastedWithAUnitTheRowDoesNotTakeIsRefusedInWords)
{
    struct Case
    {
        const char* what;
        Page page;
        QString label;
        QString pasted;
        QString refusal; // %1: the value the row shows
    };
    const Case cases[] = {
        {"millimetres on a gain", Scan, QStringLiteral("Gain"), QStringLiteral("3 mm"),
         QStringLiteral("Gain: 3 mm is not in dB, the unit this setting takes: type the number in dB. The value stays "
                        "%1.")},
        {"a unit on a count", Probe, QStringLiteral("Number of Elements Dimension 1"), QStringLiteral("16 mm"),
         QStringLiteral("Number of Elements Dimension 1: 16 mm has a unit, and the setting takes a plain number. The "
                        "value stays %1.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.page == Scan)
            page(box->scanView(), box->scanView()->tree(), c.label);
        else
            page(box->probeView(), box->probeView()->tree(), c.label);
        const Stored before = stored(c.label);
        auto* editor = click<zor::param::ParamSpinBox>(c.label);
        ASSERT_NE(editor, nullptr);
        // The value as the row shows it, in its editor as it opens.
        const QString shownBefore = editor->text();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(editor->text().startsWith(c.pasted)) << "kept as pasted: " << qPrintable(editor->text());
        QTest::keyClick(editor, Qt::Key_Return);
        QLabel* message = nullptr;
        ASSERT_TRUE(
            spin([&] { return (message = tree->paramDelegate()->refusalLabel()) && message->isVisible(); }, 10000))
            << "a refusal is shown";
        EXPECT_EQ(message->text(), c.refusal.arg(shownBefore)) << qPrintable(message->text());
        EXPECT_EQ(openEditor<zor::param::ParamSpinBox>(), editor) << "the editor stays open";
        expectUnchanged(c.what, before.value, stored(c.label).value);
        EXPECT_EQ(stored(c.label).undoDepth, before.undoDepth);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000));
    }
}

// The help page on show follows Toggle Units: the Thickness row's page reads its unit, range and default in inches,
// then in millimetres again.
TEST_F(SampleSetUpEditingTest, theHelpPageOnShowReadsTheUnitToggleUnitsChoseIt)
{
    QAction* toggle = zor::gui::Actions::action(QStringLiteral("pref_units"), window->tabWidget());
    ASSERT_NE(toggle, nullptr);
    HelpDisplayDock* help = window->helpDock();
    help->show();
    page(box->partView(), box->partView(), QStringLiteral("Thickness"));
    tree->setCurrentIndex(row(QStringLiteral("Thickness")));
    const auto text = [&] { return help->browser()->toPlainText(); };
    const QString metric = QStringLiteral("Unit\nmm\nRange\n0.25 mm to 4000.00 mm\nDefault\n10.00 mm");
    ASSERT_TRUE(spin([&] { return text().contains(metric); }, 10000)) << qPrintable(text());
    toggle->trigger();
    EXPECT_TRUE(spin(
        [&] {
            return text().contains(QStringLiteral("Unit\nin\nRange\n0.010 in to 157.480 in\nDefault\n0.394 in")) &&
                   !text().contains(QLatin1String("mm"));
        },
        10000))
        << qPrintable(text());
    toggle->trigger();
    EXPECT_TRUE(spin([&] { return text().contains(metric); }, 10000)) << qPrintable(text());
    // Closed again, as a window opens: the window's layout is kept for the next one.
    help->close();
}

// A manual rate saved with a fraction of a hertz (every Manual set-up of earlier builds holds the automatic rate it
// took over, 27853.79 Hz) opens in whole hertz: the row shows the number its editor takes back, and one hertz more is
// refused with the range that value lies in.
TEST_F(SampleSetUpEditingTest, aStoredFractionalManualRateOpensAsAValueItsEditorTakes)
{
    const QString rate = QStringLiteral("Max Pulse Repetition Freq");
    double fractional = 0;
    {
        Transaction guard;
        auto* scan = static_cast<zor::config::Scan*>(zor::config::openFile(fileId).config().scans().children().first());
        fractional = scan->maxPrf.get().value();
        scan->prfControl.setValue(zor::config::Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
        scan->manualPrf.setValue(zor::datatype::Frequency(fractional));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_NE(fractional, std::floor(fractional)) << "the sample's highest rate has a fraction";
    const QString path = sample.dir.filePath(QStringLiteral("plate.zudav"));
    ASSERT_TRUE(window->saveFile(fileId));
    {
        zor::Storage saved(path, zor::Storage::ReadOnly);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(saved.value(QStringLiteral("config")).toByteArray()));
        const QDomElement element = document.elementsByTagName(QStringLiteral("manualPrf")).at(0).toElement();
        const double kept = element.attribute(QStringLiteral("leafValue")).toDouble();
        EXPECT_NEAR(kept, fractional, 1e-6);
        EXPECT_NE(kept, std::floor(kept)) << "the file holds the fraction";
    }
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    fileId = window->fileId();
    box = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock())->toolBox();
    page(box->scanView(), box->scanView()->tree(), rate);
    const QString whole = QString::number(std::floor(fractional), 'f', 0);
    EXPECT_EQ(row(rate, 1).data(zor::param::Model::ContentsStringRole).toString(), whole + QStringLiteral(" Hz"));
    EXPECT_EQ(stored(rate).value.toDouble(), std::floor(fractional));
    EXPECT_TRUE(row(rate, 1).data(zor::param::Model::ValidRole).toBool());
    const unsigned depth = stored(rate).undoDepth;

    // The row's own editor, opened on its value as a click does.
    ASSERT_TRUE(focusIn(tree));
    tree->setCurrentIndex(row(rate, 1));
    tree->edit(row(rate, 1));
    zor::param::ParamSpinBox* editor = nullptr;
    ASSERT_TRUE(spin([&] { return (editor = openEditor<zor::param::ParamSpinBox>()) != nullptr; }, 10000));
    auto* delegate = tree->paramDelegate();
    const QString above = QString::number(std::floor(fractional) + 1, 'f', 0);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, above);
    QTest::keyClick(editor, Qt::Key_Return);
    QLabel* message = nullptr;
    ASSERT_TRUE(spin([&] { return (message = delegate->refusalLabel()) && message->isVisible(); }, 10000));
    EXPECT_EQ(message->text(),
              QStringLiteral("Max Pulse Repetition Freq: %1 Hz is outside the allowed range, 1 Hz to %2 Hz. The value "
                             "stays %2 Hz.")
                  .arg(above, whole));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, whole);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000))
        << "taken: " << qPrintable(message->isVisible() ? message->text() : QString());
    EXPECT_EQ(stored(rate).value.toDouble(), std::floor(fractional));
    EXPECT_EQ(stored(rate).undoDepth, depth) << "the value shown is the one stored";
}

// The recording's software gain, named "Soft. Gain" in short: a refusal names it as its row does.
TEST_F(SampleEditingTest, aTypedGainIsStoredAsTypedOrRefusedInWordsThatNameItsRow)
{
    const double refused = std::nan("");
    typeEach({
        {"software gain", Scan, QStringLiteral("Software Gain"), false, QStringLiteral("3.5"), 3.5,
         QStringLiteral("3.5 dB"), QString()},
        {"software gain with a comma", Scan, QStringLiteral("Software Gain"), false, QStringLiteral("1,5"), refused,
         QStringLiteral("Software Gain: 1,5 dB"), QStringLiteral("the decimal sign is a point")},
        {"software gain finer than kept", Scan, QStringLiteral("Software Gain"), false, QStringLiteral("3.25"), refused,
         QStringLiteral("Software Gain: 3.25 dB"), QStringLiteral("more decimals than the setting keeps (1)")},
        // A zero after the last digit carries nothing: 3.20 is 3.2.
        {"software gain with a trailing zero", Scan, QStringLiteral("Software Gain"), false, QStringLiteral("3.20"),
         3.2, QStringLiteral("3.2 dB"), QString()},
        // Copied from a report with its unit, onto the field's own.
        {"software gain pasted with a comma and its unit", Scan, QStringLiteral("Software Gain"), false,
         QStringLiteral("12,5 dB"), refused, QStringLiteral("Software Gain: 12,5 dB is not a number here"),
         QStringLiteral("the decimal sign is a point"), true},
        {"software gain pasted with its unit", Scan, QStringLiteral("Software Gain"), false, QStringLiteral("2.5 dB"),
         2.5, QStringLiteral("2.5 dB"), QString(), true},
        {"software gain past its limit", Scan, QStringLiteral("Software Gain"), false, QStringLiteral("99"), refused,
         QStringLiteral("Software Gain: 99 dB"), QStringLiteral("outside the allowed range")},
    });
}

// PRF Control set to Manual: the rate the row then shows, typed back, is taken as it is, and one hertz more is refused
// with the range the row's value lies in. The rate automatic control used is no whole number of hertz, which a
// whole-hertz row would round up past its ceiling.
TEST_F(SampleSetUpEditingTest, theManualRateTypedBackAsItsRowShowsItIsTaken)
{
    const QString control = QStringLiteral("PRF Control");
    const QString rate = QStringLiteral("Max Pulse Repetition Freq");
    page(box->scanView(), box->scanView()->tree(), control);
    double automatic = 0;
    {
        Transaction guard;
        auto* scan = static_cast<zor::config::Scan*>(zor::config::openFile(fileId).config().scans().children().first());
        automatic = scan->prf.get().value();
    }
    ASSERT_NE(automatic, std::round(automatic)) << "the sample's automatic rate has a fraction";
    auto* combo = click<QComboBox>(control);
    ASSERT_NE(combo, nullptr);
    const int manual = combo->findText(QStringLiteral("Manual"));
    ASSERT_GE(manual, 0);
    combo->hidePopup();
    combo->setCurrentIndex(manual);
    Q_EMIT combo->activated(manual);
    const auto editable = [&] { return bool(row(rate, 1).flags() & Qt::ItemIsEditable); };
    ASSERT_TRUE(spin([&] { return row(rate, 1).isValid() && editable(); }, 10000)) << "the manual rate is offered";
    const QString shown = row(rate, 1).data(zor::param::Model::ContentsStringRole).toString();
    ASSERT_TRUE(shown.endsWith(QLatin1String(" Hz"))) << qPrintable(shown);
    const QString number = shown.chopped(3);
    EXPECT_EQ(number.toDouble(), std::floor(automatic)) << "the rate automatic control used, in whole hertz";

    const Stored before = stored(rate);
    auto* editor = click<zor::param::ParamSpinBox>(rate);
    ASSERT_NE(editor, nullptr);
    auto* delegate = qobject_cast<zor::param::ParamItemDelegate*>(tree->itemDelegateForColumn(1));
    const QString above = QString::number(number.toInt() + 1);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, above);
    QTest::keyClick(editor, Qt::Key_Return);
    QLabel* message = nullptr;
    ASSERT_TRUE(spin([&] { return (message = delegate->refusalLabel()) && message->isVisible(); }, 10000));
    EXPECT_EQ(
        message->text(),
        QStringLiteral("Max Pulse Repetition Freq: %1 Hz is outside the allowed range, 1 Hz to %2. The value stays "
                       "%2.")
            .arg(above, shown));

    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, number);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(spin([&] { return !openEditor<zor::param::ParamSpinBox>(); }, 10000)) << "the edit ends";
    EXPECT_FALSE(message->isVisible()) << qPrintable(message->text());
    EXPECT_EQ(stored(rate).value.toDouble(), number.toDouble());
    EXPECT_EQ(row(rate, 1).data(zor::param::Model::ContentsStringRole).toString(), shown);
    EXPECT_EQ(stored(rate).undoDepth, before.undoDepth) << "the value shown was stored already";
}

// A recording of a 1 mm plate under the sample's constant-path fan, whose unused depth step of 2 mm is thicker:
// it opens for analysis with nothing to set right, its thickness as recorded.
TEST(ThinPartRecordingTest, aRecordingOfAPlateThinnerThanTheFansUnusedDepthStepOpensWithNothingMarked)
{
    zor::shelltest::ShownMessages shown;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    zor::sample::SampleMaker::Setup setup = zor::sample::SampleMaker::plateSetup();
    setup.configure = [](zor::config::Config& config) {
        zor::sample::SampleMaker::configure(config);
        Transaction guard;
        config.part().thickness.setValue(zor::datatype::Length(1));
        zor::sample::SampleMaker::commitOrThrow(guard, QStringLiteral("thin plate"));
    };
    zor::sample::SampleMaker maker(folder.path(), QStringLiteral("thin"), setup);
    try {
        maker.make();
    } catch (const zor::Exception& e) {
        FAIL() << "the thin plate is recorded: " << qPrintable(e.message());
    }
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(maker.dataPath());
    ASSERT_NE(window, nullptr) << "the recording opens";
    auto* box = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock())->toolBox();
    box->setCurrentWidget(box->partView());
    ParamTreeView* tree = box->partView();
    const QString label = QStringLiteral("Thickness");
    ASSERT_TRUE(
        spin([&] { return tree->isVisible() && zor::shelltest::rowLabelled(tree, label, 1).isValid(); }, 10000));
    const QPersistentModelIndex thickness = zor::shelltest::rowLabelled(tree, label, 1);
    EXPECT_EQ(thickness.data(zor::param::Model::ContentsStringRole).toString(), QStringLiteral("1.00 mm"));
    EXPECT_TRUE(thickness.data(zor::param::Model::ValidRole).toBool())
        << qPrintable(thickness.data(zor::param::Model::InvalidReasonRole).toString());
    {
        Transaction guard;
        auto* scan = static_cast<zor::config::Scan*>(
            zor::config::openFile(window->fileId()).config().scans().children().first());
        QString reason(QLatin1String(""));
        EXPECT_TRUE(scan->focalLawList.isValid(reason)) << qPrintable(reason);
        EXPECT_GT(scan->focalLawList.get().size(), 0);
    }
    // The views draw the recording.
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(window);
    EXPECT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    QLabel* reason = window->setUpReasonLabel();
    ASSERT_NE(reason, nullptr);
    EXPECT_FALSE(reason->isVisible()) << qPrintable(reason->text());
    QCoreApplication::processEvents();
    for (const zor::shelltest::Shown& message : shown.messages)
        ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
    zor::shelltest::closeEveryWindowAndFile();
}

// A boolean's value cell flips only on its check box, or by Space on its row, as Qt's views do: a click beside the
// box changes nothing, on the screen or in the file.
TEST_F(SampleSetUpEditingTest, aBoolFlipsOnItsCheckBoxOrBySpaceOnly)
{
    const QString label = QStringLiteral("Contouring");
    page(box->scanView(), box->scanView()->tree(), label);
    ASSERT_TRUE(focusIn(tree));
    const QPersistentModelIndex value = row(label, 1);
    // Scrolled into the page's view and settled there: the page may still lay out its rows after it opened, which
    // moves the row out of view again, so the row is scrolled to until its box stays in view.
    placeOf(label, 1);
    QStyleOptionViewItem look;
    QRect checkBox;
    QRect cell;
    const bool boxInView = spin(
        [&] {
            tree->scrollTo(value);
            QApplication::processEvents();
            look = QStyleOptionViewItem();
            look.initFrom(tree->viewport());
            look.rect = tree->visualRect(value);
            look.features = QStyleOptionViewItem::HasCheckIndicator;
            checkBox = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &look, tree);
            // The part of the cell in view, the box in it.
            cell = look.rect & tree->viewport()->rect();
            return cell.contains(checkBox) && tree->visualRect(value) == look.rect;
        },
        10000);
    ASSERT_TRUE(boxInView) << "the row's box is in view";
    const auto picture = [&] { return tree->viewport()->grab(cell).toImage(); };
    const Stored before = stored(label);
    ASSERT_EQ(before.value.userType(), QMetaType::Bool);
    // The cell as it looks current and selected, as the first click leaves it.
    QImage unflipped;

    for (const QPoint beside :
         {QPoint(checkBox.right() + 20, checkBox.center().y()), QPoint(cell.right() - 10, checkBox.center().y()),
          QPoint(cell.center().x(), cell.top() + 2)}) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, beside);
        zor::shelltest::spin([] { return false; }, 100);
        const Stored after = stored(label);
        EXPECT_EQ(after.value, before.value) << beside.x() << "," << beside.y();
        EXPECT_EQ(after.undoDepth, before.undoDepth);
        EXPECT_FALSE(after.modified);
        if (unflipped.isNull())
            unflipped = picture();
        EXPECT_EQ(zor::shelltest::differingPixels(unflipped, picture()), 0) << "the box looks as it did";
    }

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, checkBox.center());
    EXPECT_TRUE(spin([&] { return stored(label).value == QVariant(!before.value.toBool()); }, 10000))
        << "a click on the box flips it";
    EXPECT_EQ(stored(label).undoDepth, before.undoDepth + 1);
    EXPECT_TRUE(spin([&] { return zor::shelltest::differingPixels(unflipped, picture()) > 0; }, 10000))
        << "the box is drawn flipped";

    // Space on the row, its name cell current.
    tree->setCurrentIndex(row(label, 0));
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_TRUE(spin([&] { return stored(label).value == before.value; }, 10000)) << "Space flips it back";
    EXPECT_EQ(stored(label).undoDepth, before.undoDepth + 2);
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

// The value beside a label of a help page's table ("Unit", "Range", ...), which the page's text gives on the line
// after the label; null when the page has no such line.
QString pageLine(const QString& page, const QString& label)
{
    const QStringList lines = page.split(QLatin1Char('\n'));
    const int at = lines.indexOf(label);
    return at >= 0 && at + 1 < lines.size() ? lines.at(at + 1).trimmed() : QString();
}

// The leading number of a text, as a user reads it; NaN when it does not start with one.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    return match.hasMatch() ? match.captured().toDouble() : std::nan("");
}

// Each page of the sample's docks, walked row by row as a click makes a row current: the help dock shows that row's
// own page. Its heading is the row's label, its unit the unit the row's value shows, its range the limits the row's
// editor keeps (rounded inwards, in words where there is none), its default inside that range, and "Belongs to"
// names the owner as the window names it; no page holds an object name, a garbled sign or an unreadable number.
class SampleHelpPagesTest : public SampleEditingTest
{
protected:
    struct Walked
    {
        int rows = 0;
        int owned = 0;
        int ranged = 0;
        int united = 0;
        int defaulted = 0; // pages with a default
        int compared = 0;  // of these, defaults compared with a new item's value
        int readings = 0;  // rows of the measurement pool
        int annotations = 0;
    };

    void TearDown() override
    {
        if (fresh) {
            Transaction guard;
            zor::config::FileList::instance()->removeChild(fresh);
        }
        fresh = nullptr;
        SampleEditingTest::TearDown();
    }

    // The value a new item of the row's kind takes, in the row's unit: the row's counterpart in a new scan or probe
    // of the row's own class added beside it (and taken back), or in a new file of the sample's product for the
    // part, the inspection and the encoders; invalid where the row has none (a session's or a reading's row, a
    // class the list cannot hold).
    QVariant newItemValue(const zor::param::Param* row)
    {
        Transaction guard;
        zor::config::Config* config = nullptr;
        QList<const zor::param::Param*> chain;
        for (const zor::param::Param* p = row; p && !config; p = p->parentParam()) {
            config = dynamic_cast<zor::config::Config*>(const_cast<zor::param::Param*>(p));
            if (!config)
                chain.prepend(p);
        }
        if (!config || chain.isEmpty())
            return QVariant();
        const bool ofAnItem = chain.size() > 1 && (chain.at(0)->objectName() == QLatin1String("scans") ||
                                                   chain.at(0)->objectName() == QLatin1String("probes"));
        if (!ofAnItem && !fresh) {
            zor::config::FileList* files = zor::config::FileList::instance();
            fresh = new zor::config::File(files, files->uniqueItemName(QStringLiteral("config_File")),
                                          config->productId().get().value());
            guard.validateAndCommitOrCancel();
        }
        // A new item takes its values from the set-up it joins: it is added to the row's own list, and the
        // transaction is cancelled once it is read.
        zor::param::Param* counterpart = ofAnItem ? static_cast<zor::param::Param*>(config) : &fresh->config();
        QVariant value;
        try {
            for (int level = 0; level < chain.size() && counterpart; ++level) {
                const zor::param::Param* step = chain.at(level);
                zor::param::Param* next = nullptr;
                if (ofAnItem && level == 1)
                    next = dynamic_cast<zor::param::ParamList*>(counterpart)
                               ->addNamedChild(QStringLiteral("walk_") + step->objectName(), step->typeName());
                else
                    next = counterpart->findChild(step->objectName());
                // The same class all the way down, or no counterpart: a wedge of another kind is another item.
                counterpart = next && next->typeName() == step->typeName() ? next : nullptr;
            }
            value = counterpart ? counterpart->value() : QVariant();
        } catch (const zor::Exception&) {
            value = QVariant();
        }
        if (ofAnItem)
            Transaction::cancel();
        return value;
    }

    // Whether a limit is the stand-in of a setting that has none.
    static bool standIn(const QVariant& limit)
    {
        const double value = limit.toDouble();
        return std::abs(value) == 1e9 || std::abs(value) >= 1e15;
    }

    // The object names on the row's way up to its file: a page that shows one shows no name a user knows.
    static QStringList objectNamesOf(const zor::param::Param* param)
    {
        QStringList names;
        for (const zor::param::Param* p = param; p && !dynamic_cast<const zor::config::File*>(p); p = p->parentParam())
            names << p->objectName();
        return names;
    }

    bool inPool(const zor::param::Param* param) const
    {
        Transaction guard;
        return param->isSelfOrDescendantOf(&zor::config::openFile(fileId).measurementsPool());
    }

    static bool inPreferences(const zor::param::Param* param)
    {
        Transaction guard;
        for (const zor::param::Param* p = param; p; p = p->parentParam())
            if (dynamic_cast<const zor::config::File*>(p))
                return false;
        return true;
    }

    // The names the window shows for what rows belong to: its title's file, the tool box's pages and list titles,
    // the views' title bars and the cursors' names.
    QStringList namesShown()
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        for (ParamListView* list :
             {static_cast<ParamListView*>(box->probeView()), static_cast<ParamListView*>(box->wedgeView()),
              static_cast<ParamListView*>(box->scanView())})
            names << list->titleLabel()->text();
        for (LayoutFrameMenuBar* bar : window->findChildren<LayoutFrameMenuBar*>())
            names << bar->titleLabel()->text().trimmed();
        Transaction guard;
        // Each item of the lists, as its list titles it when browsed to.
        zor::config::Config& config = zor::config::openFile(fileId).config();
        for (zor::param::Param* item : config.scans().children())
            names << item->uiNameShort();
        for (zor::param::Param* item : config.probes().children()) {
            names << item->uiNameShort();
            try {
                names << static_cast<zor::config::Probe*>(item)->wedge()->uiNameShort();
            } catch (const zor::Exception&) {
                // A probe without wedge.
            }
        }
        auto& session = zor::config::openFile(fileId).session();
        for (const QString& list : {QStringLiteral("cursors"), QStringLiteral("annotations")})
            for (zor::param::Param* cursor : session[list]->children())
                if (auto* c = dynamic_cast<zor::session::Cursor*>(cursor))
                    names << c->shortName.get().value();
        names << QFileInfo(zor::config::openFile(fileId).get().fileName()).fileName();
        return names;
    }

    // Walks the rows of the tree: a row of the item (a scan, probe, wedge, cursor) must name the owner given, any
    // other row one of the names the window shows.
    void walk(ParamTreeView* pageTree, const QString& what, const QString& owner, Walked& walked,
              const zor::param::Param* item = nullptr, bool topRowsOnly = false)
    {
        HelpDisplayDock* help = window->helpDock();
        tree = pageTree;
        tree->setCurrentIndex(QModelIndex());
        QList<QPersistentModelIndex> all;
        if (topRowsOnly) {
            for (int r = 0; r < tree->model()->rowCount(); ++r)
                all << QPersistentModelIndex(tree->model()->index(r, 0));
        } else {
            rowsOf(tree->model(), QModelIndex(), all);
        }
        EXPECT_FALSE(all.isEmpty()) << qPrintable(what);
        const QStringList shownNames = namesShown();
        static const QRegularExpression longNumber(QStringLiteral("[0-9]{13,}"));
        static const QRegularExpression madeUp(QStringLiteral("help(View|Gate|File)[0-9]"));
        // The pages of the tree's rows, each row's its own: two rows never show one page.
        QHash<QString, QString> pages;
        for (const QPersistentModelIndex& row : all) {
            if (!row.isValid() || row.data(zor::param::Model::MenuCategoryRole).toBool())
                continue;
            auto* param = row.data(zor::param::Model::ParamRole).value<zor::param::Param*>();
            if (!param)
                continue;
            const QString label = row.data(Qt::DisplayRole).toString();
            const QString value =
                QModelIndex(row).siblingAtColumn(1).data(zor::param::Model::ContentsStringRole).toString();
            const QString where = what + ": " + label;
            const QString before = help->browser()->toHtml();
            tree->setCurrentIndex(row);
            ++walked.rows;
            QString page;
            // Another tree of the window that fills in late (the properties dock) shows the page of its own current
            // row, as a user's click there would: the row is then asked about again, as the user would ask.
            QElapsedTimer asked;
            asked.start();
            EXPECT_TRUE(spin(
                [&] {
                    page = help->browser()->toPlainText();
                    // A row named as the one before it: its page, once it is not that row's.
                    if (page.split(QLatin1Char('\n')).value(0).trimmed() == label && !pages.contains(page))
                        return true;
                    if (asked.elapsed() > 1000) {
                        tree->setCurrentIndex(QModelIndex());
                        tree->setCurrentIndex(row);
                        asked.restart();
                    }
                    return false;
                },
                10000))
                << qPrintable(where + " shows the page of \"" + page.split(QLatin1Char('\n')).value(0) + "\"");
            EXPECT_FALSE(page.contains(QChar(0x00C2)) || page.contains(QChar(0xFFFD))) << qPrintable(where + page);
            if (pages.contains(page))
                ADD_FAILURE() << qPrintable(where + " shows the page of another row:\n" + page);
            pages.insert(page, label);
            EXPECT_FALSE(longNumber.match(page).hasMatch()) << qPrintable(where + "\n" + page);
            EXPECT_FALSE(madeUp.match(page).hasMatch()) << qPrintable(where + "\n" + page);

            const QString belongs = pageLine(page, QStringLiteral("Belongs to"));
            QStringList objectNames;
            bool ofTheItem = false;
            {
                Transaction guard;
                objectNames = objectNamesOf(param);
                ofTheItem = item && param->isSelfOrDescendantOf(item);
            }
            if (!belongs.isNull()) {
                ++walked.owned;
                EXPECT_FALSE(objectNames.contains(belongs))
                    << qPrintable(where + " belongs to the object \"" + belongs + "\"");
                // A difference of two readings is of both.
                const QStringList owners = belongs.split(QStringLiteral(" and "));
                if (ofTheItem)
                    EXPECT_EQ(belongs, owner) << qPrintable(where);
                else
                    EXPECT_TRUE(std::all_of(owners.begin(), owners.end(), [&](const QString& name) {
                        return shownNames.contains(name);
                    })) << qPrintable(where + " belongs to \"" + belongs + "\", not among " + shownNames.join(", "));
            } else if (!inPreferences(param)) {
                ADD_FAILURE() << qPrintable(where + " says not what it belongs to\n" + page);
            }

            const QString unit = pageLine(page, QStringLiteral("Unit"));
            if (!unit.isNull()) {
                ++walked.united;
                // A reading without a value reads "--".
                if (value != QLatin1String("--"))
                    EXPECT_TRUE(value.endsWith(unit)) << qPrintable(where + ": unit " + unit + " beside " + value);
                // A time is not a path.
                if (unit == QString::fromUtf8("µs"))
                    EXPECT_FALSE(label.contains(QLatin1String("Metal Path"))) << qPrintable(where + " reads " + value);
            }

            const QString byDefault = pageLine(page, QStringLiteral("Default"));
            if (inPool(param)) {
                ++walked.readings;
                EXPECT_TRUE(byDefault.isNull()) << qPrintable(where + ": a reading has no default\n" + page);
                EXPECT_FALSE(belongs == QFileInfo(zor::config::openFile(fileId).get().fileName()).fileName())
                    << qPrintable(where + ": a reading is its cursor's, not the file's");
            }
            if (!byDefault.isNull()) {
                ++walked.defaulted;
                const zor::param::Leaf::Traits traits =
                    row.data(zor::param::Model::TraitsRole).value<zor::param::Leaf::Traits>();
                const int decimals = std::max(0, traits.at(zor::param::Leaf::Traits::Decimals).toInt());
                const QVariant taken = newItemValue(param);
                if (taken.isValid()) {
                    ++walked.compared;
                    EXPECT_NEAR(leadingNumber(byDefault), taken.toDouble(), std::pow(10.0, -decimals) / 2 + 1e-9)
                        << qPrintable(where + ": default " + byDefault + ", a new item takes " + taken.toString());
                }
            }

            const QString range = pageLine(page, QStringLiteral("Range"));
            if (!range.isNull()) {
                ++walked.ranged;
                const zor::param::Leaf::Traits traits =
                    row.data(zor::param::Model::TraitsRole).value<zor::param::Leaf::Traits>();
                // A setting without a limit of its own says so, whatever unit turned its stand-in into a number.
                if (const zor::param::Leaf* stored = storedLeafOf(row)) {
                    zor::param::Leaf::Traits own;
                    {
                        Transaction guard;
                        own = stored->traits(false).value<zor::param::Leaf::Traits>();
                    }
                    if (standIn(own.at(zor::param::Leaf::Traits::Minimum)))
                        EXPECT_FALSE(std::isfinite(leadingNumber(range)))
                            << qPrintable(where + ": no lower limit shown as a number: " + range);
                    if (standIn(own.at(zor::param::Leaf::Traits::Maximum)))
                        EXPECT_FALSE(range.contains(QLatin1String(" to ")))
                            << qPrintable(where + ": no upper limit shown as a number: " + range);
                }
                const int decimals = std::max(0, traits.at(zor::param::Leaf::Traits::Decimals).toInt());
                const double step = std::pow(10.0, -decimals);
                const QStringList ends = range.split(QStringLiteral(" to "));
                if (ends.size() == 2) {
                    const double lowest = leadingNumber(ends.at(0));
                    const double highest = leadingNumber(ends.at(1));
                    const double minimum = traits.at(zor::param::Leaf::Traits::Minimum).toDouble();
                    const double maximum = traits.at(zor::param::Leaf::Traits::Maximum).toDouble();
                    // The limits told are allowed themselves, and the nearest such to the editor's limits; a computed
                    // value's, which no one types, read as its value does, to the nearest.
                    bool typedIn = true;
                    if (const zor::param::Leaf* stored = storedLeafOf(row)) {
                        Transaction guard;
                        typedIn = stored->isStored();
                    }
                    if (typedIn) {
                        EXPECT_TRUE(lowest >= minimum - 1e-9 && lowest - minimum < step - 1e-9) << qPrintable(
                            where + ": range " + range + ", the editor's minimum " + QString::number(minimum, 'g', 17));
                        EXPECT_TRUE(highest <= maximum + 1e-9 && maximum - highest < step - 1e-9) << qPrintable(
                            where + ": range " + range + ", the editor's maximum " + QString::number(maximum, 'g', 17));
                    } else {
                        EXPECT_LE(std::abs(lowest - minimum), step / 2 + 1e-9) << qPrintable(where + ": " + range);
                        EXPECT_LE(std::abs(highest - maximum), step / 2 + 1e-9) << qPrintable(where + ": " + range);
                    }
                    if (!unit.isNull())
                        EXPECT_TRUE(ends.at(0).endsWith(unit) && ends.at(1).endsWith(unit))
                            << qPrintable(where + ": " + range);
                    if (!byDefault.isNull()) {
                        const double d = leadingNumber(byDefault);
                        EXPECT_TRUE(d >= lowest - step / 2 && d <= highest + step / 2)
                            << qPrintable(where + ": default " + byDefault + " outside " + range);
                    }
                    // A value the row holds by right reads inside the range beside it.
                    const double shownValue = leadingNumber(value);
                    if (std::isfinite(shownValue) &&
                        QModelIndex(row).siblingAtColumn(1).data(zor::param::Model::ValidRole).toBool())
                        EXPECT_TRUE(shownValue >= lowest - 1e-9 && shownValue <= highest + 1e-9)
                            << qPrintable(where + ": " + value + " beside " + range);
                } else {
                    // No number for a limit there is none of: words.
                    EXPECT_TRUE(range.contains(QLatin1String("limit"))) << qPrintable(where + ": " + range);
                }
            }
        }
    }

    // Every page of the tool box, every item of its lists, every view and cursor of the file.
    Walked walkEverything()
    {
        Walked walked;
        window->helpDock()->show();
        const QList<QPair<QWidget*, ParamTreeView*>> pages{{box->inspectionView(), box->inspectionView()},
                                                           {box->partView(), box->partView()},
                                                           {box->encoderView(), box->encoderView()},
                                                           {box->geometryView(), box->geometryView()}};
        for (const auto& [pageWidget, pageTree] : pages) {
            box->setCurrentWidget(pageWidget);
            walk(pageTree, box->itemText(box->currentIndex()), QString(), walked);
        }
        for (ParamListView* list :
             {static_cast<ParamListView*>(box->probeView()), static_cast<ParamListView*>(box->wedgeView()),
              static_cast<ParamListView*>(box->scanView())}) {
            box->setCurrentWidget(list);
            int items = 0;
            {
                Transaction guard;
                zor::config::Config& config = zor::config::openFile(fileId).config();
                items = list == box->scanView() ? config.scans().children().size() : config.probes().children().size();
            }
            for (int i = 0; i < items; ++i) {
                QCoreApplication::processEvents();
                const QString title = list->titleLabel()->text();
                const zor::param::Param* item = nullptr;
                {
                    Transaction guard;
                    zor::config::Config& config = zor::config::openFile(fileId).config();
                    for (zor::param::Param* p :
                         list == box->scanView() ? config.scans().children() : config.probes().children()) {
                        zor::param::Param* shown = p;
                        if (list == box->wedgeView())
                            shown = static_cast<zor::config::Probe*>(p)->wedge();
                        if (shown->uiNameShort() == title)
                            item = shown;
                    }
                }
                EXPECT_NE(item, nullptr) << qPrintable(title);
                walk(list->tree(), list->objectName() + " " + title, title, walked, item);
                EXPECT_TRUE(QMetaObject::invokeMethod(list, "slotRightButtonClicked"));
            }
        }
        // The readings of the measurement pool.
        box->setCurrentWidget(box->measurementPoolView()->parentWidget());
        walk(box->measurementPoolView(), QStringLiteral("Measurements"), QString(), walked, nullptr, true);
        // An annotation drawn on the C-scan, as the view's box command draws one: its corners' rows.
        if (HCScan* cScan = zor::shelltest::viewOf<HCScan>(window)) {
            EXPECT_FALSE(cScan->addSquareBox(-1, true).isEmpty());
            EXPECT_TRUE(spin(
                [&] {
                    Transaction guard;
                    auto& session = zor::config::openFile(fileId).session();
                    return !session[QStringLiteral("annotations")]->children().isEmpty();
                },
                10000))
                << "the box is an annotation of the file";
        }
        PropertiesDock* properties = window->propertiesDock();
        properties->show();
        QStringList views;
        QStringList cursors;
        QStringList annotations;
        {
            Transaction guard;
            auto& session = zor::config::openFile(fileId).session();
            for (zor::param::Param* view : session[QStringLiteral("views")]->children())
                views << view->objectName();
            for (zor::param::Param* cursor : session[QStringLiteral("cursors")]->children())
                cursors << cursor->objectName();
            for (zor::param::Param* annotation : session[QStringLiteral("annotations")]->children())
                annotations << annotation->objectName();
        }
        EXPECT_FALSE(views.isEmpty());
        EXPECT_FALSE(cursors.isEmpty());
        auto* viewTree = properties->findChild<ParamTreeView*>(QStringLiteral("TabViewProperties"));
        auto* cursorTree = properties->findChild<ParamTreeView*>(QStringLiteral("TabCursorProperties"));
        for (const QString& view : views) {
            properties->slotViewChanged(fileId, view);
            walk(viewTree, view, QString(), walked);
        }
        for (const QString& cursor : cursors) {
            properties->slotCursorChanged(fileId, cursor);
            QString name;
            const zor::param::Param* item = nullptr;
            {
                Transaction guard;
                auto& session = zor::config::openFile(fileId).session();
                auto* c = dynamic_cast<zor::session::Cursor*>((*session[QStringLiteral("cursors")])[cursor]);
                name = c->shortName.get().value();
                // A cursor the views draw without a name: its rows name what it lies in.
                item = name.isEmpty() ? nullptr : c;
            }
            walk(cursorTree, cursor, name, walked, item);
        }
        // An annotation's pages, its two corners' rows among them.
        for (const QString& annotation : annotations) {
            properties->slotCursorChanged(fileId, annotation);
            QString name;
            const zor::param::Param* item = nullptr;
            {
                Transaction guard;
                auto& session = zor::config::openFile(fileId).session();
                auto* c = dynamic_cast<zor::session::Cursor*>((*session[QStringLiteral("annotations")])[annotation]);
                name = c ? c->shortName.get().value() : QString();
                item = name.isEmpty() ? nullptr : c;
            }
            ++walked.annotations;
            walk(cursorTree, annotation, name, walked, item);
        }
        return walked;
    }

    void expectEveryPageTrue()
    {
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        const Walked walked = walkEverything();
        qInstallMessageHandler(previous);
        std::printf("%d rows, %d with an owner, %d with a unit, %d with a range, %d with a default (%d compared), "
                    "%d readings, %d annotations\n",
                    walked.rows, walked.owned, walked.united, walked.ranged, walked.defaulted, walked.compared,
                    walked.readings, walked.annotations);
        EXPECT_GT(walked.rows, 100);
        EXPECT_GT(walked.compared, 20);
        EXPECT_GT(walked.readings, 5);
        EXPECT_GT(walked.united, 20);
        EXPECT_GT(walked.ranged, 20);
        for (const QString& warning : warnings) {
            EXPECT_FALSE(warning.contains(QLatin1String("No document"))) << qPrintable(warning);
            // A help text made with a name it has no place for.
            EXPECT_FALSE(warning.contains(QLatin1String("Argument missing"))) << qPrintable(warning);
        }
    }
};

class TofdHelpPagesTest : public SampleHelpPagesTest
{
protected:
    void SetUp() override
    {
        const QString path = sample.dir.filePath(QStringLiteral("tofdplate.duzozi"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/tofdplate.duzozi"), path));
        window = zor::shelltest::openSampleWindow(path);
        ASSERT_NE(window, nullptr) << "the TOFD sample opens";
        fileId = window->fileId();
        box = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock())->toolBox();
    }
};

} // namespace

TEST_F(SampleHelpPagesTest, everyRowShowsItsOwnPageWithTheValuesItShows)
{
    expectEveryPageTrue();
}

// In inches the pages give inches, as the rows do.
TEST_F(SampleHelpPagesTest, everyRowShowsItsOwnPageInInches)
{
    {
        Transaction guard;
        zor::param::Prefs::instance()->unitSystem()->setValue(
            zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::IMPERIAL));
    }
    expectEveryPageTrue();
    Transaction guard;
    zor::param::Prefs::instance()->unitSystem()->setValue(
        zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::METRIC));
}

TEST_F(TofdHelpPagesTest, everyRowShowsItsOwnPageWithTheValuesItShows)
{
    expectEveryPageTrue();
}
