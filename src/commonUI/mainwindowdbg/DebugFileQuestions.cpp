/*
 * Puts a replaceable function in front of three QFileDialog choosers. A set call stores the
 * function in a static of this file; the matching ask call looks there first and goes to
 * QFileDialog when the function is empty. A stored function stays in force until another set call.
 */
#include "commonUI/mainwindowdbg/DebugFileQuestions.h"

namespace {
DebugFileQuestions::Question& saveQuestion()
{
    static DebugFileQuestions::Question question;
    return question;
}
DebugFileQuestions::Question& openQuestion()
{
    static DebugFileQuestions::Question question;
    return question;
}
DebugFileQuestions::Question& folderQuestion()
{
    static DebugFileQuestions::Question question;
    return question;
}
} // namespace

void DebugFileQuestions::setSaveQuestion(Question question)
{
    saveQuestion() = std::move(question);
}

void DebugFileQuestions::setFolderQuestion(Question question)
{
    folderQuestion() = std::move(question);
}

void DebugFileQuestions::setOpenQuestion(Question question)
{
    openQuestion() = std::move(question);
}

QString DebugFileQuestions::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter, QFileDialog::Options options)
{
    if (saveQuestion())
        return saveQuestion()(parent, caption, folder, filter, options);
    // The null pointer stands for the selected filter: the caller does not learn which filter the
    // user picked.
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr, options);
}

QString DebugFileQuestions::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter, QFileDialog::Options options)
{
    if (openQuestion())
        return openQuestion()(parent, caption, folder, filter, options);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, options);
}

QString DebugFileQuestions::existingFolder(QWidget* parent, const QString& caption, const QString& folder,
                                           QFileDialog::Options options)
{
    // A folder chooser has no filter, but the three functions share one signature, so the
    // replacement gets an empty one.
    if (folderQuestion())
        return folderQuestion()(parent, caption, folder, QString(), options);
    return QFileDialog::getExistingDirectory(parent, caption, folder, options);
}
