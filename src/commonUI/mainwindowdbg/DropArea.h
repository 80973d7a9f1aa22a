#pragma once

#include <QLabel>

class QMimeData;

// The framed label of the debug window onto which a parameter row of the tree is dropped: the parameter's XML
// document, as the parameter model put it in the drag, is saved to a file chosen in a save dialog.
class DropArea : public QLabel
{
    Q_OBJECT

public:
    explicit DropArea(QWidget* parent);
    ~DropArea() override;

    // Writes the parameter documents of a drop unchanged; false, after the box "File Open error", when the file
    // cannot be written. Mime data without parameter documents saves nothing and answers true.
    bool saveDropped(const QMimeData* mime);

public Q_SLOTS:
    void clear();

Q_SIGNALS:
    void changed(const QMimeData* mimeData);
    void changed();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showIdle();
};
