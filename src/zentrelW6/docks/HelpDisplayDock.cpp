/*
 * Shows help in a dock with one text browser, which takes either ready rich text or the path of a
 * page in the application's resources. setHtml chooses between the two by how the text begins, and
 * clears the browser for an empty text.
 */
#include "zentrelW6/docks/HelpDisplayDock.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QKeySequence>
#include <QTextBrowser>
#include <QUrl>

HelpDisplayDock::HelpDisplayDock(QWidget* parent, const QString& name)
    : QDockWidget(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(name);
    m_browser->setObjectName(name + QStringLiteral("_browser"));
    setWindowTitle(tr("Help"));
    setWidget(m_browser);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_browser->setReadOnly(true);
    m_browser->setAlignment(Qt::AlignCenter);
    // Content that a page refers to by a relative name is also looked up here, in the directory
    // current when the dock is built.
    m_browser->setSearchPaths({QDir::currentPath()});
    m_browser->setLineWidth(2);
    toggleViewAction()->setIcon(QIcon(QStringLiteral(":/icons/menus/help_manual.png")));
    toggleViewAction()->setShortcut(QKeySequence::HelpContents);
}

HelpDisplayDock::~HelpDisplayDock() = default;

void HelpDisplayDock::setHtml(const QString& text)
{
    // An item without a help page asks with an empty text: "qrc:/" alone names no page.
    if (text.isEmpty()) {
        m_browser->clear();
        return;
    }
    if (text.startsWith(QLatin1String("<html>")))
        m_browser->setHtml(text);
    else
        m_browser->setSource(QUrl(QStringLiteral("qrc:/") + text));
}
