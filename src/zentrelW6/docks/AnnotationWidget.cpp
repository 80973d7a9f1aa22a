/*
 * Keeps the annotation table and the cursors in the views in step. setAnnotationIds supplies the
 * rows and remembers their parameter paths, and the other methods rely on row i standing for path
 * i. A click goes from the row to the annotation's name, its view and that view's cursor manager;
 * slotCursorChanged goes the other way and selects the row. Deletion finds the view by the same
 * lookup, viewOfAnnotation.
 */
#include "zentrelW6/docks/AnnotationWidget.h"

#include "commonUI/ModelSortFilter.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "hreports/csv/AnnotationTableCSVDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/docks/AnnotationModel.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QTimer>

AnnotationWidget::AnnotationWidget(QWidget* parent)
    : QDockWidget(parent)
    , m_table(new AnnotationTableView(this))
    , m_fitColumns(new QTimer(this))
{
    setObjectName(QStringLiteral("AnnotationWidget"));
    setWindowTitle(tr("Annotations"));
    {
        zor::param::Transaction guard;
        auto* source = new AnnotationModel(zor::param::System::instance(), nullptr, QString());
        auto* filter = new zor::param::ModelSortFilter(this, QString(), source);
        // The filter needs the source when it is built, so the source starts without a parent and
        // is handed over afterwards. Deleting the filter then deletes both.
        source->setParent(filter);
        m_table->setModel(filter);
    }
    setWidget(m_table);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_fitColumns->setSingleShot(true);
    // With a single shot at interval 0, the columns are fitted once control is back in the event
    // loop, however many changes came before.
    m_fitColumns->setInterval(0);
    connect(m_fitColumns, &QTimer::timeout, m_table, &QTableView::resizeColumnsToContents);
    connect(m_table, &QAbstractItemView::clicked, this, &AnnotationWidget::selectCursor);
    toggleViewAction()->setIcon(QIcon(QStringLiteral(":/icons/menus/measurements/annotations.png")));
    toggleViewAction()->setShortcut(QKeySequence(QStringLiteral("F5")));
}

AnnotationWidget::~AnnotationWidget()
{
    QAbstractItemModel* filter = m_table->model();
    // The table lets go of the model first, so that it does not react to the model's destruction.
    m_table->setModel(nullptr);
    delete filter;
}

// Follows the annotation from the open file's session to its owner view and on to the HView on
// screen. Null means that some step failed, an exception included. viewId is written only once the
// view's data is found, so callers should use it only with a non-null result.
HView* AnnotationWidget::viewOfAnnotation(const QString& name, QString* viewId) const
{
    const QString fileId = ZentrelMainWindow::fileIdOf(const_cast<AnnotationWidget*>(this));
    if (fileId.isEmpty() || name.isEmpty())
        return nullptr;
    try {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(fileId);
        if (!file)
            return nullptr;
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        // Checked first, so that the lookup by name below is made only for an existing child.
        if (!session || !session->annotations.hasChild(name))
            return nullptr;
        auto* annotation = dynamic_cast<zor::session::Cursor*>(session->annotations[name]);
        if (!annotation)
            return nullptr;
        auto* model = dynamic_cast<zor::session::View2dData*>(annotation->ownerView.item());
        if (!model)
            return nullptr;
        *viewId = model->objectName();
        return qobject_cast<HView*>(model->hview());
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

void AnnotationWidget::selectCursor(const QModelIndex& index)
{
    // The row indexes m_annotationIds below, so a row beyond the list is ignored.
    if (!index.isValid() || index.row() >= m_annotationIds.size())
        return;
    // The last part of the path is the annotation's name: "a/b/Box1" gives "Box1".
    const QString name = m_annotationIds.at(index.row()).split(QLatin1Char('/')).last();
    QString viewId;
    HView* view = viewOfAnnotation(name, &viewId);
    if (!view)
        return;
    ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(this);
    Sheet* sheet =
        window && window->tabWidget() ? window->tabWidget()->sheet(window->tabWidget()->currentIndex()) : nullptr;
    // Only a view of the sheet in front is brought into view.
    if (!sheet || !sheet->focusView(viewId))
        return;
    // A negative index means the view has no cursor of that name, and its current cursor stays as
    // it is.
    const int cursor = view->cursorManager().indexOfCursor(name);
    if (cursor >= 0)
        view->cursorManager().setCurrentCursor(cursor);
}

void AnnotationWidget::setAnnotationIds(QStringList ids)
{
    if (auto* filter = qobject_cast<zor::param::ModelSortFilter*>(m_table->model())) {
        filter->setParams(ids);
        // A row reads its box's place and statistics when it is painted, and they change below the box (the view
        // publishes the statistics later, from its rendering thread): the table repaints after each committed change
        // of a box, which leaves an open editor alone.
        zor::param::Transaction guard;
        for (const QString& id : qAsConst(ids))
            if (zor::param::Param* annotation = zor::param::Param::findByPath(id)) {
                annotation->connectAffectedRecursive(m_table->viewport(), SLOT(update()));
                // The texts widen as the measures come (a reopened file's rows start as "--"): the columns follow.
                annotation->connectAffectedRecursive(this, SLOT(fitColumnsSoon()));
            }
    }
    // Ids that findByPath did not resolve are kept too, so that positions in the list still match
    // those handed to the filter.
    m_annotationIds = ids;
    m_table->resizeColumnsToContents();
}

void AnnotationWidget::fitColumnsSoon()
{
    // A timer already running is not restarted, so a steady stream of changes cannot keep putting
    // the fit off.
    if (!m_fitColumns->isActive())
        m_fitColumns->start();
}

void AnnotationWidget::slotCursorChanged(QString fileId, QString cursorName)
{
    m_cursor = QStringList{fileId, cursorName};
    for (int row = 0; row < m_annotationIds.size(); ++row) {
        if (m_annotationIds.at(row).split(QLatin1Char('/')).last() == cursorName) {
            // Selecting from code does not emit clicked, so selectCursor is not called back and
            // the view keeps its focus.
            m_table->selectRow(row);
            return;
        }
    }
    m_table->clearSelection();
}

void AnnotationWidget::deleteCursor()
{
    // A view without a model has no selection model, which counts here as nothing selected.
    const QModelIndexList selected =
        m_table->selectionModel() ? m_table->selectionModel()->selectedIndexes() : QModelIndexList();
    // Guards at(1) below, which needs at least two selected cells.
    if (selected.size() < 2)
        return;
    // With whole rows selected, the second cell is the row's Name.
    const QString name = selected.at(1).data(AnnotationModel::AnnotationNameRole).toString();
    QString viewId;
    // The cursor manager of the view does the deleting; the row list is not touched here and
    // changes only through setAnnotationIds.
    if (HView* view = viewOfAnnotation(name, &viewId))
        view->cursorManager().deleteCursorByName(name);
}

void AnnotationWidget::exportAnnotCSV(const QString& fileName)
{
    zor::session::AnnotationTableCSVDoc document(this);
    // Tells the document which file it is for, so it comes before the save.
    document.setFileId(ZentrelMainWindow::fileIdOf(this));
    document.saveOrExport(fileName, QStringLiteral("AnnotationTable"));
}

void AnnotationWidget::exportAnnotCSV()
{
    exportAnnotCSV(QString());
}

void AnnotationWidget::showPrefs()
{
    // The dialog is left to the main window; without one the call does nothing.
    if (ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(this))
        window->slotShowAnnotationPreferenceDialog();
}
