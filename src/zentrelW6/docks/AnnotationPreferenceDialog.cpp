/*
 * Shows the annotation preferences as an expanded tree in a dialog with a Close button. The
 * constructor looks up the "prefs" node in the parameter system and lays an AnnotationPrefsModel
 * over its annotationPrefs. Edits go from the tree through that model straight to the preferences,
 * so closing has nothing left to save.
 */
#include "zentrelW6/docks/AnnotationPreferenceDialog.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "zentrelW6/docks/AnnotationPrefsModel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

AnnotationPreferenceDialog::AnnotationPreferenceDialog(QWidget* parent, const QString& objectName)
    : QDialog(parent)
    , m_tree(new QTreeView(this))
{
    setObjectName(objectName);
    resize(500, 500);
    setWindowTitle(tr("Annotations Columns"));
    auto* layout = new QVBoxLayout(this);
    m_tree->setRootIsDecorated(true);
    m_tree->setMinimumHeight(230);
    {
        zor::param::Transaction guard;
        auto* prefs =
            dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
        if (prefs)
            m_tree->setModel(
                new AnnotationPrefsModel(&prefs->annotationPrefs, this, QStringLiteral("Annotations preferences")));
    }
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Expands the rows of the model present at this moment, so it has to follow setModel.
    m_tree->expandAll();
    layout->addWidget(m_tree);
    auto* close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

AnnotationPreferenceDialog::~AnnotationPreferenceDialog() = default;

void AnnotationPreferenceDialog::closeEvent(QCloseEvent* event)
{
    // Accepts in place of QDialog's own handler, which would go through reject().
    event->accept();
}
