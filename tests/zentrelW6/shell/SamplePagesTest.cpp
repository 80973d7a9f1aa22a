// The settings pages edited as a user edits them, on the sample recording open in the real main window: what the
// views show afterwards, on the X server's pixels.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/menubuilder/MenuBuilder.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/model/Model.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/PaletteMonitor.h"
#include "session/view/View2dData.h"
#include "session/ViewAppearance.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/Startup.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using zor::param::Transaction;

void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString nameOf(const QModelIndex& index)
{
    auto* param = index.data(zor::param::Model::ParamRole).value<zor::param::Param*>();
    if (!param)
        return QString();
    QString name = param->objectName();
    if (name.endsWith(QLatin1String("_ui")))
        name.chop(3);
    return name;
}

// A settings page of the open file in its own tree view, as the docks show one.
class Page
{
public:
    // Pages of file-relative entries take the file as their root.
    Page(const QString& fileId, const QStringList& entries, zor::param::Param* fileRoot = nullptr)
        : tree(std::make_unique<ParamTreeView>(nullptr, QStringLiteral("pageTree")))
    {
        if (fileRoot) {
            tree->setParams(entries);
            tree->setRoot(fileRoot, true);
        } else {
            tree->setRoot(zor::param::System::instance(), false);
            tree->setFileId(fileId);
            tree->setParams(entries);
        }
        tree->resize(420, 900);
        tree->show();
        settle();
    }

    // The value cells of the rows of that parameter name, in the page's order, every category opened.
    QList<QModelIndex> valueCells(const QString& name, const QModelIndex& parent = QModelIndex()) const
    {
        QList<QModelIndex> cells;
        QAbstractItemModel* model = tree->model();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            if (nameOf(row) == name)
                cells << row.siblingAtColumn(1);
            cells << valueCells(name, row);
        }
        return cells;
    }

    // Each row by its owner and name ("topLeftBevel/angle"), every category opened.
    QStringList rowNames(const QModelIndex& parent = QModelIndex()) const
    {
        QStringList names;
        QAbstractItemModel* model = tree->model();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            if (auto* param = row.data(zor::param::Model::ParamRole).value<zor::param::Param*>()) {
                Transaction guard;
                QString path = param->path();
                // A display companion is a child of the leaf it shows.
                if (path.endsWith(QLatin1String("_ui")))
                    path = path.section(QLatin1Char('/'), 0, -2);
                names << path.section(QLatin1Char('/'), -2);
            }
            names << rowNames(row);
        }
        return names;
    }

    // Clicks the cell, as the user opens its editor.
    template <class Editor>
    Editor* openEditor(const QModelIndex& cell)
    {
        tree->scrollTo(cell);
        settle();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(cell).center());
        settle();
        auto* editor = tree->viewport()->findChild<Editor*>();
        if (!editor) {
            Transaction guard;
            auto* param = cell.siblingAtColumn(0).data(zor::param::Model::ParamRole).value<zor::param::Param*>();
            ADD_FAILURE() << "no editor on " << (param ? qPrintable(param->path()) : "no parameter") << ", flags "
                          << int(cell.flags()) << " wp " << std::hex << int(param->widgetProperties()) << std::dec
                          << " uiEnabled " << param->isUiEnabled();
        }
        return editor;
    }

    // Types a number into the cell's spin box and presses Return, as the user does.
    bool typeNumber(const QModelIndex& cell, double value)
    {
        auto* spin = openEditor<QDoubleSpinBox>(cell);
        if (!spin)
            return false;
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value, 'f', spin->decimals()));
        QTest::keyClick(spin, Qt::Key_Return);
        settle();
        return true;
    }

    // Picks the choice of that text in the cell's list.
    bool choose(const QModelIndex& cell, const QString& text)
    {
        auto* combo = openEditor<QComboBox>(cell);
        if (!combo)
            return false;
        const int index = combo->findText(text);
        if (index < 0)
            return false;
        combo->hidePopup();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        settle();
        return true;
    }

    std::unique_ptr<ParamTreeView> tree;
};

// The highest row of the A-scan's trace colour in a column band: the lower the row, the taller the echo.
int traceTop(const QImage& picture, int fromX, int toX)
{
    const QRgb line = QRgb(viewAppearance.aScanLineColor) | 0xFF000000u;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = std::max(0, fromX); x <= std::min(picture.width() - 1, toX); ++x)
            if ((picture.pixel(x, y) | 0xFF000000u) == line)
                return y;
    return picture.height();
}

