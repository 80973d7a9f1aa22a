/*
 * Turns a change of a palette option or of a default palette into a question for the user, and
 * writes the answer back to the views and the preferences. Signals from the parameters arrive at
 * the public slots, which catch exceptions and hand over to viewPaletteChanged or defaultChanged.
 * Those read the state inside a transaction, close it, ask through the installed hook, and open a
 * new transaction for the writes. While the monitor writes, its connections to the parameters it
 * changes are taken down, so that the changes do not raise further questions.
 */
#include "session/view/PaletteMonitor.h"

#include "config/file/File.h"
#include "config/prefs/Prefs.h"
#include "param/leaf/LeafTEnum.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Session.h"
#include "session/view/View2dData.h"

#include <QCoreApplication>

#include <mutex>

namespace zor::session {

namespace {

PaletteMonitor* paletteMonitorInstance = nullptr;

std::mutex& paletteMonitorHookMutex()
{
    // The mutex and the hook are built on first use, so a hook can be installed before the monitor
    // exists.
    static std::mutex mutex;
    return mutex;
}

PaletteMonitor::QuestionHook& paletteMonitorHook()
{
    static PaletteMonitor::QuestionHook hook;
    return hook;
}

// Every 2D view model of the open files, or of one session.
QList<View2dData*> paletteMonitorViews(const Session* only = nullptr)
{
    QList<View2dData*> views;
    // Without a parameter system or its file list there are no views, so callers get an empty list
    // instead of an error.
    if (!param::System::exists())
        return views;
    const param::Param* files = param::System::instance()->findChild(param::filesName);
    if (!files)
        return views;
    for (param::Param* item : files->children()) {
        auto* file = dynamic_cast<config::File*>(item);
        auto* session = file ? dynamic_cast<Session*>(&file->session()) : nullptr;
        if (!session || (only && session != only))
            continue;
        for (param::Param* item : session->views.children()) {
            if (auto* view = dynamic_cast<View2dData*>(item))
                views.append(view);
        }
    }
    return views;
}

int paletteMonitorMode(const View2dData* view)
{
    return int(view->options.depthPathMode.get().value());
}

QString paletteMonitorModeName(int mode)
{
    using Mode = ViewOptions2dData::DepthAmplitudeValue;
    const QByteArray name = Mode(enums::viewoptions::DepthAmplitude::E(mode)).toString().toUtf8();
    return QCoreApplication::translate("List_Member", name.constData());
}

config::Prefs* paletteMonitorPrefs()
{
    return dynamic_cast<config::Prefs*>(param::Prefs::instance());
}

param::LeafT<BaseType<QString>>* paletteMonitorDefault(config::Prefs* prefs, int mode)
{
    if (!prefs)
        return nullptr;
    // Any mode from DEPTH_MODE upwards shares the depth default; lower ones use the general
    // palette. Null prefs give null, which callers must test.
    if (mode >= enums::viewoptions::DepthAmplitude::DEPTH_MODE)
        return &prefs->defaultDepthPalette;
    return &prefs->defaultPalette;
}

QString paletteMonitorText(const char* text)
{
    return QCoreApplication::translate("zor::session::PaletteMonitor", text);
}

int paletteMonitorAsk(const QString& text, const QList<PaletteMonitor::Question::Button>& buttons, int defaultButton)
{
    PaletteMonitor::Question question{4 /* QMessageBox::Question */,
                                      paletteMonitorText("Apply palette"),
                                      text,
                                      buttons,
                                      defaultButton,
                                      Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint};
    // The hook is copied under the lock and called after its release: std::mutex is not recursive,
    // so a hook that called setQuestionHook would otherwise deadlock, and a long-open question
    // would block other threads that install one. Without a hook the answer is noRole, so nothing
    // gets applied.
    PaletteMonitor::QuestionHook hook;
    {
        const std::lock_guard locker(paletteMonitorHookMutex());
        hook = paletteMonitorHook();
    }
    return hook ? hook(question) : PaletteMonitor::noRole;
}

PaletteMonitor::Question::Button paletteMonitorYes()
{
    return {paletteMonitorText("Yes"), PaletteMonitor::yesRole, 0x00004000};
}

PaletteMonitor::Question::Button paletteMonitorNo()
{
    return {paletteMonitorText("No"), PaletteMonitor::noRole, 0x00010000};
}

} // namespace

PaletteMonitor::PaletteMonitor()
{
    // instance() relies on this assignment, as it discards the result of new.
    paletteMonitorInstance = this;
    connectPreferences();
}

PaletteMonitor::~PaletteMonitor()
{
    // An exception leaving a destructor would end the program, so it is logged here.
    try {
        disconnectPreferences();
        for (View2dData* view : paletteMonitorViews())
            disconnectOptions(view);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in PaletteMonitor::~PaletteMonitor: ") + e.message());
    }
    // Cleared last: disconnectOptions calls instance(), which would create a second monitor if the
    // pointer were already null.
    if (paletteMonitorInstance == this)
        paletteMonitorInstance = nullptr;
}

PaletteMonitor* PaletteMonitor::instance()
{
    if (!paletteMonitorInstance)
        new PaletteMonitor();
    return paletteMonitorInstance;
}

void PaletteMonitor::setQuestionHook(QuestionHook hook)
{
    const std::lock_guard locker(paletteMonitorHookMutex());
    paletteMonitorHook() = std::move(hook);
}

void PaletteMonitor::connectPreferences()
{
    param::Transaction guard;
    config::Prefs* prefs = paletteMonitorPrefs();
    if (!prefs)
        return;
    prefs->defaultPalette.connectAffected(this, SLOT(defaultAmpPaletteChanged()));
    prefs->defaultDepthPalette.connectAffected(this, SLOT(defaultDepthPaletteChanged()));
}

void PaletteMonitor::disconnectPreferences()
{
    param::Transaction guard;
    config::Prefs* prefs = paletteMonitorPrefs();
    if (!prefs)
        return;
    // The null signal matches whatever signal connectAffected used; naming the slot leaves other
    // connections to this object in place.
    QObject::disconnect(&prefs->defaultPalette, nullptr, this, SLOT(defaultAmpPaletteChanged()));
    QObject::disconnect(&prefs->defaultDepthPalette, nullptr, this, SLOT(defaultDepthPaletteChanged()));
}

void PaletteMonitor::connectOptions(View2dData* view)
{
    if (!view)
        return;
    param::Transaction guard;
    if (view->options.palette.enabled)
        view->options.palette.connectAffected(instance(), SLOT(paletteChanged()));
}

void PaletteMonitor::disconnectOptions(View2dData* view)
{
    if (!view)
        return;
    QObject::disconnect(&view->options.palette, nullptr, instance(), SLOT(paletteChanged()));
}

void PaletteMonitor::applyToViews(const QString& palette, int mode)
{
    param::Transaction guard;
    const QList<View2dData*> views = paletteMonitorViews();
    for (View2dData* view : views) {
        // Every view is disconnected, also those of another mode or with a locked option, so that
        // the reconnecting loop below cannot double a connection.
        disconnectOptions(view);
        auto& option = view->options.palette;
        // Views that already show the palette are left out, so no needless change is recorded.
        if (paletteMonitorMode(view) == mode && option.enabled && !option.isLocked() &&
            QString(option.get()) != palette)
            option.setValue(BaseType<QString>(palette));
    }
    // The commit comes before the reconnection; the other way round, these writes could reach
    // paletteChanged and start the questions again.
    guard.validateAndCommitOrCancel();
    for (View2dData* view : views)
        connectOptions(view);
}

int PaletteMonitor::askApplyDefault(int mode)
{
    bool any = false;
    {
        // The inner braces end the transaction before the question, which may stay open for long.
        param::Transaction guard;
        for (View2dData* view : paletteMonitorViews()) {
            if (paletteMonitorMode(view) == mode && view->options.palette.enabled) {
                any = true;
                break;
            }
        }
    }
    if (!any)
        return noRole;
    const QString text =
        paletteMonitorText("Would you like to apply this palette to all %1 views?").arg(paletteMonitorModeName(mode));
    return paletteMonitorAsk(text, {paletteMonitorYes(), paletteMonitorNo()}, 0);
}

void PaletteMonitor::paletteChanged()
{
    try {
        // sender() is only valid while the slot runs, so it is read here and passed on.
        viewPaletteChanged(sender());
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in PaletteMonitor::paletteChanged: ") + e.message());
    }
}

void PaletteMonitor::viewPaletteChanged(QObject* sender)
{
    // The sender may be gone by the time the queued call runs: it is looked up, never dereferenced.
    View2dData* view = nullptr;
    int mode = 0;
    bool others = false;
    bool differs = false;
    {
        param::Transaction guard;
        const QList<View2dData*> all = paletteMonitorViews();
        for (View2dData* candidate : all) {
            if (static_cast<QObject*>(&candidate->options.palette) == sender) {
                view = candidate;
                break;
            }
        }
        if (!view)
            return;
        mode = paletteMonitorMode(view);
        // Views of the same session decide only which question is asked; applyToViews itself
        // covers every open file.
        for (View2dData* other : paletteMonitorViews(view->session())) {
            if (other != view && paletteMonitorMode(other) == mode && other->options.palette.enabled) {
                others = true;
                break;
            }
        }
        const auto* fallback = paletteMonitorDefault(paletteMonitorPrefs(), mode);
        differs = !fallback || QString(view->options.palette.get()) != QString(fallback->get());
    }
    // Nothing is left to offer when the palette already is the default and no other view could
    // take it over.
    if (!differs && !others)
        return;
    const QString modeName = paletteMonitorModeName(mode);
    int answer = noRole;
    // Example: with two enabled depth views in the session, changing one offers Yes, Yes with set
    // as Default, and No, and button 0, Yes, is the default button. With a single depth view only
    // Set as Default and No are offered, and button 1, No, is the default button.
    if (others) {
        const QString text = paletteMonitorText("Would you like to apply this palette to all %1 views?").arg(modeName);
        answer = paletteMonitorAsk(
            text,
            {paletteMonitorYes(), {paletteMonitorText("Yes, and set as Default"), applyRole, 0}, paletteMonitorNo()},
            0);
    } else {
        const QString text =
            paletteMonitorText("Would you like to apply this palette to all %1 views in the future?").arg(modeName);
        answer = paletteMonitorAsk(text, {{paletteMonitorText("Set as Default"), applyRole, 0}, paletteMonitorNo()}, 1);
    }
    if (answer != yesRole && answer != applyRole)
        return;
    param::Transaction guard;
    // The view may have closed while the question was open.
    bool present = false;
    for (View2dData* candidate : paletteMonitorViews())
        present = present || candidate == view;
    if (!present)
        return;
    // Read again here, so a change made while the question was open is the one applied. The mode,
    // however, is the one found before the question.
    const QString palette = view->options.palette.get();
    applyToViews(palette, mode);
    if (answer != applyRole)
        return;
    // Otherwise storing the new default would call defaultChanged and ask about the same palette
    // again.
    disconnectPreferences();
    if (auto* fallback = paletteMonitorDefault(paletteMonitorPrefs(), mode)) {
        if (!fallback->isLocked() && QString(fallback->get()) != palette)
            fallback->setValue(BaseType<QString>(palette));
    }
    guard.validateAndCommitOrCancel();
    connectPreferences();
}

void PaletteMonitor::defaultChanged(int mode)
{
    // The question is asked before the transaction opens; noRole also comes back when no open view
    // has the mode.
    if (askApplyDefault(mode) != yesRole)
        return;
    param::Transaction guard;
    const auto* fallback = paletteMonitorDefault(paletteMonitorPrefs(), mode);
    if (fallback)
        applyToViews(fallback->get(), mode);
}

void PaletteMonitor::defaultAmpPaletteChanged()
{
    try {
        defaultChanged(enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in PaletteMonitor::defaultAmpPaletteChanged: ") +
                       e.message());
    }
}

void PaletteMonitor::defaultDepthPaletteChanged()
{
    try {
        defaultChanged(enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in PaletteMonitor::defaultDepthPaletteChanged: ") +
                       e.message());
    }
}

} // namespace zor::session
