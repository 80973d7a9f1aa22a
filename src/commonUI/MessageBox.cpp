/*
 * Shows message boxes along two routes. Notices go through MessageQueue, which calls back into the
 * one WidgetPresenter to build and run the box; questions build their own box and do not touch the
 * queue. Both routes end in runBox, which blocks until the box is closed and turns the result into
 * a standard button. The show event is the common point where a box opened during a transaction is
 * written to the log.
 */
#include "commonUI/MessageBox.h"

#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMetaType>

namespace zor::gui {

namespace {

void registerIconType()
{
    // A local static, so the registration runs once even when several threads post their first
    // message together.
    static const int id = qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    Q_UNUSED(id)
}

// Shows the box modally in front of everything; answers the standard button clicked, or the fallback when the
// box could not be run or was ended without a button.
QMessageBox::StandardButton runBox(MessageBox& box, QMessageBox::StandardButton fallback)
{
    box.show();
    box.raise();
    box.activateWindow();
    if (box.exec() == -1)
        return fallback;
    // Closing the box by Escape counts as clicking its escape button. A box with Ok alone
    // therefore answers Ok, not the fallback.
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : fallback;
}

class WidgetPresenter : public MessagePresenter
{
public:
    // Null when no modal widget is active, and also when the active one is not a QDialog.
    QObject* activeModalDialog() const override { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

    int present(int icon, const QString& text, const QString& title, const QString& details) override
    {
        MessageBox box(static_cast<QMessageBox::Icon>(icon), title, text, QMessageBox::Ok);
        // Tests for null, not for empty: the default QString() leaves the details part out.
        if (!details.isNull())
            box.setDetailedText(details);
        return runBox(box, QMessageBox::Cancel);
    }
};

WidgetPresenter& widgetPresenter()
{
    // One instance for the whole program, made on first use. The queue is given its address, so it
    // must not be a temporary or belong to a box.
    static WidgetPresenter presenter;
    return presenter;
}

} // namespace

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                       Qt::WindowFlags flags)
    : QMessageBox(icon, title.isEmpty() ? QCoreApplication::applicationName() : title, text, buttons, nullptr,
                  flags ? flags : Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{}

void MessageBox::postMessage(int icon, const QString& text, const QString& title, const QString& details)
{
    // Needed here as well as in installQueuePresenter, which is skipped when a presenter is
    // already set.
    registerIconType();
    if (!MessageQueue::presenter())
        installQueuePresenter();
    MessageQueue::post(icon, text, title, details);
}

QMessageBox::StandardButton MessageBox::showMessage(int icon, const QString& text, const QString& title,
                                                    const QString& details)
{
    // Hands its presenter over with the call, so it works whether or not installQueuePresenter has
    // run.
    return static_cast<StandardButton>(MessageQueue::show(widgetPresenter(), icon, text, title, details));
}

QMessageBox::StandardButton MessageBox::error(const QString& text, const QString& title, const QString& details)
{
    // The translated word replaces an empty title before the box is built; otherwise the
    // constructor would put the application name there. The two functions below do the same.
    return showMessage(Critical, text, title.isEmpty() ? tr("Error") : title, details);
}

QMessageBox::StandardButton MessageBox::warning(const QString& text, const QString& title, const QString& details)
{
    return showMessage(Warning, text, title.isEmpty() ? tr("Warning") : title, details);
}

QMessageBox::StandardButton MessageBox::information(const QString& text, const QString& title, const QString& details)
{
    return showMessage(Information, text, title.isEmpty() ? tr("Information") : title, details);
}

QMessageBox::StandardButton MessageBox::question(const QString& text, const QString& title,
                                                 StandardButton defaultButton)
{
    return ask(text, title.isEmpty() ? tr("Question") : title, Yes | No, defaultButton, QString());
}

QMessageBox::StandardButton MessageBox::ask(const QString& text, const QString& title, StandardButtons buttons,
                                            StandardButton defaultButton, const QString& details)
{
    MessageBox box(Question, title, text, buttons);
    box.setDefaultButton(defaultButton);
    if (!details.isNull())
        box.setDetailedText(details);
    // No is the fallback whatever buttons were asked for: a box with Ok and Cancel that could not
    // be run still answers No, so callers must allow for it.
    return runBox(box, No);
}

void MessageBox::installQueuePresenter()
{
    registerIconType();
    MessageQueue::setPresenter(&widgetPresenter());
}

void MessageBox::showEvent(QShowEvent* event)
{
    // A modal wait with the parameter lock held stalls every other thread that needs the tree.
    if (zor::param::Transaction::isOwnedByCurrentThread()) {
        // The case is only logged, with the call stack to show who opened the box; the box still
        // appears.
        HLogger::error(
            QStringLiteral("\nMAJOR ERROR, cannot show modal message during a transaction !!!!!!!!!!!!!!!!!\n"));
        HLogger::error(zor::Exception::backtrace(30).join(QLatin1Char('\n')));
    }
    QMessageBox::showEvent(event);
}

void MessageBox::hideEvent(QHideEvent* event)
{
    QMessageBox::hideEvent(event);
}

} // namespace zor::gui
