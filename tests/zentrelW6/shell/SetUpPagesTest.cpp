// The tool box's settings pages of a new file in the real main window, as a user works them with the mouse: a
// category opens on a double click or its arrow and a value clicked at once edits; a probe that no longer fits its
// wedge is told in the status bar.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/BoxAnswerer.h"
#include "commonUI/ParamItemDelegate.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/part/Part.h"
#include "config/wedge/Wedge.h"
#include "param/model/Model.h"
#include "param/Transaction.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ProbeParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "commonUI/CommonDialog.h"
#include "zentrelW6/shell/FileDialogAnswer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using zor::shelltest::focusIn;
using zor::shelltest::spin;

class SetUpPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = zor::shelltest::showSampleWindow();
        zor::commonui::test::InputAnswerer answer;
        answer.choice = QStringLiteral("Arvix+");
        zor::gui::Actions::action(QStringLiteral("file_newFile"), window->tabWidget())->trigger();
        ASSERT_TRUE(spin([&] { return !window->fileId().isEmpty(); }, 10000)) << "a new file opens";
        auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
        ASSERT_NE(dock, nullptr);
        HInstrumentToolbarWidget* box = dock->toolBox();
        tree = box->probeView()->tree();
        box->setCurrentWidget(box->probeView());
        ASSERT_TRUE(spin([&] { return tree->isVisible() && row(QStringLiteral("Adv. Settings")).isValid(); }, 10000));
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        zor::shelltest::closeEveryWindowAndFile();
    }

    QPersistentModelIndex row(const QString& label, int column = 0) const
    {
        return zor::shelltest::rowLabelled(tree, label, column);
    }
    QPoint placeOf(const QString& label, int column) { return zor::shelltest::placeOfRow(tree, label, column); }

    // A double click as the window system delivers it: a click, then the second press as a double click.
    void doubleClick(const QPoint& at)
    {
        ASSERT_TRUE(focusIn(tree)) << "the page's window takes the focus";
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    bool expanded(const QString& label) const
    {
        const QPersistentModelIndex index = row(label);
        return index.isValid() && tree->isExpanded(index);
    }

    // The number editor open on the page, shown; null when none is.
    QAbstractSpinBox* openEditor() const
    {
        for (QAbstractSpinBox* editor : tree->viewport()->findChildren<QAbstractSpinBox*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // One click on the setting's value, a number typed into the editor it opens, then Return.
    void type(const QString& label, const QString& text)
    {
        const QPoint at = placeOf(label, 1);
        ASSERT_TRUE(focusIn(tree)) << "the page's window takes the focus";
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QAbstractSpinBox* editor = nullptr;
        ASSERT_TRUE(spin([&] { return (editor = openEditor()) != nullptr; }, 10000))
            << "one click on \"" << qPrintable(label) << "\" opens its editor";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    zor::config::Probe* probe() const
    {
        return static_cast<zor::config::Probe*>(
            zor::config::openFile(window->fileId()).config().probes().children().first());
    }

    int lawsOfTheScan() const
    {
        zor::param::Transaction guard;
        auto* scan = static_cast<zor::config::Scan*>(
            zor::config::openFile(window->fileId()).config().scans().children().first());
        return scan->focalLawList.get().size();
    }

    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
    ParamTreeView* tree = nullptr;
};

} // namespace

// The probe's closed "Adv. Settings" opens on a double click on its name, and the value clicked at once, while the
// page still animates the opening, gets its editor; the branch arrow closes the category again.
TEST_F(SetUpPagesTest, aDoubleClickOpensACategoryAndAValueClickedAtOnceEdits)
{
    const QString category = QStringLiteral("Adv. Settings");
    ASSERT_FALSE(expanded(category)) << "a new file's probe page starts with it closed";
    const QPoint name = placeOf(category, 0);
    // What the page shows below the closed category: the rows that follow it.
    const auto below = [&] {
        const QRect heading = tree->visualRect(row(category));
        const QImage page = zor::shelltest::onScreen(tree->viewport());
        return page.copy(0, heading.bottom() + 1, page.width(), page.height() - heading.bottom() - 1);
    };
    const QImage closed = below();
    doubleClick(name);
    ASSERT_TRUE(spin([&] { return expanded(category); }, 10000)) << "the double click opens it";
    EXPECT_TRUE(spin([&] { return zor::shelltest::differingPixels(closed, below()) > 0; }, 10000))
        << "its rows are drawn below it";
    const QPersistentModelIndex pitch = row(QStringLiteral("Element Pitch Dimension 1"), 1);
    ASSERT_TRUE(pitch.isValid());
    ASSERT_TRUE(focusIn(tree)) << "the page's window takes the focus";
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(pitch).center());
    QAbstractSpinBox* editor = nullptr;
    ASSERT_TRUE(spin([&] { return (editor = openEditor()) != nullptr; }, 10000)) << "the first click opens an editor";
    EXPECT_TRUE(editor->text().startsWith(QLatin1String("0.8"))) << qPrintable(editor->text());
    EXPECT_TRUE(spin([&] { return zor::shelltest::inkPixels(zor::shelltest::onScreen(editor)) > 0; }, 10000))
        << "the editor is drawn with its value";
    EXPECT_TRUE(
        tree->visualRect(row(QStringLiteral("Element Pitch Dimension 1"), 1)).contains(editor->geometry().center()));
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(spin([&] { return openEditor() == nullptr; }, 10000));

    const QRect heading = tree->visualRect(row(category));
    ASSERT_TRUE(focusIn(tree)) << "the page's window takes the focus";
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(heading.left() - tree->indentation() / 2, heading.center().y()));
    EXPECT_TRUE(spin([&] { return !expanded(category); }, 10000)) << "its arrow closes it";
    EXPECT_TRUE(spin([&] { return zor::shelltest::differingPixels(closed, below()) == 0; }, 10000))
        << "the rows below it are those of the closed category again";
}

