/*
 * Wraps the tool box of one file in a dock and ties it to the window: signals of the tool box are
 * passed on, refreshLayoutList is passed in. The title follows the file's name, and a close
 * request becomes the close-file command.
 */
#include "zentrelW6/docks/HInstrumentToolbar.h"

#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"

#include <QAction>
#include <QCloseEvent>

HInstrumentToolbar::HInstrumentToolbar(const QString& fileId, QWidget* parent, const QString& name)
    : QDockWidget(parent)
{
    setObjectName(name + QLatin1Char('_') + fileId);
    m_toolBox = new HInstrumentToolbarWidget(fileId, this, QStringLiteral("pwMainWidget"));
    m_toolBox->setVisible(true);
    connect(m_toolBox, &HInstrumentToolbarWidget::signalHelpWanted, this, &HInstrumentToolbar::signalHelpWanted);
    connect(m_toolBox, &HInstrumentToolbarWidget::setUpMessageChanged, this, &HInstrumentToolbar::setUpMessageChanged);
    setWidget(m_toolBox);
    setFocusPolicy(Qt::StrongFocus);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    {
        zor::param::Transaction guard;
        if (zor::config::File* file = zor::config::findOpenFile(fileId))
            file->connectAffected(this, SLOT(slotFileNameChanged()));
    }
    // Sets the first title. It needs m_toolBox in place, because fileId() asks the tool box.
    slotFileNameChanged();
    connect(this, &QDockWidget::visibilityChanged, this, &HInstrumentToolbar::slotSelected);
    connect(m_toolBox, &HInstrumentToolbarWidget::layoutFilesChanged, this, &HInstrumentToolbar::layoutFilesChanged);
    connect(this, &HInstrumentToolbar::refreshLayoutList, m_toolBox, &HInstrumentToolbarWidget::refreshLayoutList);
}

HInstrumentToolbar::~HInstrumentToolbar() = default;

QString HInstrumentToolbar::fileId() const
{
    return m_toolBox->fileId();
}

// A file that is not open gives "None", an open one without a name "New File". The name is
// assigned within the condition, so the last branch only replaces an empty one.
void HInstrumentToolbar::slotFileNameChanged()
{
    QString title;
    {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(fileId());
        if (!file)
            title = tr("None");
        else if ((title = file->get().fileName()).isEmpty())
            title = tr("New File");
    }
    setWindowTitle(title);
}

// QDockWidget also reports visibility when its tab is brought to the front, so choosing a tab
// moves the keyboard focus into its tool box.
void HInstrumentToolbar::slotSelected(bool visible)
{
    if (visible)
        m_toolBox->setFocus(Qt::OtherFocusReason);
}

void HInstrumentToolbar::closeEvent(QCloseEvent* event)
{
    // The dock stays: its close button is the close-file command, run once this event is over.
    if (QAction* close = zor::gui::Actions::action(QStringLiteral("file_closeFile"), this))
        QMetaObject::invokeMethod(close, "trigger", Qt::QueuedConnection);
    // Ignored even when no such action is found, so the dock never closes by itself.
    event->ignore();
}
