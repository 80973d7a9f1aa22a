#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

// The annotation dock: a table of the annotations of the current sheet. The table and its model come later;
// until then the dock keeps the annotation paths and the current cursor it was given.
class AnnotationWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit AnnotationWidget(QWidget* parent);
    ~AnnotationWidget() override;

    QStringList annotationIds() const { return m_annotationIds; }
    // (file id, cursor name) last announced.
    QStringList currentCursor() const { return m_cursor; }

public Q_SLOTS:
    void setAnnotationIds(QStringList ids);
    void slotCursorChanged(QString fileId, QString cursorName);

private:
    QStringList m_annotationIds;
    QStringList m_cursor;
};
