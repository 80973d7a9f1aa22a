/*
 * Keeps the names of a list's items and an index into them, and shows the item at that index in a
 * parameter tree. A variant calls bindToFile from its constructor, which watches the list; a
 * change then comes back through slotListChanged, which rebuilds the names, and
 * updateParamTreeView, which redraws. The arrows and selectItem only move the index and redraw.
 * Load, Save and Delete act on the current item and Add on the list, through virtual methods that
 * do nothing until a variant overrides them.
 */
#include "zentrelW6/docks/ParamListView.h"

#include "commonUI/ParamTreeView.h"
#include "config/file/FileList.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* arrowButton(const char* icon, QWidget* parent)
{
    auto* button = new QPushButton(QIcon(QLatin1String(icon)), QString(), parent);
    button->setMaximumWidth(40);
    return button;
}

QPushButton* actionButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // An explicit minimum replaces the one Qt derives from the text, so a long translated label
    // does not keep the page from being narrowed.
    button->setMinimumWidth(10);
    return button;
}

} // namespace

ParamListView::ParamListView(const QString& fileId, QWidget* parent, const QString& name)
    : QWidget(parent)
    , m_left(arrowButton(":/icons/menus/backward.png", this))
    , m_title(new QLabel(this))
    , m_right(arrowButton(":/icons/menus/forward.png", this))
    , m_tree(new ParamTreeView(this, name))
    , m_fileId(fileId)
    , m_load(actionButton(tr("Load"), this))
    , m_save(actionButton(tr("Save"), this))
    , m_add(actionButton(tr("Add"), this))
    , m_delete(actionButton(tr("Delete"), this))
{
    setObjectName(name);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumWidth(0);
    m_title->setMaximumHeight(40);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_left);
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_right);
    layout->addLayout(titleRow);
    layout->addWidget(m_tree);
    auto* buttons = new QVBoxLayout;
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addWidget(m_delete);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_load);
    fileRow->addWidget(m_save);
    buttons->addLayout(addRow);
    buttons->addLayout(fileRow);
    layout->addLayout(buttons);

    connect(m_tree, &ParamTreeView::signalHelpWanted, this, &ParamListView::signalHelpWanted);
    connect(m_left, &QPushButton::clicked, this, &ParamListView::slotLeftButtonClicked);
    connect(m_right, &QPushButton::clicked, this, &ParamListView::slotRightButtonClicked);
    connect(m_load, &QPushButton::clicked, this, &ParamListView::slotLoadFromDb);
    connect(m_save, &QPushButton::clicked, this, &ParamListView::slotSaveToDb);
    connect(m_add, &QPushButton::clicked, this, &ParamListView::slotAdd);
    connect(m_delete, &QPushButton::clicked, this, &ParamListView::slotDelete);
    // The four action buttons start hidden. The variant's constructor sets them through
    // bindToFile, since the overrides that it needs cannot be reached from this constructor.
    setButtonsState(false, false, false);
}

ParamListView::~ParamListView() = default;

// The loadDisabled flag acts on Load alone. Save stays usable, so an item of an analysis file can
// still be written out.
void ParamListView::setButtonsState(bool showLoadSave, bool loadDisabled, bool showAddDelete)
{
    m_load->setVisible(showLoadSave);
    m_save->setVisible(showLoadSave);
    m_add->setVisible(showAddDelete);
    m_delete->setVisible(showAddDelete);
    m_load->setEnabled(!loadDisabled);
}

void ParamListView::setAddEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
}

void ParamListView::setAddVisible(bool visible)
{
    m_add->setVisible(visible);
}

void ParamListView::setDeleteEnabled(bool enabled)
{
    m_delete->setEnabled(enabled);
}

// A name that is not among the stored names leaves the current item as it is, so the names have to
// be rebuilt before a newly added item is selected.
void ParamListView::selectItem(const QString& name)
{
    const int index = m_itemNames.indexOf(name);
    if (index < 0)
        return;
    m_index = index;
    updateParamTreeView();
}

void ParamListView::setTreeParams(const QStringList& paths)
{
    m_tree->setParams(paths);
}

