/*
 * Takes a drag from the parameter tree and writes the document it carries to a file. Entering
 * changes the label and announces the mime data, leaving puts the idle look back and announces
 * null, and a drop goes through saveDropped, which asks for a name and replaces the file in one
 * step.
 */
#include "commonUI/mainwindowdbg/DropArea.h"

#include "commonUI/mainwindowdbg/DebugFileQuestions.h"
#include "ptwutils/lib/CommitWhole.h"

#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>

DropArea::DropArea(QWidget* parent)
    : QLabel(parent)
{
    setMinimumSize(70, 50);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    setAutoFillBackground(true);
    clear();
}

DropArea::~DropArea() = default;

void DropArea::showIdle()
{
    setText(QStringLiteral("drop param\nhere to save"));
    setBackgroundRole(QPalette::Dark);
}

void DropArea::clear()
{
    showIdle();
    Q_EMIT changed(nullptr);
}

void DropArea::dragEnterEvent(QDragEnterEvent* event)
{
    setText(QStringLiteral("that's right\nDROP IT!"));
    setBackgroundRole(QPalette::Highlight);
    event->acceptProposedAction();
    Q_EMIT changed(event->mimeData());
}

void DropArea::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void DropArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    clear();
    event->accept();
}

void DropArea::dropEvent(QDropEvent* event)
{
    // The label goes idle before saveDropped opens its chooser, or it would say DROP IT! as long
    // as the dialog stands.
    showIdle();
    event->acceptProposedAction();
    saveDropped(event->mimeData());
}

bool DropArea::saveDropped(const QMimeData* mime)
{
    const QByteArray bytes = mime ? mime->data(QStringLiteral("application/x-param-document")) : QByteArray();
    // Null mime data and a foreign drag both end here with empty bytes, before the chooser opens.
    if (bytes.isEmpty())
        return true;
    const QString name = DebugFileQuestions::saveFileName(this, QStringLiteral("Save param to XML file"), QString(),
                                                          QStringLiteral("*.xml"), QFileDialog::DontConfirmOverwrite);
    // Written whole or not at all: a failed write leaves the file that was there.
    QSaveFile file(name);
    // Tested left to right: an empty name is not opened, and the commit comes after the full byte
    // count was written.
    if (name.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !zor::io::commitWhole(file)) {
        QMessageBox::critical(this, QStringLiteral("File Open error"), QStringLiteral("File Open error"),
                              QMessageBox::Ok);
        return false;
    }
    return true;
}
