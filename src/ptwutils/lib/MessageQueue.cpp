#include "ptwutils/lib/MessageQueue.h"

#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageBoxInternal.h"
#include "ptwutils/lib/MessagePresenter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QThread>

#include <exception>
#include <mutex>

namespace zor::gui {

namespace {

struct QueuedMessage
{
    int icon;
    QString text;
    QString title;
    QString details;
};

struct QueueState
{
    QueueState()
    {
        // Built during static initialisation in the main thread; should a worker thread come first, the proxy
        // still has to serve the GUI thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            proxy.moveToThread(app->thread());
    }

    // Guards queue, keys and presenter; never held while a box is open.
    std::mutex mutex;
    QList<QueuedMessage> queue;
    // Keys of the messages that are queued or being shown from the queue.
    QSet<QByteArray> keys;
    MessagePresenter* presenter = nullptr;
    // GUI thread only: the key of the box that MessageQueue::show has open.
    QByteArray onScreenKey;
    MessageBoxInternal::Proxy proxy;
};

QueueState& state()
{
    static QueueState s;
    return s;
}

// The process-wide queue exists before main runs, so its proxy belongs to the main thread.
[[maybe_unused]] const bool stateBuilt = (state(), true);

void invokeFlush(QueueState& s)
{
    QMetaObject::invokeMethod(&s.proxy, "flushQueue", Qt::QueuedConnection);
}

void logException(const char* where, const QString& text)
{
    HLogger::error(QStringLiteral("Exception received in %1 %2").arg(QLatin1String(where), text));
}

} // namespace

void MessageQueue::post(int icon, const QString& text, const QString& title, const QString& details)
{
    QueueState& s = state();
    const QByteArray messageKey = key(icon, text, details);
    const std::lock_guard lock(s.mutex);
    if (s.keys.contains(messageKey))
        return;
    // The first message of a batch asks for one flush; later ones join it.
    if (s.queue.isEmpty())
        invokeFlush(s);
    s.queue.append({icon, text, title, details});
    s.keys.insert(messageKey);
}

int MessageQueue::show(MessagePresenter& presenter, int icon, const QString& text, const QString& title,
                       const QString& details)
{
    QueueState& s = state();
    const QByteArray messageKey = key(icon, text, details);
    if (messageKey == s.onScreenKey)
        return Cancel;
    s.onScreenKey = messageKey;
    int result = Cancel;
    try {
        result = presenter.present(icon, text, title, details);
    } catch (const std::exception& e) {
        logException("zor::gui::MessageQueue::show", QString::fromLocal8Bit(e.what()));
    } catch (...) {
        logException("zor::gui::MessageQueue::show", QStringLiteral("unknown exception"));
    }
    {
        const std::lock_guard lock(s.mutex);
        s.keys.remove(messageKey);
    }
    s.onScreenKey.clear();
    return result;
}

QByteArray MessageQueue::key(int icon, const QString& text, const QString& details)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(text.toLocal8Bit());
    hash.addData(details.toLocal8Bit());
    hash.addData(QByteArray::number(icon));
    return hash.result();
}

void MessageQueue::setPresenter(MessagePresenter* presenter)
{
    QueueState& s = state();
    const std::lock_guard lock(s.mutex);
    s.presenter = presenter;
    // Messages posted before there was anyone to show them.
    if (presenter && !s.queue.isEmpty())
        invokeFlush(s);
}

MessagePresenter* MessageQueue::presenter()
{
    QueueState& s = state();
    const std::lock_guard lock(s.mutex);
    return s.presenter;
}

QObject* MessageQueue::proxy()
{
    return &state().proxy;
}

void postMessage(int icon, const QString& text, const QString& title, const QString& details)
{
    MessageQueue::post(icon, text, title, details);
}

void MessageBoxInternal::Proxy::flushQueue()
{
    QueueState& s = state();
    MessagePresenter* presenter = MessageQueue::presenter();
    if (!presenter)
        return;
    if (QObject* dialog = presenter->activeModalDialog()) {
        if (dialog->metaObject()->indexOfSignal("finished(int)") >= 0) {
            connect(dialog, SIGNAL(finished(int)), this, SLOT(flushQueue()),
                    static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
            return;
        }
    }
    QList<QueuedMessage> taken;
    {
        const std::lock_guard lock(s.mutex);
        taken.swap(s.queue);
    }
    while (!taken.isEmpty()) {
        presenter = MessageQueue::presenter();
        if (!presenter) {
            // Uninstalled during the batch: what is left waits for the next presenter, in order.
            const std::lock_guard lock(s.mutex);
            taken.append(s.queue);
            taken.swap(s.queue);
            return;
        }
        const QueuedMessage message = taken.takeFirst();
        MessageQueue::show(*presenter, message.icon, message.text, message.title, message.details);
    }
}

} // namespace zor::gui
