/*
 * Shows a tree over the live preferences with no step to apply or undo, and on closing compares
 * the language with the one read when the dialog was built.
 */
#include "zentrelW6/dialogs/PreferenceDialog.h"

#include "commonUI/MessageBox.h"
#include "commonUI/ParamTreeView.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "zentrelW6/ShellTables.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives -1 without preferences or a language leaf, so two reads that both find nothing compare as
// equal.
int currentLanguage()
{
    zor::param::Transaction transaction;
    zor::param::Prefs* prefs = zor::param::Prefs::instance();
    return prefs && prefs->language() ? int(prefs->language()->get().value()) : -1;
}

} // namespace

PreferenceDialog::PreferenceDialog(QWidget* parent, const QString& name)
    : QDialog(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    setWindowTitle(tr("Preferences"));
    m_tree = new ParamTreeView(this, QStringLiteral("General preferences"));
    m_tree->setRootIsDecorated(false);
    m_tree->setMinimumHeight(260);
    layout->addWidget(m_tree);
    {
        zor::param::Transaction transaction;
        m_tree->setRoot(zor::param::Prefs::instance(), false);
        m_tree->setParams(zor::gui::preferenceDialogKeys);
        // Read before the user can edit anything, as the value closeEvent() compares with.
        m_initialLanguage = currentLanguage();
    }
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(close);
    // Goes through close(), so that the button also runs closeEvent().
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

PreferenceDialog::~PreferenceDialog() = default;

void PreferenceDialog::closeEvent(QCloseEvent* event)
{
    // Only the end state counts: a language changed and then changed back posts no message.
    if (currentLanguage() != m_initialLanguage)
        zor::gui::MessageBox::postMessage(QMessageBox::Information,
                                          tr("You need to restart the application to see these changes."));
    event->accept();
}
