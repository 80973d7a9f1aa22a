#pragma once

#include <QString>
#include <QStringList>

namespace zor::config {
class Probe;
class Scan;
} // namespace zor::config

// The settings pages of the application as page lists for the parameter tree view: each page is its menu category
// (a leaf of the file's misc list that remembers whether the page is open) followed by its entries, ">" and a path.
// A category is made once per file and page; its first state comes from the user's settings "menuStates/<page id>".
class MenuBuilder
{
public:
    MenuBuilder() = delete;

    // Makes sure the file holds the page's category and answers the page id. An unknown file makes nothing.
    static QString addCategory(const QString& fileId, const QString& pageId, const QString& title, bool defaultOpen);

    // Fills "%1", "%2", ... of every entry in one pass, so that a value holding "%2" is never filled again.
    static QStringList filled(const QStringList& entries, const QStringList& values);
    static QString filled(const QString& entry, const QStringList& values);

    // The page lists. Those given an object take its file's id and throw as File::fileOf does.
    static QStringList menuScan(zor::config::Scan* scan);
    static QStringList menuProbe(zor::config::Probe* probe);
    static QStringList menuWedge(zor::config::Probe* probe);
    static QStringList menuPart(const QString& fileId);
    static QStringList menuReport(const QString& fileId);
    static QStringList menuInspection(const QString& fileId);
    static QStringList menuGeometry(const QString& fileId);
    static QStringList menuEncoder(const QString& fileId);
    static QStringList menuMeasures(const QString& fileId);
    // For the default file; throws as File::defaultFile does when no file is open.
    static QStringList menuPreferences();
    // A view or cursor that cannot be found ends the list where it stands, with a warning.
    static QStringList menuView(const QString& fileId, const QString& viewName);
    static QStringList menuCursor(const QString& fileId, const QString& cursorName);
};