HViewCursor* viewCursorNamed(HView* view, const QString& name)
{
    for (int i = 0; i < view->cursorManager().count(); ++i)
        if (HViewCursor* cursor = view->cursorManager().cursorAt(i); cursor && cursor->name() == name)
            return cursor;
    return nullptr;
}

} // namespace

class SamplePagesTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        if (HasFatalFailure())
            return;
        aScan = zor::shelltest::viewOf<HAScan>(window);
        cScan = zor::shelltest::viewOf<HCScan>(window);
        ASSERT_TRUE(aScan && cScan);
        const zor::shelltest::SampleViews views = zor::shelltest::sampleViewsDrawn(window);
        ASSERT_TRUE(views.missing.isEmpty()) << qPrintable(views.missing);
        fileId = window->fileId();
    }

    zor::session::Cursor* gate() const { return cScan->model()->masterCursor.tryItem(); }

    HAScan* aScan = nullptr;
    HCScan* cScan = nullptr;
    QString fileId;
};

TEST_F(SamplePagesTest, raisingTheSoftGainBySixDbDoublesG1sPeakAndLiftsTheTraceAndIsOneUndoStep)
{
    zor::config::Scan* scan = nullptr;
    double peakBefore = 0;
    double pathOfPeak = 0;
    unsigned depth = 0;
    {
        Transaction guard;
        scan = zor::config::openFile(fileId).config().scans()[0u];
        ASSERT_TRUE(gate());
        peakBefore = gate()->peak.amplitude();
        pathOfPeak = gate()->peak.metalPath();
        depth = Transaction::undoStackDepth(zor::config::openFile(fileId).config());
        ASSERT_FALSE(bool(zor::config::openFile(fileId).isModified().get()));
    }
    // Below half the screen, so that twice the echo still fits.
    ASSERT_GT(peakBefore, 10.0);
    ASSERT_LT(peakBefore, 45.0);
    HViewCursor* g1 = viewCursorNamed(aScan, gate()->objectName());
    ASSERT_TRUE(g1);
    const int left = std::min(g1->position2().x(), g1->position3().x());
    const int right = std::max(g1->position2().x(), g1->position3().x());
    const int topBefore = traceTop(zor::shelltest::onScreen(aScan->widget()), left, right);

    Page page(fileId, MenuBuilder::menuScan(scan));
    const QList<QModelIndex> cells = page.valueCells(QStringLiteral("softwareGain"));
    ASSERT_EQ(cells.size(), 1) << page.rowNames().join(',').toStdString();
    ASSERT_TRUE(page.typeNumber(cells.first(), 6.0));

    {
        Transaction guard;
        EXPECT_NEAR(double(scan->softwareGain.get()), 6.0, 1e-9);
        EXPECT_EQ(Transaction::undoStackDepth(zor::config::openFile(fileId).config()), depth + 1);
        EXPECT_TRUE(bool(zor::config::openFile(fileId).isModified().get()));
    }
    // +6 dB is twice the amplitude: G1 reads about double at the same echo.
    double peakAfter = 0;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            Transaction guard;
            peakAfter = gate()->peak.amplitude();
            return std::abs(peakAfter - 2 * peakBefore) < 0.1 * peakBefore;
        },
        10000))
        << peakBefore << " % became " << peakAfter << " %";
    {
        Transaction guard;
        EXPECT_NEAR(gate()->peak.metalPath(), pathOfPeak, 0.5);
    }
    // On the screen the echo inside G1 stands higher: its top row moves up by about its own height again.
    int topAfter = topBefore;
    const int bottom = aScan->widget()->height();
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            topAfter = traceTop(zor::shelltest::onScreen(aScan->widget()), left, right);
            return bottom - topAfter > 1.6 * (bottom - topBefore);
        },
        10000))
        << "the trace's top in G1 stood at row " << topBefore << " and stands at " << topAfter << " of " << bottom;

    // Undone, the reading and the trace come back.
    {
        Transaction guard;
        EXPECT_TRUE(Transaction::undoLastOnBranch(zor::config::openFile(fileId).config()));
    }
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            Transaction guard;
            return std::abs(gate()->peak.amplitude() - peakBefore) < 0.02 * peakBefore;
        },
        10000));
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            const int top = traceTop(zor::shelltest::onScreen(aScan->widget()), left, right);
            return std::abs(top - topBefore) <= 2;
        },
        10000));
}

