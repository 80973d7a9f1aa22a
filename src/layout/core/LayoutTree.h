#pragma once

#include "layout/core/ChildSheet.h"
#include "layout/core/ChildSheetWalk.h"
#include "layout/core/LayoutItem.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/core/LayoutTreeQObj.h"
#include "layout/core/StLayoutContext.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/LayoutId.h"

#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QVector>

// Owns the root of one sheet's tree of child sheets (of type T, a ChildSheet with a (QWidget*, int) constructor)
// and turns sheet records of layout documents into the live tree and back.
template <class T>
class LayoutTree : public LayoutTreeQObj
{
public:
    // Visits the leaves from left to right, top to bottom.
    class LeafIterator : public ChildSheetWalk
    {
    public:
        explicit LeafIterator(ChildSheet* root) { descend(root); }
        void advance()
        {
            while (!m_stack.isEmpty() && m_current == m_stack.last()->secondChild())
                m_current = m_stack.takeLast();
            if (m_stack.isEmpty()) {
                m_current = nullptr;
                return;
            }
            descend(m_stack.last()->secondChild());
        }
    };

    // Visits every sheet: first subtree, the branch, second subtree.
    class NodeIterator : public ChildSheetWalk
    {
    public:
        explicit NodeIterator(ChildSheet* root) { descend(root); }
        void advance()
        {
            if (m_current->isLeaf())
                m_current = m_stack.isEmpty() ? nullptr : m_stack.takeLast();
            else
                descend(m_current->secondChild());
        }
    };

    explicit LayoutTree(QWidget* parent)
        : LayoutTreeQObj(parent)
        , m_root(parent, zor::session::nextLayoutId())
    {
        connectSheet(&m_root);
    }

    T& root() { return m_root; }

    // Clears the tree and loads the record into the root; false when a view failed to load.
    bool load(const HLayoutDoc& doc, const HLayoutDoc::Sheet& sheet, const StLayoutContext& context)
    {
        checkLoadable(sheet);
        m_root.clear();
        return loadInto(&m_root, doc, sheet, context);
    }

    // Loads the record into the leaf base, then links the document's cursors. Throws, with nothing changed, for a
    // branch cell, a splitter of unknown direction or an unregistered class name; a view that fails to load gets a
    // default content and the load goes on, answering false.
    bool loadInto(ChildSheet* base, const HLayoutDoc& doc, const HLayoutDoc::Sheet& sheet,
                  const StLayoutContext& context)
    {
        if (!base || !base->isLeaf())
            throw zor::Exception(QStringLiteral("Cannot load a layout into this cell."), zor::Exception::StorageError);
        checkLoadable(sheet);
        buildSplitter(base, sheet.root);
        bool allLoaded = true;
        for (StViewInfo* record : sheet.views) {
            ChildSheet* cell = findSheet(record->id);
            if (!cell || !cell->isLeaf()) {
                HLogger::error(
                    QStringLiteral("Major problem loading the HLayoutDoc to the LayoutTree, UUIDs don't match!"));
                continue;
            }
            if (record->className == QLatin1String("LayoutItemDefault"))
                continue;
            try {
                cell->setContent(LayoutItemFactory::createLayoutItem(record->className));
                if (LayoutItem* content = cell->content())
                    content->loadViewInfo(record, context);
            } catch (const zor::Exception& e) {
                HLogger::error(QStringLiteral("Error loading a view of the layout: ") + e.message());
                cell->setContent(cell->createDefaultContent());
                allLoaded = false;
            }
        }
        linkCursors(doc, sheet, context);
        return allLoaded;
    }

    HLayoutDoc::Sheet save()
    {
        HLayoutDoc::Sheet sheet;
        saveSplitter(&m_root, sheet.root);
        for (LeafIterator it(&m_root); !it.atEnd(); it.advance()) {
            auto* record = new StViewInfo;
            record->id = it.sheet()->uuid();
            if (LayoutItem* content = it.sheet()->content())
                content->saveViewInfo(record);
            sheet.views.append(record);
        }
        return sheet;
    }

    // A document of this one sheet, finished as one built from live sheets.
    HLayoutDoc toLayoutDoc()
    {
        HLayoutDoc doc;
        doc.configFiles.append(HLayoutDoc::ConfigFile());
        doc.windows.append(HLayoutDoc::Window());
        doc.windows[0].append(save());
        QSet<int> scans;
        for (const StViewInfo* record : doc.windows[0][0].views)
            scans.insert(record->scanId);
        doc.configFiles[0].scanCount = scans.size();
        // Collects the links of the views' cursors; its validation counts only the scans the views show.
        doc.endSave();
        return doc;
    }

    ChildSheet* findSheet(int uuid)
    {
        for (NodeIterator it(&m_root); !it.atEnd(); it.advance()) {
            if (it.sheet()->uuid() == uuid)
                return it.sheet();
        }
        return nullptr;
    }

    ChildSheet* sheetOfContent(LayoutItem* item)
    {
        if (!item)
            return nullptr;
        for (LeafIterator it(&m_root); !it.atEnd(); it.advance()) {
            if (it.sheet()->content() == item)
                return it.sheet();
        }
        return nullptr;
    }

    ChildSheet* currentSheet()
    {
        if (ChildSheet* found = focusedLeaf())
            return found;
        LeafIterator first(&m_root);
        if (first.atEnd())
            return nullptr;
        m_focusedItem = first.sheet()->content();
        return first.sheet();
    }

