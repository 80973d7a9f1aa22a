// Extracting a view from the sample's sectorial view onto another cell of the real main window, as the user does:
// an entry of the view's "Extract From" submenu, then a click on the cell.
#include "commonUI/BoxAnswerer.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::view::HSLScan;

class ExtractionWindowTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_TRUE(window);
        sectorial = zor::shelltest::viewOf<HSLScan>(window);
        aScan = zor::shelltest::viewOf<HAScan>(window);
        ASSERT_TRUE(sectorial && aScan);
        for (auto* container : window->findChildren<LayoutContainerViewData2D*>()) {
            auto* frame = qobject_cast<HViewFrame*>(container->child());
            if (frame && frame->view() == sectorial)
                source = container;
        }
        ASSERT_TRUE(source);
        // An empty cell beside the C-scan.
        for (auto* frame : window->findChildren<HViewFrame*>()) {
            if (dynamic_cast<HCScan*>(frame->view())) {
                for (QWidget* at = frame->parentWidget(); at && !split; at = at->parentWidget())
                    split = qobject_cast<UTChildSheet*>(at);
            }
        }
        ASSERT_TRUE(split);
        split->split(Qt::Horizontal);
        target = qobject_cast<UTChildSheet*>(split->secondChild());
        ASSERT_TRUE(target && target->isLeaf());
        zor::shelltest::placeOnServer(window);
        ASSERT_TRUE(zor::shelltest::spin([&] {
            QApplication::processEvents();
            return target->isVisible() && target->width() > 50 && target->height() > 50;
        })) << "the new cell was not laid out: "
            << target->width() << "x" << target->height();
    }

    // Picks an entry carrying the description, then releases the mouse over the widget's centre.
    void extractOnto(QWidget* where, const QString& cursorId, int cursorLayoutId)
    {
        QAction entry;
        QHash<QString, QVariant> description;
        description.insert(QStringLiteral("extract"), 1);
        description.insert(QStringLiteral("cursorId"), cursorId);
        description.insert(QStringLiteral("layoutfile"), QStringLiteral(":/default_view_layouts/1AH.xml"));
        description.insert(QStringLiteral("cursorType"), 3);
        description.insert(QStringLiteral("cursorLayoutId"), cursorLayoutId);
        description.insert(QStringLiteral("pixmap"), QStringLiteral(":/icons/menus/scans/A_scan.png"));
        entry.setData(QVariant::fromValue(description));
        QObject::connect(&entry, &QAction::triggered, source, &LayoutContainerViewData2D::slotCreateExtractedView);
        entry.trigger();
        ASSERT_FALSE(source->pendingExtraction().isEmpty());
        // The click must land on the widget: this test runs alone on the display (no other test's window lies
        // over this one).
        const QPoint global = where->mapToGlobal(where->rect().center());
        ASSERT_TRUE(zor::shelltest::spin(
            [&] {
                window->raise();
                QApplication::processEvents();
                QWidget* under = QApplication::widgetAt(global);
                return under && (under == where || where->isAncestorOf(under));
            },
            5000))
            << "the window stays covered: " <<
            [&] {
                QWidget* under = QApplication::widgetAt(global);
                return under ? (QString::fromLatin1(under->metaObject()->className()) + QLatin1Char(' ') +
                                under->window()->metaObject()->className() +
                                (under->window() == window ? QStringLiteral(" ours") : QStringLiteral(" other")))
                                   .toStdString()
                             : std::string("none");
            }()
            << " at " << global.x() << "," << global.y();
        QMouseEvent release(QEvent::MouseButtonRelease, source->mapFromGlobal(global), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(source, &release);
        EXPECT_TRUE(source->pendingExtraction().isEmpty());
        QApplication::processEvents();
    }

    // The A-scans of the window other than the sample's own.
    QList<HAScan*> extractedAScans() const
    {
        QList<HAScan*> views = zor::shelltest::viewsOf<HAScan>(window);
        views.removeAll(aScan);
        return views;
    }

    static int layoutIdOf(const zor::session::Cursor* cursor)
    {
        Transaction guard;
        return cursor->layoutIdValue();
    }

    HSLScan* sectorial = nullptr;
    HAScan* aScan = nullptr;
    LayoutContainerViewData2D* source = nullptr;
    UTChildSheet* split = nullptr;
    UTChildSheet* target = nullptr;
};

