#pragma once

#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"

#include <QByteArray>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QFile>
#include <QFocusEvent>
#include <QList>
#include <QString>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

class ZentrelMainWindow;
namespace zor::config {
class File;
}

namespace zor::shelltest {

// A home, documents and temporary folder of the test's own: the files folder, the single-instance lock and the
// per-user settings never meet the user's or another run's.
class Home
{
public:
    Home()
        : m_home(qgetenv("HOME"))
        , m_tmp(qgetenv("TMPDIR"))
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~Home()
    {
        qputenv("HOME", m_home);
        qputenv("TMPDIR", m_tmp);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_tmp;
};

// The recent-files history the windows made while it lives start with: `shown` files that exist and, after them,
// `missing` entries whose files are gone, newest first. The history is emptied again at the end.
class RecentFiles
{
public:
    explicit RecentFiles(int shown, int missing = 0)
    {
        for (int i = 0; i < shown + missing; ++i) {
            const QString path = m_dir.filePath(QStringLiteral("recent%1.zudav").arg(i));
            if (i < shown) {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
            }
            entries << path;
        }
        settings().setValue(QStringLiteral("recentFileList"), entries);
    }
    ~RecentFiles()
    {
        settings().remove(QStringLiteral("recentFileList"));
        settings().remove(QStringLiteral("recentSessionList"));
    }
    // Gives the recent-session history one entry too, a session file that exists.
    void withSession()
    {
        const QString path = m_dir.filePath(QStringLiteral("recent.session"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        settings().setValue(QStringLiteral("recentSessionList"), QStringList{path});
    }
    static QSettings settings() { return QSettings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6")); }
    QStringList entries;

private:
    QTemporaryDir m_dir;
};

struct Shown
{
    int icon;
    QString text;
    QString title;
    QString details;
};

// Takes the messages shown to the user, with their titles, while it lives.
class ShownMessages : public gui::MessagePresenter
{
public:
    ShownMessages() { gui::MessageQueue::setPresenter(this); }
    ~ShownMessages() override { gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& title, const QString& details) override
    {
        messages.append({icon, text, title, details});
        return gui::MessageQueue::Ok;
    }
    QList<Shown> messages;
};

// While it lives, the pointer's own moves over this program's windows, unpressed, reach none of them. The suites
// share one X server and one pointer, which a test's QTest::mouseMove warps to its own window: where the windows of
// two suites lie over each other, the other suite's warp moves the pointer over this suite's views, whose crosshair
// follows the pointer and takes every view linked to it along, away from where this test clicked. The test's own
// presses, releases and double clicks reach the widgets directly and still move the crosshair.
class StrayPointerShield : public QObject
{
public:
    StrayPointerShield() { QCoreApplication::instance()->installEventFilter(this); }
    ~StrayPointerShield() override { QCoreApplication::instance()->removeEventFilter(this); }
    StrayPointerShield(const StrayPointerShield&) = delete;
    StrayPointerShield& operator=(const StrayPointerShield&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseMove || !event->spontaneous())
            return false;
        return static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
    }
};

// While it lives, the one X pointer that the suites running beside share reaches none of this program's views: on
// top of the shield of its unpressed moves, the crossings it makes (a Leave hides a view's crosshair) are dropped.
// The test's own moves and leaves go straight to the view's widget.
class PointerShield : public QObject
{
public:
    PointerShield() { QCoreApplication::instance()->installEventFilter(this); }
    ~PointerShield() override { QCoreApplication::instance()->removeEventFilter(this); }
    PointerShield(const PointerShield&) = delete;
    PointerShield& operator=(const PointerShield&) = delete;

    // The mouse over the widget at that place, unpressed, as the window system hands a move to it.
    static void moveTo(QWidget* widget, const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    // The mouse gone from the widget.
    static void leave(QWidget* widget)
    {
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &left);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
            return true;
        default:
            return false;
        }
    }

private:
    StrayPointerShield m_moves;
};

// While it lives, the widget and its children take no word that their window lost the keyboard: neither its
// deactivation nor the focus that takes away. The test run's X server has no window manager: the keyboard goes to the
// window under the one pointer the suites running beside share, and leaves it as their windows and moves take the
// pointer elsewhere. A spin box confirms its typed text as its window goes inactive, as when the focus leaves it:
// before the test's own Return.
class DeactivationShield : public QObject
{
public:
    explicit DeactivationShield(QWidget* widget)
        : m_widget(widget)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DeactivationShield() override { QCoreApplication::instance()->removeEventFilter(this); }
    DeactivationShield(const DeactivationShield&) = delete;
    DeactivationShield& operator=(const DeactivationShield&) = delete;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* target = qobject_cast<QWidget*>(object);
        if (!target || !m_widget || (target != m_widget && !m_widget->isAncestorOf(target)))
            return false;
        switch (event->type()) {
        case QEvent::WindowDeactivate:
            return true;
        case QEvent::ActivationChange:
            return !target->isActiveWindow();
        case QEvent::FocusOut:
            return static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_widget;
};

inline ZentrelMainWindowContainer& container()
{
    return *ZentrelMainWindowContainer::instance();
}

// Deletes every main window (from a copy of the list: each deleted window unlists itself) and their deferred
// deletions.
void closeEveryWindow();
// Closes every window, then every file left in the file list.
void closeEveryWindowAndFile();

// Runs the event loop until `done` holds or the time is up; answers `done`. Between looks it sleeps a moment: the
// GUI's state changes only in the event loop, and the views' threads get the processor.
inline bool spin(const std::function<bool()>& done, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// Handles the events posted so far and those their handling posts in turn (a thread's queued signal, then the paint
// it asks for): one processEvents call leaves what is posted while it runs for the next. At most a few rounds.
inline void handlePostedEvents()
{
    QEventLoop loop;
    for (int round = 0; round < 5 && loop.processEvents(QEventLoop::AllEvents); ++round) {
    }
}

// The window a user clicks into holds the keyboard focus, given by the window manager. The test run's X server has
// none: a window shown there holds no focus, which then passes between the lists' own windows, and the window
// system's word, late under load, that no window of the program holds it any more closes the open list or editor,
// as a click into another window would. Gives the widget's window the focus and waits until it has it. Only for
// tests that run alone (SERIAL): it takes the focus from the windows of tests running beside, closing their editors.
bool focusIn(QWidget* widget);

// Answers the program's questions as they come, one answer each, and keeps their texts.
class Answers
{
public:
    explicit Answers(QList<QMessageBox::StandardButton> answers)
        : m_answers(answers)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || m_answers.isEmpty())
                return;
            texts << box->text();
            titles << box->windowTitle();
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            offered << buttons.join(QLatin1Char(','));
            if (QAbstractButton* button = box->button(m_answers.takeFirst()))
                button->click();
        });
        m_timer.start(10);
    }
    QStringList texts;
    QStringList titles;
    QStringList offered;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};

// The open file of that id, or null.
zor::config::File* fileWithId(const QString& id);

// The absolute path of the open file of that id, or empty.
QString pathOf(const QString& id);

// A file's bytes, or empty when it cannot be read.
QByteArray bytesOf(const QString& path);

// The pixels in which two pictures differ, over the area both cover.
int differingPixels(const QImage& a, const QImage& b);

// Whether two pictures are the same: both drawn (not null), of one size, no pixel differing. A failed grab or a
// picture of another size never passes for an unchanged one.
::testing::AssertionResult samePicture(const QImage& a, const QImage& b);

// The pixels that differ from the picture's top-left one: what was drawn on its background.
int inkPixels(const QImage& image);

// The current sheet as the user sees it, without the top cell's caption, whose colour only tells the focus.
QImage sheetBody(ZentrelMainWindow* window);

// The current sheet as drawn once the view threads are done (sheetBody): the same picture twice, a moment apart,
// within 8 s.
QImage settledSheet(ZentrelMainWindow* window);

// What the window's tool box draws once the dock is given room (the offscreen screen is small): its ink pixels;
// 0 when the window has no tool box or it is hidden. Its pages come later: for now its title and frame.
int toolBoxInk(ZentrelMainWindow* window);
// The picture of the file tool bar's button of the named action; a null picture when it has none.
QImage toolButtonPicture(ZentrelMainWindow* window, const char* action);

// The views of the window's sheets that show the file.
int viewsShowing(ZentrelMainWindow* window, const QString& fileId);

// The lines of a log that carry the start-up prefix, without it, in their order.
QStringList stepLines(const std::string& log, const char* threadName);

// The child of a tree's item whose text in the column is the text; null when none is.
inline QTreeWidgetItem* childWhere(QTreeWidgetItem* parent, int column, const QString& text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(column) == text)
            return parent->child(i);
    return nullptr;
}

} // namespace zor::shelltest
