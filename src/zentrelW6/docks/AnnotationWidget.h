#pragma once

#include <QDockWidget>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class AnnotationTableView;
class QTimer;
class HView;

// The annotation dock: a table of the annotations of a sheet, one row per annotation path it was last given. A
// click brings the annotation into view, a current cursor selects its row.
class AnnotationWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit AnnotationWidget(QWidget* parent);
    ~AnnotationWidget() override;

    AnnotationTableView* table() const { return m_table; }
    QStringList annotationIds() const { return m_annotationIds; }
    // (file id, cursor name) last announced.
    QStringList currentCursor() const { return m_cursor; }

public Q_SLOTS:
    void selectCursor(const QModelIndex& index);
    void setAnnotationIds(QStringList ids);
    void slotCursorChanged(QString fileId, QString cursorName);
    void deleteCursor();
    void exportAnnotCSV(const QString& fileName);
    void exportAnnotCSV();
    void showPrefs();

private Q_SLOTS:
    // Fits the columns to their texts once the changes of this turn of the event loop are in.
    void fitColumnsSoon();

private:
    // The drawing view of the annotation's owner view in this window's file, or null.
    HView* viewOfAnnotation(const QString& name, QString* viewId) const;

    AnnotationTableView* m_table;
    QStringList m_annotationIds;
    QStringList m_cursor;
    QTimer* m_fitColumns;
};
