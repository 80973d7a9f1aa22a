#pragma once

#include <QString>

class QWidget;
class Sheet;

// The report command of a sheet: the report's contents from the preferences, the pictures, views and annotations
// of the sheet, the PDF file, and the report maker that writes it.
class SheetReport
{
public:
    // The whole command for the window's file; nothing is written when it is cancelled.
    static void run(Sheet* sheet, const QString& fileId);

    // The sections the report preferences ask for.
    static int contentFlags();
    // The chosen name with ".pdf" appended unless it ends so, in any case.
    static QString reportPath(const QString& answer);

    // Stands in for the file dialog (tests): answers the chosen name, empty for cancel.
    using FileDialog = QString (*)(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter);
    static void setFileDialog(FileDialog dialog);
};
