/*
 * Displays the annotation rows and switches between table and placeholder text each time it
 * paints, according to the model's row count. The context menu joins the window's shared actions
 * with a delete entry that calls the AnnotationWidget holding the table. Without such a parent the
 * menu still opens, but has no delete entry and makes no export connection.
 */
#include "zentrelW6/docks/AnnotationTableView.h"

#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/docks/ExtendedHeaderView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

AnnotationTableView::AnnotationTableView(QWidget* parent)
    : QTableView(parent)
    , m_header(new ExtendedHeaderView(this))
{
    QFont font(QStringLiteral("Liberation Mono"), 8, QFont::Normal, false);
    setFont(font);
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    // Stays hidden until paintEvent finds a row.
    m_header->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
}

AnnotationTableView::~AnnotationTableView()
{
    delete m_header;
}

void AnnotationTableView::paintEvent(QPaintEvent* event)
{
    if (model() && model()->rowCount() > 0) {
        horizontalHeader()->show();
        QTableView::paintEvent(event);
        return;
    }
    horizontalHeader()->hide();
    QTableView::paintEvent(event);
    // Opened only after the base class has painted, since a widget takes one active painter at a
    // time and the text has to lie on top.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Inactive, QPalette::Text), 1));
    QFont italic = font();
    italic.setItalic(true);
    italic.setWeight(QFont::Normal);
    painter.setFont(italic);
    painter.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter, tr("No Annotations"));
}

void AnnotationTableView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    auto* dock = qobject_cast<AnnotationWidget*>(parentWidget());
    // deleteCursor acts on the selected row and not on the mouse position, so it relies on the
    // mouse press having selected the row.
    if (indexAt(event->pos()).isValid() && dock)
        menu.addAction(QStringLiteral("Delete annotation"), dock, &AnnotationWidget::deleteCursor);
    for (const char* name : {"edit_annotpreference", "edit_annotproperties", "export_annotation_csv"})
        if (QAction* action = zor::gui::Actions::action(QString::fromLatin1(name), this))
            menu.addAction(action);
    if (QAction* exportTable = zor::gui::Actions::action(QStringLiteral("export_annotation_csv"), this);
        exportTable && dock)
        connect(exportTable, &QAction::triggered, dock, qOverload<>(&AnnotationWidget::exportAnnotCSV),
                Qt::UniqueConnection);
    menu.exec(event->globalPos());
}
