#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using zor::shelltest::container;

namespace {

int unitSystem()
{
    zor::param::Transaction guard;
    return int(zor::param::Prefs::instance()->unitSystem()->get().value());
}

int uiPalette()
{
    zor::param::Transaction guard;
    return int(zor::param::Prefs::instance()->uiPalette()->get().value());
}

} // namespace

TEST(WindowDisplayTest, theUnitsAndTheBackgroundToggleBetweenTheirTwoValues)
{
    ZentrelMainWindow* window = container().createMainWindow();
    const int units = unitSystem();
    window->slotToggleUnits();
    EXPECT_EQ(unitSystem(), units == 1 ? 0 : 1);
    window->slotToggleUnits();
    EXPECT_EQ(unitSystem(), units);
    if (units == 0) {
        window->slotToggleUnits();
        ASSERT_EQ(unitSystem(), 1) << "Metric gives Imperial";
        window->slotToggleUnits();
        EXPECT_EQ(unitSystem(), 0) << "Imperial gives Metric";
    }
    const int background = uiPalette();
    window->slotToggleBackground();
    EXPECT_EQ(uiPalette(), background == 0 ? 1 : 0);
    window->slotToggleBackground();
    EXPECT_EQ(uiPalette(), background);
    // Through the tool bar's actions too (queued).
    window->actions().action("pref_units")->trigger();
    QCoreApplication::processEvents();
    EXPECT_NE(unitSystem(), units);
    window->actions().action("pref_units")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(unitSystem(), units);
    delete window;
}

TEST(WindowDisplayTest, aDraggedPictureIsATemporaryPngWithItsUrlHtmlAndTheFileOfTheWindowRemovedWithIt)
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->setFileId(QStringLiteral("config_File042"));
    QPixmap picture(640, 480);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.fillRect(100, 50, 200, 100, Qt::red);
    }
    std::unique_ptr<QMimeData> first(window->createDraggableImage(picture));
    std::unique_ptr<QMimeData> second(window->createDraggableImage(picture));
    ASSERT_EQ(first->urls().size(), 1);
    const QString path = first->urls().at(0).toLocalFile();
    EXPECT_TRUE(path.startsWith(QDir::tempPath() + QStringLiteral("/tmpfile"))) << qPrintable(path);
    EXPECT_TRUE(path.endsWith(QStringLiteral(".png")));
    EXPECT_NE(second->urls().at(0).toLocalFile(), path) << "one file per drag";
    EXPECT_EQ(first->html(),
              QStringLiteral("<!--StartFragment--><IMG src=\"%1\" width=640 height=480><!--EndFragment-->").arg(path));
    // The file holds the picture.
    QImage stored(path, "PNG");
    ASSERT_EQ(stored.size(), QSize(640, 480));
    EXPECT_EQ(stored.pixel(150, 100) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(stored.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    QByteArray payload = first->data(QStringLiteral("application/x-itemlayout"));
    QDataStream in(&payload, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_5_15);
    QString fileId;
    in >> fileId;
    EXPECT_EQ(fileId, QStringLiteral("config_File042"));

    const QString other = second->urls().at(0).toLocalFile();
    window->setFileId(QString());
    delete window;
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(other));
}

TEST(WindowDisplayTest, noCursorOrAnUnknownOneLeavesTheCursorPropertyActionsDisabled)
{
    ZentrelMainWindow* window = container().createMainWindow();
    for (const QString& name : {QString(), QStringLiteral("nosuchcursor")}) {
        window->slotCursorChanged(QStringLiteral("config_File999"), name);
        for (const char* action : {"cursorprop_lock", "cursorprop_color", "cursorprop_triggeredby"})
            EXPECT_FALSE(window->actions().action(action)->isEnabled()) << action << qPrintable(name);
    }
    delete window;
}

