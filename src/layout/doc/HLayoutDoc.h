#pragma once

#include "layout/doc/StViewInfo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace zor::config {
class Config;
}

// The in-memory form of a view layout: the windows of a workspace, the tabbed sheets of each window, the splitter
// tree of each sheet with one view record per cell, the configuration files the views show and the links between
// cursor points. A value type: copies are deep.
class HLayoutDoc
{
public:
    enum LayoutType { SingleScanLayout = 0, MultiScanLayout = 1, WorkspaceLayout = 2 };
    enum Direction { UNKNOWN_DIR = 0, VERTICAL_DIR = 1, HORIZONTAL_DIR = 2 };

    struct SplitterChild;

    // A cell (no children) or a splitter. A new node takes the next layout id.
    struct SplitterNode
    {
        SplitterNode();
        SplitterNode(const SplitterNode& other);
        SplitterNode(SplitterNode&& other) noexcept;
        SplitterNode& operator=(const SplitterNode& other);
        SplitterNode& operator=(SplitterNode&& other) noexcept;
        ~SplitterNode();

        QList<int> childSizes() const;
        // Makes every splitter of the tree one of exactly two children without changing the look: a node of one
        // child becomes that child, more than two are grouped two by two from the front.
        void makeBinary();

        int id;
        int direction = UNKNOWN_DIR;
        QList<SplitterChild> children;
    };

    // A child with its share of the parent's extent along the parent's direction.
    struct SplitterChild
    {
        SplitterNode node;
        int size = 0;
    };

    // One tab: its splitter tree and the view records of its cells, owned.
    struct Sheet
    {
        Sheet();
        Sheet(const Sheet& other);
        Sheet(Sheet&& other) noexcept;
        Sheet& operator=(const Sheet& other);
        Sheet& operator=(Sheet&& other) noexcept;
        ~Sheet();

        // Nulls the name and deletes the view records; the root keeps its id and children.
        void clear();

        QString name;
        SplitterNode root;
        QList<StViewInfo*> views;
    };

    struct ConfigFile
    {
        ConfigFile() = default;
        void clear();

        int scanCount = 0;
        // Scan id to Scan::Type::E value, -1 while unknown.
        QHash<int, int> scanTypes;
        QString file;
        // The open file's name under "files"; empty when unbound.
        QString name;
    };

    // Point pointA of the cursor cursorIdA and point pointB of cursorIdB move together on the axis (Axis::E).
    struct CursorLink
    {
        int cursorIdA = 0;
        int pointA = 0;
        int cursorIdB = 0;
        int pointB = 0;
        int axis = 0;
    };

    using Window = QVector<Sheet>;

    HLayoutDoc();
    HLayoutDoc(const HLayoutDoc& other);
    HLayoutDoc& operator=(const HLayoutDoc& other);
    ~HLayoutDoc();

    void clear();
    // One window of one sheet and one configuration entry, not a workspace.
    bool isSingleSheet() const;

    // Reads a layout file; on failure the document stays cleared with a null fileName and the exception passes.
    void load(const QString& path);
    // Reads layout XML bytes (nothing for an empty array); fileName becomes empty.
    HLayoutDoc& loadFromByteArray(const QByteArray& bytes);
    // Writes the layout file; fileName becomes the path on success only.
    void save(const QString& path);
    QByteArray toByteArray() const;

    // Finishes a document built from live sheets: collects the links of the session cursors its views name, then
    // validates and normalises it. Logs a missing file, cursor or an invalid document; never throws for them.
    void endSave();
    // Ties the configuration entries to the open files of the same absolute path and the views to their entries.
    void bindConfigFiles();
    // Renumbers the scan ids of entry `entry` to the scans of the configuration, matching phased-array,
    // conventional and TOFD scans in order; false, with nothing renumbered, when they do not match.
    bool remapScanIds(int entry, zor::config::Config* config);

    // Carries the options (and, with withCursors, the cursors and annotations) of the views of another single-sheet
    // document onto the matching views of this one: same class, sub-type and scan of the same kind. Each view keeps
    // its own orientation axis and depth mode; zoom and frame window travel only with keepZoom.
    void applyViewSettings(const HLayoutDoc& other, bool withCursors, bool keepZoom);
    static void copyViewOptions(const StViewInfo& from, StViewInfo& to, bool keepZoom);
    static void mergeCursors(const StViewInfo& from, StViewInfo& to);

    int type = SingleScanLayout;
    QVector<Window> windows;
    QVector<ConfigFile> configFiles;
    QList<CursorLink*> cursorLinks;
    QString fileName;
    QString name;
    QString description;

private:
    void copyFrom(const HLayoutDoc& other);
};