TEST_F(SamplePagesTest, theCScanPagesGrayscalePaletteTurnsTheCScanGrey)
{
    QString viewName;
    {
        Transaction guard;
        viewName = cScan->model()->objectName();
    }
    // The palette monitor offers the palette to the other views or as the default: this view only.
    QStringList questions;
    zor::session::PaletteMonitor::setQuestionHook([&questions](const zor::session::PaletteMonitor::Question& q) {
        questions << q.text;
        return zor::session::PaletteMonitor::noRole;
    });
    struct Restore
    {
        ~Restore() { zor::session::PaletteMonitor::setQuestionHook(&zor::app::askPaletteQuestion); }
    } restore;
    Page page(fileId, MenuBuilder::menuView(fileId, viewName));
    const QList<QModelIndex> cells = page.valueCells(QStringLiteral("palette"));
    ASSERT_FALSE(cells.isEmpty()) << page.rowNames().join(',').toStdString();
    const auto coloured = [](const QImage& picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2) {
                const QRgb p = picture.pixel(x, y);
                count += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p) ? 1 : 0;
            }
        return count;
    };
    ASSERT_GT(coloured(zor::shelltest::onScreen(cScan->widget())), 100);
    ASSERT_TRUE(page.choose(cells.first(), QStringLiteral("Grayscale")));

    // The picture itself, inside the rulers and cursors: every pixel of it grey, the hole's echo still bright.
    QImage picture;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            picture = zor::shelltest::onScreen(cScan->widget());
            return coloured(picture.copy(picture.rect().adjusted(8, 8, -8, -8))) < 20;
        },
        10000))
        << coloured(picture) << " pixels still in colour";
    int brightest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            brightest = std::max(brightest, qGray(picture.pixel(x, y)));
    EXPECT_GT(brightest, 128);
    EXPECT_LE(questions.size(), 1) << questions.join('|').toStdString();
}

TEST_F(SamplePagesTest, movingG1sEndsOffTheHolesEchoInItsPageRedrawsTheGateAndEmptiesTheCScanWithoutAnUndoStep)
{
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    QString gateName;
    double startBefore = 0;
    double stopBefore = 0;
    unsigned depth = 0;
    {
        Transaction guard;
        ASSERT_TRUE(gate());
        gateName = gate()->objectName();
        startBefore = gate()->point[0u]->metalPath();
        stopBefore = gate()->point[1u]->metalPath();
        depth = Transaction::undoStackDepth(zor::config::openFile(fileId).config());
    }
    ASSERT_LT(startBefore, hole.pathMm);
    ASSERT_GT(stopBefore, hole.pathMm + 1.5);
    HViewCursor* g1 = viewCursorNamed(aScan, gateName);
    ASSERT_TRUE(g1);
    // The views were looked at without their cursors: G1 is shown again.
    g1->setVisible(true);
    aScan->widget()->update();
    const double pixelsPerMm = (g1->position3().x() - g1->position2().x()) / (stopBefore - startBefore);
    const int startPixel = g1->position2().x();

    // Both ends past the echo: the stop first, so that the start never passes it.
    const double start = hole.pathMm + (stopBefore - hole.pathMm) / 2;
    const double stop = stopBefore + 1;
    Page page(fileId, MenuBuilder::menuCursor(fileId, gateName));
    QList<QModelIndex> ends = page.valueCells(QStringLiteral("metalPath"));
    ASSERT_EQ(ends.size(), 2) << page.rowNames().join(',').toStdString();
    ASSERT_TRUE(page.typeNumber(ends.at(1), stop));
    ends = page.valueCells(QStringLiteral("metalPath"));
    ASSERT_TRUE(page.typeNumber(ends.at(0), start));
    {
        Transaction guard;
        EXPECT_NEAR(gate()->point[0u]->metalPath(), start, 0.05);
        EXPECT_NEAR(gate()->point[1u]->metalPath(), stop, 0.05);
        // A gate is the session's: the configuration's undo stack does not grow.
        EXPECT_EQ(Transaction::undoStackDepth(zor::config::openFile(fileId).config()), depth);
    }
    // The A-scan draws G1 at its new start, in its colour.
    const int wantedPixel = startPixel + int(std::lround((start - startBefore) * pixelsPerMm));
    EXPECT_TRUE(zor::shelltest::spin([&] { return std::abs(g1->position2().x() - wantedPixel) <= 2; }, 5000))
        << "G1 starts at pixel " << g1->position2().x() << ", wanted " << wantedPixel;
    QImage trace;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            trace = zor::shelltest::onScreen(aScan->widget());
            int atStart = 0;
            for (int y = 0; y < trace.height(); ++y)
                for (int x = g1->position2().x() - 1; x <= g1->position2().x() + 1; ++x)
                    atStart +=
                        x >= 0 && x < trace.width() && (trace.pixel(x, y) | 0xFF000000u) == (g1->color() | 0xFF000000u)
                            ? 1
                            : 0;
            return atStart > 0;
        },
        5000))
        << "no pixel of G1's colour at its new start";
    // The C-scan's band of the hole goes.
    const QHash<QRgb, int> ranks = zor::shelltest::paletteRanks(cScan->viewState().colorTable);
    zor::shelltest::Band band;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            band = zor::shelltest::bandOf(zor::shelltest::onScreen(cScan->widget()), ranks);
            return band.rowsWithTheHole == 0;
        },
        10000))
        << "the hole still in " << band.rowsWithTheHole << " of " << band.rows << " rows";
}