// 64 elements at the default 0.8 mm pitch reach past the angular wedge: the edit stands, the scan has no laws, and
// the status bar says why, with the probe's and the wedge's sizes, until the probe fits again.
TEST_F(SetUpPagesTest, aProbeThatNoLongerFitsItsWedgeIsToldInTheStatusBarUntilItFitsAgain)
{
    {
        zor::param::Transaction guard;
        probe()->wedge()->type.setValue(decltype(probe()->wedge()->type.get())(zor::enums::Wedge::Type::E(1)));
    }
    ASSERT_TRUE(spin([&] { return lawsOfTheScan() > 0; }, 10000)) << "32 elements fit the angular wedge";
    doubleClick(placeOf(QStringLiteral("Adv. Settings"), 0));
    ASSERT_TRUE(spin([&] { return expanded(QStringLiteral("Adv. Settings")); }, 10000));
    QStatusBar* status = window->statusBar();
    QLabel* reason = window->setUpReasonLabel();
    ASSERT_NE(reason, nullptr);
    const QImage ready = zor::shelltest::onScreen(status);
    const QString edited = QStringLiteral("Number of Elements Dimension 1");
    const QImage calmRow = tree->viewport()->grab(tree->visualRect(row(edited, 1))).toImage();

    type(edited, QStringLiteral("64"));
    ASSERT_FALSE(HasFatalFailure());
    // The sizes as the probe and wedge pages show them.
    const auto told = [&] {
        zor::param::Transaction guard;
        return QStringLiteral("Focal Law calculation: the probe does not fit its wedge: its 64 elements span %1, the "
                              "wedge is %2 long. Use fewer elements, a smaller pitch or a longer wedge.")
            .arg(probe()->length->contentsString(), probe()->wedge()->length.contentsString());
    };
    EXPECT_TRUE(spin([&] { return reason->isVisible() && reason->text() == told(); }, 10000))
        << qPrintable(reason->text() + " / " + told());
    EXPECT_TRUE(reason->text().contains(QLatin1String(" mm, the wedge is ")));
    EXPECT_EQ(lawsOfTheScan(), 0);
    // The message is set before the status bar repaints: the screen is read until it shows the change.
    QImage shownReason;
    EXPECT_TRUE(spin(
        [&] {
            shownReason = zor::shelltest::onScreen(status);
            return zor::shelltest::differingPixels(ready, shownReason) > 0;
        },
        10000))
        << "the reason is drawn in the status bar";
    EXPECT_TRUE(spin([&] { return row(edited, 1).data().toString() == "64"; }, 10000)) << "the edit stands";

    // The row edited carries the mark, and the reason as its tip.
    auto* delegate = tree->paramDelegate();
    EXPECT_TRUE(spin([&] {
        return delegate->blamed() == row(edited, 1).data(zor::param::Model::ParamRole).value<zor::param::Param*>();
    })) << "the edited row is marked";
    EXPECT_EQ(delegate->blamedReason(), told());
    const QRect editedCell = tree->visualRect(row(edited, 1));
    const QImage invalidIcon =
        QImage(QStringLiteral(":/icons/menus/invalid.png")).convertToFormat(QImage::Format_ARGB32);
    QRgb mark = 0;
    for (int y = 0; y < invalidIcon.height() && !mark; ++y)
        for (int x = 0; x < invalidIcon.width() && !mark; ++x)
            if (qAlpha(invalidIcon.pixel(x, y)) == 255 &&
                qRed(invalidIcon.pixel(x, y)) > 2 * qGreen(invalidIcon.pixel(x, y)))
                mark = invalidIcon.pixel(x, y) | 0xff000000;
    ASSERT_NE(mark, 0u) << "the mark has a red of its own";
    const auto marksIn = [&](const QImage& picture) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += (picture.pixel(x, y) | 0xff000000) == mark;
        return n;
    };
    EXPECT_EQ(marksIn(calmRow), 0);
    // Another row current, so that the mark is drawn as it is on a row not selected.
    tree->setCurrentIndex(row(QStringLiteral("Adv. Settings")));
    EXPECT_TRUE(spin([&] { return marksIn(tree->viewport()->grab(editedCell).toImage()) > 0; }, 10000))
        << "the mark is drawn on the edited row";
    QHelpEvent tip(QEvent::ToolTip, editedCell.center(), tree->viewport()->mapToGlobal(editedCell.center()));
    QCoreApplication::sendEvent(tree->viewport(), &tip);
    EXPECT_TRUE(spin([&] { return QToolTip::isVisible() && QToolTip::text() == told(); }, 5000))
        << qPrintable(QToolTip::text());
    QToolTip::hideText();
    ASSERT_TRUE(spin([] { return !QToolTip::isVisible(); }, 5000));

    // The pointer crosses the page's rows, whose help the bar tells on the way: the reason stays where it was. The
    // screen is read once it stands still (a tip fading out, a row's hover drawn late).
    QImage reasonShown = zor::shelltest::onScreen(reason);
    spin(
        [&] {
            const QImage now = zor::shelltest::onScreen(reason);
            const bool still = zor::shelltest::differingPixels(now, reasonShown) == 0;
            reasonShown = now;
            return still;
        },
        5000);
    const QRect page = tree->viewport()->rect();
    for (int y = 4; y < page.height(); y += 14)
        QTest::mouseMove(tree->viewport(), QPoint(page.width() / 4, y));
    QTest::mouseMove(tree->viewport(), QPoint(page.width() / 4, 4));
    zor::shelltest::spin([] { return false; }, 200);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_EQ(reason->text(), told());
    EXPECT_TRUE(
        spin([&] { return zor::shelltest::differingPixels(reasonShown, zor::shelltest::onScreen(reason)) == 0; }, 5000))
        << "the reason is drawn as it was";

    type(edited, QStringLiteral("32"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(spin([&] { return !reason->isVisible(); }, 10000)) << qPrintable(reason->text());
    EXPECT_GT(lawsOfTheScan(), 0);
    EXPECT_EQ(delegate->blamed(), nullptr) << "the mark goes with the reason";
    EXPECT_TRUE(
        spin([&] { return marksIn(tree->viewport()->grab(tree->visualRect(row(edited, 1))).toImage()) == 0; }, 10000));
    EXPECT_TRUE(
        spin([&] { return zor::shelltest::differingPixels(shownReason, zor::shelltest::onScreen(status)) > 0; }, 10000))
        << "the reason is gone from the status bar";
}

// The user edits the probe's frequency, which the laws take; then a probe file with a wider pitch, loaded over the
// probe, no longer fits the wedge: the pitch the file brought carries the mark and the reason, not the frequency.
TEST_F(SetUpPagesTest, aProbeFileThatNoLongerFitsMarksThePitchItBroughtNotTheRowEditedLast)
{
    {
        zor::param::Transaction guard;
        probe()->wedge()->type.setValue(decltype(probe()->wedge()->type.get())(zor::enums::Wedge::Type::E(1)));
    }
    ASSERT_TRUE(spin([&] { return lawsOfTheScan() > 0; }, 10000)) << "32 elements fit the angular wedge";
    // The page keeps a category open as the user left it last.
    if (!expanded(QStringLiteral("Adv. Settings")))
        doubleClick(placeOf(QStringLiteral("Adv. Settings"), 0));
    ASSERT_TRUE(spin([&] { return expanded(QStringLiteral("Adv. Settings")); }, 10000));
    // The probe file: the same probe with a pitch its 32 elements reach past the wedge with.
    QTemporaryDir dir;
    const QString probeFile = dir.filePath(QStringLiteral("wide.utprobe"));
    double pitch = 0;
    zor::config::File* other = nullptr;
    QString made;
    {
        zor::param::Transaction guard;
        pitch = std::ceil(probe()->wedge()->length.get().value() / 32 * 10 + 1) / 10;
        zor::config::FileList* files = zor::config::FileList::instance();
        other = new zor::config::File(files, files->uniqueItemName(QStringLiteral("config_File")),
                                      zor::config::openFile(window->fileId()).config().productId().get().value());
        auto* probe = static_cast<zor::config::Probe*>(other->config().probes().children().first());
        probe->elementPitchDim1->setValue(QVariant(pitch));
        probe->nbElementsDim1->setValue(QVariant(32));
        made = probe->objectName();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(zor::gui::CommonDialog::saveProbeFile(probeFile, other->objectName(), made));
    {
        zor::param::Transaction guard;
        zor::config::FileList::instance()->removeChild(other);
    }
    type(QStringLiteral("Frequency"), QStringLiteral("6"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(spin([&] { return row(QStringLiteral("Frequency"), 1).data().toString().startsWith("6"); }, 10000));
    QLabel* reason = window->setUpReasonLabel();
    EXPECT_FALSE(reason->isVisible()) << "6 MHz fits: " << qPrintable(reason->text());

    auto* list = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock())->toolBox()->probeView();
    {
        zor::shelltest::FileDialogAnswer answer(probeFile);
        list->loadButton()->click();
        ASSERT_TRUE(spin([&] { return reason->isVisible(); }, 10000)) << "the probe no longer fits its wedge";
    }
    EXPECT_TRUE(reason->text().contains(QLatin1String("does not fit its wedge"))) << qPrintable(reason->text());
    const QString pitchLabel = QStringLiteral("Element Pitch Dimension 1");
    ASSERT_TRUE(
        spin([&] { return row(pitchLabel, 1).isValid() && row(QStringLiteral("Frequency"), 1).isValid(); }, 10000));
    auto* delegate = tree->paramDelegate();
    const auto blamedRow = [&](const QString& label) {
        zor::param::Transaction guard;
        return delegate->isBlamedRow(row(label, 1).data(zor::param::Model::ParamRole).value<zor::param::Param*>());
    };
    EXPECT_TRUE(spin([&] { return blamedRow(pitchLabel); }, 10000)) << "the pitch the file brought is marked";
    EXPECT_FALSE(blamedRow(QStringLiteral("Frequency"))) << "the frequency edited last is not";
    EXPECT_EQ(delegate->blamedReason(), reason->text());
    // On the screen: the mark on the pitch's value, none on the frequency's.
    const QImage invalidIcon =
        QImage(QStringLiteral(":/icons/menus/invalid.png")).convertToFormat(QImage::Format_ARGB32);
    QRgb mark = 0;
    for (int y = 0; y < invalidIcon.height() && !mark; ++y)
        for (int x = 0; x < invalidIcon.width() && !mark; ++x)
            if (qAlpha(invalidIcon.pixel(x, y)) == 255 &&
                qRed(invalidIcon.pixel(x, y)) > 2 * qGreen(invalidIcon.pixel(x, y)))
                mark = invalidIcon.pixel(x, y) | 0xff000000;
    ASSERT_NE(mark, 0u);
    const auto marksOn = [&](const QString& label) {
        tree->scrollTo(row(label, 1));
        const QImage picture = tree->viewport()->grab(tree->visualRect(row(label, 1))).toImage();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += (picture.pixel(x, y) | 0xff000000) == mark;
        return n;
    };
    tree->setCurrentIndex(row(QStringLiteral("Adv. Settings")));
    EXPECT_TRUE(spin([&] { return marksOn(pitchLabel) > 0; }, 10000)) << "the mark is drawn on the pitch";
    EXPECT_EQ(marksOn(QStringLiteral("Frequency")), 0) << "and not on the frequency";
    EXPECT_TRUE(row(pitchLabel, 1).data().toString().startsWith(QString::number(pitch, 'f', 1)))
        << qPrintable(row(pitchLabel, 1).data().toString());
}

// A start angle typed above the stop angle stands, marked invalid on both angles with the conflict in words, and the
// status bar says what to change; a start angle below the stop again clears both marks.
TEST_F(SetUpPagesTest, aStartAngleAboveTheStopAngleMarksBothAndSaysWhatToChange)
{
    HInstrumentToolbarWidget* box = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock())->toolBox();
    box->setCurrentWidget(box->scanView());
    tree = box->scanView()->tree();
    ASSERT_TRUE(spin([&] { return tree->isVisible() && row(QStringLiteral("Start Angle")).isValid(); }, 10000));
    const auto invalid = [&](const QString& label) {
        return !row(label, 1).data(zor::param::Model::ValidRole).toBool();
    };
    type(QStringLiteral("Stop Angle"), QStringLiteral("70"));
    ASSERT_FALSE(HasFatalFailure());
    type(QStringLiteral("Start Angle"), QStringLiteral("75"));
    ASSERT_FALSE(HasFatalFailure());
    const QString conflict = QStringLiteral("Start angle 75.00° is above stop angle 70.00°: lower the start angle or "
                                            "raise the stop angle.");
    QLabel* reasonLabel = window->setUpReasonLabel();
    EXPECT_TRUE(spin([&] { return reasonLabel->isVisible() && reasonLabel->text() == conflict; }, 10000))
        << qPrintable(reasonLabel->text());
    EXPECT_TRUE(
        spin([&] { return invalid(QStringLiteral("Start Angle")) && invalid(QStringLiteral("Stop Angle")); }, 10000))
        << "both angles carry the invalid mark";
    EXPECT_EQ(row(QStringLiteral("Start Angle"), 1).data(zor::param::Model::InvalidReasonRole).toString(), conflict);
    // The stop angle's own limit follows the start angle.
    EXPECT_EQ(row(QStringLiteral("Stop Angle"), 1).data(zor::param::Model::InvalidReasonRole).toString(),
              QStringLiteral("Stop Angle: 70.00° is out of range, allowed from 75.00° to 89.00°."));
    EXPECT_TRUE(spin(
        [&] { return row(QStringLiteral("Start Angle"), 1).data().toString().startsWith(QLatin1String("75")); }, 10000))
        << "the edit stands";

    type(QStringLiteral("Start Angle"), QStringLiteral("40"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(
        spin([&] { return !invalid(QStringLiteral("Start Angle")) && !invalid(QStringLiteral("Stop Angle")); }, 10000));
    EXPECT_TRUE(spin([&] { return !reasonLabel->isVisible(); }, 10000)) << qPrintable(reasonLabel->text());
}

// A mono circular probe under the sectorial scan: the scan says why it has no laws in sentences of their own, one a
// line, each naming its setting, none glued to the next.
TEST_F(SetUpPagesTest, aMonoProbeUnderASectorialScanIsToldInSeparateSentences)
{
    const QPoint at = placeOf(QStringLiteral("Probe Type"), 1);
    ASSERT_TRUE(focusIn(tree)) << "the page's window takes the focus";
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QComboBox* combo = nullptr;
    ASSERT_TRUE(spin([&] { return (combo = tree->viewport()->findChild<QComboBox*>()) != nullptr; }, 10000));
    const int mono = combo->findText(QStringLiteral("Mono Circular"));
    ASSERT_GE(mono, 0);
    combo->hidePopup();
    combo->setCurrentIndex(mono);
    Q_EMIT combo->activated(mono);
    QLabel* reasonLabel = window->setUpReasonLabel();
    ASSERT_TRUE(spin([&] { return reasonLabel->isVisible(); }, 10000));
    QString reason;
    {
        zor::param::Transaction guard;
        auto* scan = static_cast<zor::config::Scan*>(
            zor::config::openFile(window->fileId()).config().scans().children().first());
        reason = QString(QLatin1String(""));
        scan->focalLawList.isValid(reason);
    }
    const QStringList sentences = reason.split(QLatin1Char('\n'));
    EXPECT_GE(sentences.size(), 2) << qPrintable(reason);
    for (const QString& sentence : sentences) {
        EXPECT_TRUE(sentence.endsWith(QLatin1Char('.'))) << qPrintable(sentence);
        EXPECT_FALSE(sentence.contains(QLatin1String("\"\""))) << qPrintable(sentence);
        EXPECT_FALSE(sentence.contains(QLatin1String("(min:"))) << qPrintable(sentence);
    }
    EXPECT_TRUE(
        sentences.contains(QStringLiteral("Probe TX/RX: \"P0 - Mono Circular Ch. A TX/RX\" is a single-element probe, "
                                          "which a phased-array scan cannot use. Give the probe a phased-array type, "
                                          "or choose another probe.")))
        << qPrintable(reason);
    EXPECT_TRUE(spin([&] { return reasonLabel->text() == reason; }, 10000)) << qPrintable(reasonLabel->text());
    // The row chosen carries the mark and the reason.
    EXPECT_TRUE(spin([&] {
        return tree->paramDelegate()->blamed() ==
               row(QStringLiteral("Probe Type"), 1).data(zor::param::Model::ParamRole).value<zor::param::Param*>();
    })) << "the probe type is marked";
    EXPECT_EQ(tree->paramDelegate()->blamedReason(), reason);
}

// A wedge given a curved face on a 20 mm pipe takes the pipe's diameter, and is then too long for it: the reasons
// reach the status bar along the transmitting and the receiving probe, and each is told once.
TEST_F(SetUpPagesTest, theStatusBarTellsEachReasonOfTheSetUpOnce)
{
    {
        zor::param::Transaction guard;
        zor::config::Part& part = zor::config::openFile(window->fileId()).config().part();
        part.partGeometry.setValue(zor::config::PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(zor::datatype::Length(20));
        part.thickness.setValue(zor::datatype::Length(5));
        probe()->wedge()->type.setValue(decltype(probe()->wedge()->type.get())(zor::enums::Wedge::Type::E(1)));
    }
    QLabel* reason = window->setUpReasonLabel();
    ASSERT_NE(reason, nullptr);
    {
        zor::param::Transaction guard;
        probe()->wedge()->contactSurface.setValue(
            zor::config::WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(2)));
    }
    QStringList sentences;
    const auto told = [&](const QString& opening) {
        return std::count_if(sentences.cbegin(), sentences.cend(),
                             [&](const QString& sentence) { return sentence.startsWith(opening); });
    };
    EXPECT_TRUE(spin(
        [&] {
            sentences = reason->text().split(QLatin1Char('\n'));
            return reason->isVisible() && told(QStringLiteral("Wedge has bad geometry.")) > 0;
        },
        10000))
        << qPrintable(reason->text());
    {
        zor::param::Transaction guard;
        EXPECT_DOUBLE_EQ(probe()->wedge()->diameter.get().value(), 20) << "the wedge took the pipe's diameter";
    }
    EXPECT_EQ(told(QStringLiteral("Length: ")), 1) << qPrintable(reason->text());
    EXPECT_EQ(told(QStringLiteral("Wedge has bad geometry.")), 1) << qPrintable(reason->text());
    EXPECT_EQ(sentences.removeDuplicates(), 0) << qPrintable(reason->text());
}
