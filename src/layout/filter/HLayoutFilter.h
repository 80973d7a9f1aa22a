#pragma once

#include "layout/doc/HLayoutDoc.h"

#include <QList>
#include <QString>

#include <array>

namespace zor::config {
class Scan;
}

// Offers the layouts of a folder tree that suit an open file: reads every layout file once, describes each by the
// scans and views it needs, and on request answers those that fit a description of a configuration, sorted by
// name. Workspace layouts are never offered.
class HLayoutFilter
{
public:
    static constexpr int maxScans = 6;
    // Layout files are small; a larger one is refused unread.
    static constexpr qint64 maxFileBytes = 1024 * 1024;

    // A configuration or a layout by what it holds or needs. A configuration or layout of more than six scans
    // keeps its count but no kinds, and suits nothing.
    struct FilterInfo
    {
        int type = HLayoutDoc::SingleScanLayout;
        bool bScanViews = false;
        bool dScanViews = false;
        int scanCount = 0;
        bool analysis = false;
        bool zeroDegreeScan = false;
        int encoderSetup = 0;
        std::array<int, maxScans> scanTypes{{0, 0, 0, 0, 0, 0}};
    };

    struct Entry
    {
        FilterInfo info;
        HLayoutDoc doc;
    };

    // Reads the "*.xml" files of the root and of its sub-folders (by name, ignoring case); an empty root reads none.
    explicit HLayoutFilter(const QString& root);
    ~HLayoutFilter();
    HLayoutFilter(const HLayoutFilter&) = delete;
    HLayoutFilter& operator=(const HLayoutFilter&) = delete;

    // Describes the open file of that id; zor::param::ChildNotFoundException when it is not open.
    static void fillFromFile(FilterInfo& info, const QString& fileName);
    void apply(FilterInfo filter);
    const QList<HLayoutDoc*>& layouts() const { return m_layouts; }
    const QList<Entry*>& entries() const { return m_entries; }

    static bool matches(const Entry& entry, const FilterInfo& filter);
    static void describe(Entry& entry);
    static bool accepts(const HLayoutDoc& doc, const FilterInfo& filter);
    // A linear scan at 0 degrees or a conventional one whose first law is refracted at 0 degrees.
    static bool beamsAtZero(const zor::config::Scan& scan);

private:
    void clearLayouts();

    QList<Entry*> m_entries;
    // The built-in layouts' entries are shared by every filter of their folder.
    bool m_ownsEntries = true;
    QList<HLayoutDoc*> m_layouts;
};