TEST(SamplePagesConfigurationTest, aWeldTypeChosenInThePartPageShowsItsBevelRowsAndClosingThenAsksAboutUnsavedChanges)
{
    // The sample's set-up file, not its recording: a recording's weld type is the one it was recorded with.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plate.zudav"));
    ASSERT_TRUE(QFile::copy(zor::shelltest::sampleConfigurationPath(), path));
    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    const QString fileId = window->fileId();
    {
        Transaction guard;
        ASSERT_FALSE(bool(zor::config::openFile(fileId).isModified().get()));
    }
    Page page(fileId, MenuBuilder::menuPart(fileId), &zor::config::openFile(fileId));
    const QList<QModelIndex> types = page.valueCells(QStringLiteral("weldtype"));
    ASSERT_EQ(types.size(), 1) << page.rowNames().join(',').toStdString();
    {
        Transaction guard;
        ASSERT_EQ(zor::config::openFile(fileId).config().part().weld()->weldType.get().value(),
                  zor::enums::Weld::Type::NONE);
    }
    const auto bevelRows = [&page] {
        QStringList rows;
        for (const QString& row : page.rowNames())
            if (row.contains(QLatin1String("Bevel/")))
                rows << row;
        return rows;
    };
    ASSERT_TRUE(bevelRows().isEmpty()) << bevelRows().join(',').toStdString();
    ASSERT_TRUE(page.choose(types.first(), QStringLiteral("Single V")));

    // The same list shows the V's bevel rows now, and no radius or offset.
    QStringList bevels;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            settle();
            bevels = bevelRows();
            return !bevels.isEmpty();
        },
        3000));
    const QStringList order = MenuBuilder::menuPart(fileId);
    int last = -1;
    for (const QString& row : bevels) {
        EXPECT_FALSE(row.endsWith(QLatin1String("/radius")) || row.endsWith(QLatin1String("/offset")) ||
                     row.endsWith(QLatin1String("/offsetX")))
            << row.toStdString();
        const int at = order.indexOf(">config/part/weld/#0/" + row + "/@");
        EXPECT_GT(at, last) << row.toStdString();
        last = at;
    }
    {
        Transaction guard;
        EXPECT_TRUE(bool(zor::config::openFile(fileId).isModified().get()));
    }

    // Closing asks about the unsaved changes, not merely whether to close.
    zor::shelltest::Answers answers({QMessageBox::Cancel});
    EXPECT_FALSE(window->closeCurrentFile());
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts.at(0), QStringLiteral("You have unsaved changes in file \"plate.zudav\"."));
    for (const zor::shelltest::Shown& message : shown.messages)
        ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
    zor::shelltest::closeEveryWindowAndFile();
}
