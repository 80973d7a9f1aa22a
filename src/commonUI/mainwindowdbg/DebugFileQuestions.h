#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

class QWidget;

// The file choosers of the debug window: QFileDialog's unless replaced (tests answer them); an empty function
// restores QFileDialog's. Each answers the chosen path, empty when cancelled.
class DebugFileQuestions
{
public:
    using Question = std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter, QFileDialog::Options options)>;

    static void setSaveQuestion(Question question);
    static void setOpenQuestion(Question question);
    static void setFolderQuestion(Question question);

    static QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                                QFileDialog::Options options = QFileDialog::Options());
    static QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                                QFileDialog::Options options = QFileDialog::Options());
    static QString existingFolder(QWidget* parent, const QString& caption, const QString& folder,
                                  QFileDialog::Options options = QFileDialog::ShowDirsOnly);
};