    ChildSheet* setCurrentSheet(ChildSheet* sheet)
    {
        if (!sheet || !sheet->isLeaf() || !contains(sheet))
            return currentSheet();
        return focusLeaf(sheet);
    }

    ChildSheet* focusNext() { return focusStep(1); }
    ChildSheet* focusPrevious() { return focusStep(-1); }

    // The cells packed together without splitter handles, each picture centred in its cell, on white.
    QPixmap renderToPixmap()
    {
        QPixmap picture(m_root.size());
        picture.fill(Qt::white);
        QPainter painter(&picture);
        paintSheet(painter, &m_root, QRect(QPoint(0, 0), QPoint(m_root.width() - 1, m_root.height() - 1)));
        return picture;
    }

private:
    QVector<ChildSheet*> leaves()
    {
        QVector<ChildSheet*> all;
        for (LeafIterator it(&m_root); !it.atEnd(); it.advance())
            all.append(it.sheet());
        return all;
    }

    bool contains(ChildSheet* sheet)
    {
        for (NodeIterator it(&m_root); !it.atEnd(); it.advance()) {
            if (it.sheet() == sheet)
                return true;
        }
        return false;
    }

    // The leaf whose content has the keyboard focus, else the one showing the remembered item.
    ChildSheet* focusedLeaf()
    {
        const QVector<ChildSheet*> all = leaves();
        for (ChildSheet* leaf : all) {
            if (leaf->content() && leaf->content()->hasFocus())
                return leaf;
        }
        if (m_focusedItem) {
            for (ChildSheet* leaf : all) {
                if (leaf->content() == m_focusedItem)
                    return leaf;
            }
        }
        return nullptr;
    }

    ChildSheet* focusLeaf(ChildSheet* leaf)
    {
        leaf->setFocus(Qt::OtherFocusReason);
        m_focusedItem = leaf->content();
        return leaf;
    }

    ChildSheet* focusStep(int step)
    {
        const QVector<ChildSheet*> all = leaves();
        if (all.isEmpty())
            return nullptr;
        const int at = all.indexOf(focusedLeaf());
        int next = 0;
        if (at >= 0)
            next = (at + step + all.size()) % all.size();
        return focusLeaf(all.at(next));
    }

    // Refuses, before anything changes, what the load could only half build.
    static void checkLoadable(const HLayoutDoc::Sheet& sheet)
    {
        checkNode(sheet.root);
        for (const StViewInfo* record : sheet.views) {
            if (record->className != QLatin1String("LayoutItemDefault") &&
                !LayoutItemFactory::isRegistered(record->className))
                LayoutItemFactory::createLayoutItem(record->className); // throws the factory's own exception
        }
    }

    static void checkNode(const HLayoutDoc::SplitterNode& node)
    {
        if (node.children.size() != 2)
            return;
        if (node.direction != HLayoutDoc::VERTICAL_DIR && node.direction != HLayoutDoc::HORIZONTAL_DIR)
            throw zor::Exception(QStringLiteral("Cannot load a layout into this cell."), zor::Exception::StorageError);
        checkNode(node.children.at(0).node);
        checkNode(node.children.at(1).node);
    }

    static void buildSplitter(ChildSheet* sheet, const HLayoutDoc::SplitterNode& node)
    {
        // A split renumbers the sheet, so a branch keeps the number of its split, not the node's.
        sheet->setUuid(node.id);
        if (node.children.size() != 2)
            return;
        sheet->split(node.direction == HLayoutDoc::VERTICAL_DIR ? Qt::Vertical : Qt::Horizontal);
        sheet->setSizes(node.childSizes());
        buildSplitter(sheet->firstChild(), node.children.at(0).node);
        buildSplitter(sheet->secondChild(), node.children.at(1).node);
    }

    static void saveSplitter(ChildSheet* sheet, HLayoutDoc::SplitterNode& node)
    {
        node.id = sheet->uuid();
        node.children.clear();
        if (sheet->isLeaf())
            return;
        node.direction = sheet->orientation() == Qt::Horizontal ? HLayoutDoc::HORIZONTAL_DIR : HLayoutDoc::VERTICAL_DIR;
        const QList<int> sizes = sheet->sizes();
        HLayoutDoc::SplitterChild first;
        HLayoutDoc::SplitterChild second;
        saveSplitter(sheet->firstChild(), first.node);
        saveSplitter(sheet->secondChild(), second.node);
        first.size = sizes.value(0);
        second.size = sizes.value(1);
        node.children.append(first);
        node.children.append(second);
    }

    static void paintSheet(QPainter& painter, ChildSheet* sheet, const QRect& rect)
    {
        if (sheet->isLeaf()) {
            LayoutItem* content = sheet->content();
            if (!content)
                return;
            const QPixmap picture = content->getPicture();
            const QPoint at(rect.left() + (rect.width() - content->width()) / 2,
                            rect.top() + (rect.height() - content->height()) / 2);
            painter.drawPixmap(QRect(at, content->size()), picture);
            return;
        }
        ChildSheet* first = sheet->firstChild();
        ChildSheet* second = sheet->secondChild();
        const QRect firstRect(rect.topLeft(), first->size());
        const QPoint secondAt = sheet->orientation() == Qt::Horizontal ? QPoint(firstRect.right() + 1, rect.top())
                                                                       : QPoint(rect.left(), firstRect.bottom() + 1);
        paintSheet(painter, first, firstRect);
        paintSheet(painter, second, QRect(secondAt, second->size()));
    }

    T m_root;
};
