#include "zentrelW6/docks/AnnotationWidget.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

AnnotationWidget::AnnotationWidget(QWidget* parent)
    : QDockWidget(parent)
{
    setObjectName(QStringLiteral("AnnotationWidget"));
    setWindowTitle(tr("Annotations"));
    toggleViewAction()->setIcon(QIcon(QStringLiteral(":/icons/menus/measurements/annotations.png")));
    toggleViewAction()->setShortcut(QKeySequence(QStringLiteral("F5")));
}

AnnotationWidget::~AnnotationWidget() = default;

void AnnotationWidget::setAnnotationIds(QStringList ids)
{
    m_annotationIds = ids;
}

void AnnotationWidget::slotCursorChanged(QString fileId, QString cursorName)
{
    m_cursor = QStringList{fileId, cursorName};
}