// The comparison ignores case: with ".utprobe", "a.UTPROBE" stays as it is, "a" becomes
// "a.utprobe" and "a.txt" becomes "a.txt.utprobe".
QString ParamListView::withSuffix(const QString& fileName, const QString& suffix)
{
    if (fileName.endsWith(suffix, Qt::CaseInsensitive))
        return fileName;
    return fileName + suffix;
}

QString ParamListView::databaseFolder(const QString& folder)
{
    // The two parts are joined without a separator, so the folder has to begin with one: "/home/u"
    // and "/db" give "/home/u/db".
    const QString path = QDir::currentPath() + folder;
    QDir().mkpath(path);
    return path;
}

void ParamListView::slotListChanged()
{
    try {
        zor::param::Transaction guard;
        // The names are cleared before the list is fetched. When itemList throws, the tree keeps
        // its last rows, but the arrows and Load, Save and Delete find no current item.
        m_itemNames.clear();
        if (zor::param::ParamList* list = itemList()) {
            for (zor::param::Param* item : list->children()) {
                m_itemNames.append(item->objectName());
                item->connectAffected(this, SLOT(updateParamTreeView()));
            }
        }
    } catch (const zor::Exception&) {
        // The file has gone: the view keeps what it shows.
        return;
    }
    // The index is kept by position, not by name. With three items and index 2, removing one
    // leaves two, so the index falls back to 0; an index still in range then shows whichever item
    // has moved there.
    if (!m_itemNames.isEmpty() && (m_index < 0 || m_index >= m_itemNames.size()))
        m_index = 0;
    updateParamTreeView();
}

void ParamListView::updateParamTreeView()
{
    if (!hasCurrent())
        return;
    try {
        zor::param::Transaction guard;
        const QString name = m_itemNames.at(m_index);
        m_title->setText(itemTitle(name));
        m_tree->setRoot(zor::param::System::instance(), false);
        m_tree->setFileId(m_fileId);
        zor::param::ParamList* list = itemList();
        zor::param::Param* item = list ? (*list)[name] : nullptr;
        if (item)
            m_tree->setParams(itemParams(item));
    } catch (const zor::Exception&) {
        // An item gone since the last rebuild: the next rebuild follows.
    }
}

void ParamListView::slotLeftButtonClicked()
{
    if (m_itemNames.isEmpty())
        return;
    // Wraps around at the front: with three items, 0 goes to 2 and 2 goes to 1. An index outside
    // the list also lands on the last item.
    m_index = m_index <= 0 || m_index > m_itemNames.size() ? m_itemNames.size() - 1 : m_index - 1;
    updateParamTreeView();
}

void ParamListView::slotRightButtonClicked()
{
    if (m_itemNames.isEmpty())
        return;
    // Wraps around at the end: with three items, 2 goes to 0 and 0 goes to 1. An unset index of -1
    // starts at 0.
    m_index = m_index < 0 || m_index >= m_itemNames.size() - 1 ? 0 : m_index + 1;
    updateParamTreeView();
}

void ParamListView::slotLoadFromDb()
{
    if (hasCurrent())
        loadItem(m_itemNames.at(m_index));
}

void ParamListView::slotSaveToDb()
{
    if (hasCurrent())
        saveItem(m_itemNames.at(m_index));
}

void ParamListView::slotAdd()
{
    addItem();
}

void ParamListView::slotDelete()
{
    if (hasCurrent())
        deleteItem(m_itemNames.at(m_index));
}

void ParamListView::loadItem(const QString&) {}

void ParamListView::saveItem(const QString&) {}

void ParamListView::addItem() {}

void ParamListView::deleteItem(const QString&) {}

bool ParamListView::watchList()
{
    zor::param::Transaction guard;
    zor::param::ParamList* list = itemList();
    list->connectAffected(this, SLOT(slotListChanged()));
    return zor::config::openFile(m_fileId).isAnalysis();
}

void ParamListView::bindToFile(bool loadSave, bool addDelete)
{
    // A file that cannot be reached counts as an analysis file. With (true, true), a live file
    // shows all four buttons with Load enabled; an analysis file shows Load greyed and Save, and
    // hides Add and Delete.
    bool analysis = true;
    try {
        analysis = watchList();
        slotListChanged();
    } catch (const zor::Exception&) {
        analysis = true;
    }
    setButtonsState(loadSave, analysis, addDelete && !analysis);
}
