#include "commonUI/ParamTreeView.h"

#include "commonUI/HelpPage.h"
#include "commonUI/ModelSortFilter.h"
#include "commonUI/ParamItemDelegate.h"
#include "config/ConfigModel.h"
#include "param/Action.h"
#include "param/model/Model.h"
#include "param/Transaction.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

ParamTreeView::ParamTreeView(QWidget* parent, const QString& objectName)
    : BaseTreeView(parent, objectName)
{
    QFont viewFont = QApplication::font();
    viewFont.setFamily(QStringLiteral("DejaVu Sans"));
    viewFont.setPointSize(8);
    setFont(viewFont);
    setAlternatingRowColors(true);
    m_delegate = new zor::param::ParamItemDelegate(this, 28);
    setItemDelegateForColumn(1, m_delegate);
    setIndentation(10);
    setUniformRowHeights(true);
    setWordWrap(true);
    {
        zor::param::Transaction guard;
        static const QList<QByteArray> columns = {QByteArrayLiteral("uiNameLong"), QByteArrayLiteral("value")};
        m_sourceModel = new zor::config::ConfigModel(nullptr, this, QStringLiteral("%1 sourceModel").arg(objectName));
        m_sourceModel->setPropertyColumns(columns);
        m_sourceModel->setDisplayOption(1);
        m_proxyModel = new zor::param::ModelSortFilter(this, objectName + QStringLiteral(" proxyModel"), m_sourceModel);
        m_sourceModel->setParent(m_proxyModel);
        setModel(m_proxyModel);
    }
    // The edit slot's own form, without its warning for rows that have no editor (booleans, categories).
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { edit(index, AllEditTriggers, nullptr); });
    // A command row (a file's action) runs its command when activated, outside any transaction: it may ask.
    connect(this, &QAbstractItemView::activated, this, [](const QModelIndex& index) {
        QPointer<zor::param::Action> command;
        {
            zor::param::Transaction guard;
            command =
                qobject_cast<zor::param::Action*>(index.data(zor::param::Model::ParamRole).value<zor::param::Param*>());
        }
        if (command)
            command->trigger();
    });
    setDragDropMode(DragOnly);
    setDragEnabled(true);
}

ParamTreeView::~ParamTreeView() = default;

void ParamTreeView::setFilterEnabled(bool on)
{
    QAbstractItemModel* wanted = on ? static_cast<QAbstractItemModel*>(m_proxyModel) : m_sourceModel;
    if (model() != wanted)
        setModel(wanted);
}

namespace {

// The view whose help page is on show: the last that sent one.
QPointer<ParamTreeView> helpShownBy;

} // namespace

void ParamTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    BaseTreeView::dataChanged(topLeft, bottomRight, roles);
    const QModelIndex current = currentIndex();
    if (helpShownBy != this || !current.isValid() || !topLeft.isValid() || current.parent() != topLeft.parent() ||
        current.row() < topLeft.row() || current.row() > bottomRight.row())
        return;
    m_helpIfChanged = true;
    showHelp(current);
    m_helpIfChanged = false;
}

void ParamTreeView::showHelp(const QModelIndex& index)
{
    const QString file = index.data(zor::param::Model::HelpFileRole).toString();
    const QModelIndex row = index.siblingAtColumn(0);
    auto* param = row.data(zor::param::Model::ParamRole).value<zor::param::Param*>();
    // A help text of its own (a page's list of rows); a row without parameter keeps what it names.
    if (!param || file.startsWith(QLatin1String("<html>"), Qt::CaseInsensitive)) {
        helpShownBy = this;
        m_helpSent = file;
        Q_EMIT signalHelpWanted(file);
        return;
    }
    // Made from the row as it stands in this file: its own name, unit, limits and owner, whatever page it shares.
    QModelIndex page = row;
    while (page.parent().isValid())
        page = page.parent();
    zor::gui::HelpRow help;
    help.param = param;
    help.name = row.data(Qt::DisplayRole).toString();
    help.category = page.data(zor::param::Model::MenuCategoryRole).toBool() && page != row
                        ? page.data(Qt::DisplayRole).toString()
                        : QString();
    help.traits = row.data(zor::param::Model::TraitsRole);
    QString html;
    {
        zor::param::Transaction guard;
        html = zor::gui::helpPageHtml(help);
    }
    // A change of the row that leaves its page as it was sends nothing.
    if (m_helpIfChanged && html == m_helpSent)
        return;
    helpShownBy = this;
    m_helpSent = html;
    Q_EMIT signalHelpWanted(html);
}

void ParamTreeView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex value = currentIndex().siblingAtColumn(1);
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && value.isValid() &&
        m_delegate->editorEvent(event, model(), viewOptions(), value)) {
        update(value);
        event->accept();
        return;
    }
    BaseTreeView::keyPressEvent(event);
}

void ParamTreeView::resizeEvent(QResizeEvent* event)
{
    const int width = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    const int columns = header()->count();
    if (columns == 1) {
        setColumnWidth(0, width);
    } else if (columns == 2) {
        setColumnWidth(0, width / 2);
        setColumnWidth(1, width - columnWidth(0));
    }
    QTreeView::resizeEvent(event);
}
