#pragma once

#include <QTableView>

class ExtendedHeaderView;

// The annotation table: whole rows, one at a time, a two-level header shown only while there are rows, and
// "No Annotations" in its place otherwise. Its context menu deletes the annotation under the mouse and offers the
// window's annotation commands.
class AnnotationTableView : public QTableView
{
    Q_OBJECT

public:
    explicit AnnotationTableView(QWidget* parent);
    ~AnnotationTableView() override;

    ExtendedHeaderView* extendedHeader() const { return m_header; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ExtendedHeaderView* m_header;
};
