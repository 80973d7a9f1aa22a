#pragma once

#include <QString>
#include <QStringList>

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
};