TEST(WindowDisplayTest, aFocusedGateBindsItsThreeActionsAndACursorThatIsNoGateLeavesTriggeredByEmpty)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("plate.duzozi"));
    QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), data);
    ZentrelMainWindow* window = container().createMainWindow();
    ASSERT_TRUE(window->openFile(data));
    QString gateName;
    QString cursorName;
    bool gateLocked = false;
    {
        zor::param::Transaction guard;
        auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(window->fileId()));
        ASSERT_NE(file, nullptr);
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        ASSERT_NE(session, nullptr);
        // A gate is added as a gate cursor of a view would be (the layout's own gates are left aside).
        new zor::session::Gate(&session->cursors, QStringLiteral("testGate"), -1, zor::enums::CursorType::GATE,
                               zor::cursor::MoveProperties(), QString());
        guard.validateAndCommitOrCancel();
        for (zor::param::Param* child : session->cursors.children()) {
            if (auto* gate = dynamic_cast<zor::session::Gate*>(child)) {
                if (gate->objectName() == QLatin1String("testGate")) {
                    gateName = gate->objectName();
                    gateLocked = gate->locked.get().value();
                }
            } else if (dynamic_cast<zor::session::Cursor*>(child) && cursorName.isEmpty()) {
                cursorName = child->objectName();
            }
        }
    }
    ASSERT_EQ(gateName, QStringLiteral("testGate"));
    ASSERT_FALSE(cursorName.isEmpty()) << "the sample has a cursor that is no gate";
    QAction* lock = window->actions().action("cursorprop_lock");
    QAction* color = window->actions().action("cursorprop_color");
    QAction* triggeredBy = window->actions().action("cursorprop_triggeredby");

    window->slotCursorChanged(window->fileId(), gateName);
    EXPECT_EQ(lock->isChecked(), gateLocked);
    ASSERT_NE(color->menu(), nullptr);
    EXPECT_FALSE(color->menu()->actions().isEmpty());
    ASSERT_NE(triggeredBy->menu(), nullptr);
    EXPECT_FALSE(triggeredBy->menu()->actions().isEmpty()) << "the gate's trigger choices";

    window->slotCursorChanged(window->fileId(), cursorName);
    EXPECT_FALSE(triggeredBy->isEnabled());
    EXPECT_TRUE(!triggeredBy->menu() || triggeredBy->menu()->actions().isEmpty()) << "no choices";
    ASSERT_NE(color->menu(), nullptr);
    EXPECT_FALSE(color->menu()->actions().isEmpty()) << "the new cursor's colours";

    window->slotCursorChanged(window->fileId(), QString());
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(color->isEnabled());
    EXPECT_FALSE(triggeredBy->isEnabled());
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowDisplayTest, thePropertyCommandsBringTheirPageForwardAndTheDefectZoneShowsOnlyWithAFile)
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->resize(1024, 768);
    window->show();
    PropertiesDock* dock = window->propertiesDock();
    dock->close();
    const struct
    {
        void (ZentrelMainWindow::*slot)();
        int page;
        const char* title;
    } cases[] = {{&ZentrelMainWindow::slotCursorDisplayProperties, 1, "Cursor Properties"},
                 {&ZentrelMainWindow::slotViewDisplayProperties, 0, "View Properties"}};
    for (const auto& c : cases) {
        (window->*c.slot)();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dock->isVisible()) << c.title;
        EXPECT_EQ(dock->tabs()->currentIndex(), c.page);
        EXPECT_EQ(dock->tabs()->tabText(dock->tabs()->currentIndex()), QLatin1String(c.title));
        // The page shown on screen is the one asked for.
        EXPECT_TRUE(dock->tabs()->widget(c.page)->isVisible()) << c.title;
        EXPECT_FALSE(dock->tabs()->widget(1 - c.page)->isVisible()) << c.title;
    }
    window->slotShowAnnotationPropertieDialog();
    EXPECT_EQ(window->defectZoneDock(), nullptr);

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("plate.zudav"));
    QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), config);
    ASSERT_TRUE(window->openFile(config));
    ASSERT_NE(window->defectZoneDock(), nullptr);
    EXPECT_TRUE(window->defectZoneDock()->isHidden());
    window->slotShowAnnotationPropertieDialog();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->defectZoneDock()->isVisible());
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