TEST_F(ExtractionWindowTest, anAScanFromTheAngularCursorDrawsTheBeamUnderIt)
{
    zor::session::Cursor* angular = aScan->masterCursor();
    ASSERT_TRUE(angular);
    const int cursors = sectorial->cursorManager().count();
    extractOnto(target, angular->objectName(), layoutIdOf(angular));
    const QList<HAScan*> extracted = extractedAScans();
    ASSERT_EQ(extracted.size(), 1);
    HAScan* shown = extracted.first();
    EXPECT_EQ(shown->masterCursor(), angular);
    EXPECT_EQ(sectorial->cursorManager().count(), cursors) << "the current cursor serves as it is";
    // Both A-scans draw the same beam: the trace in the line colour, in the new cell too.
    QImage picture;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            QApplication::processEvents();
            picture = shown->widget()->grab().toImage();
            return zor::shelltest::countColour(picture, QRgb(viewAppearance.aScanLineColor)) > picture.width() / 2;
        },
        15000))
        << zor::shelltest::countColour(picture, QRgb(viewAppearance.aScanLineColor)) << " trace pixels";
    Transaction guard;
    EXPECT_EQ(shown->masterCursor()->point[0u]->focalLaw(), aScan->masterCursor()->point[0u]->focalLaw());
}

TEST_F(ExtractionWindowTest, aNewCursorIsAddedToTheSectorialViewAndTheAScanFollowsIt)
{
    const int cursors = sectorial->cursorManager().count();
    extractOnto(target, QStringLiteral("New"), -1);
    ASSERT_EQ(sectorial->cursorManager().count(), cursors + 1);
    HViewCursor* added = sectorial->cursorManager().cursorAt(cursors);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->cursorType(), zor::enums::CursorType::ANGULAR);
    const QList<HAScan*> extracted = extractedAScans();
    ASSERT_EQ(extracted.size(), 1);
    ASSERT_TRUE(extracted.first()->masterCursor());
    EXPECT_EQ(extracted.first()->masterCursor()->objectName(), added->name());
    EXPECT_NE(extracted.first()->masterCursor(), aScan->masterCursor());
}

TEST_F(ExtractionWindowTest, aReleaseOnTheSourceCellOrOnASplitCellCreatesNothing)
{
    const int cursors = sectorial->cursorManager().count();
    extractOnto(source, QStringLiteral("New"), -1);
    extractOnto(split, QStringLiteral("New"), -1);
    EXPECT_EQ(sectorial->cursorManager().count(), cursors);
    EXPECT_TRUE(extractedAScans().isEmpty());
    EXPECT_TRUE(target->isLeaf());
}

TEST_F(ExtractionWindowTest, aRefusedDropDeletesTheCursorAddedForIt)
{
    // The sample's C-scan is extracted from the A-scan's gate: replacing the A-scan asks first, and No keeps it.
    HViewFrame* aScanFrame = nullptr;
    for (auto* frame : window->findChildren<HViewFrame*>())
        if (frame->view() == aScan)
            aScanFrame = frame;
    ASSERT_TRUE(aScanFrame);
    const int cursors = sectorial->cursorManager().count();
    zor::commonui::test::BoxAnswerer answerer;
    answerer.answer = QMessageBox::No;
    extractOnto(aScanFrame, QStringLiteral("New"), -1);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen.front().title, QStringLiteral("Closing view"));
    EXPECT_EQ(sectorial->cursorManager().count(), cursors);
    EXPECT_EQ(zor::shelltest::viewOf<HAScan>(window), aScan);
}

} // namespace
