#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace zor::shelltest {

// Answers the file dialogs that come up: notes their caption and filters, then types the path into the name field
// and accepts (at every tick until the dialog has gone), or cancels for an empty path.
class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(const QString& path)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (dialog != m_last) {
                m_last = dialog;
                captions << dialog->windowTitle();
                filters << dialog->nameFilters();
                directories << dialog->directory().absolutePath();
            }
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        m_timer.start(10);
    }
    QStringList captions;
    QList<QStringList> filters;
    QStringList directories;

private:
    QTimer m_timer;
    QFileDialog* m_last = nullptr;
};

} // namespace zor::shelltest
