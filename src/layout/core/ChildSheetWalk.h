#pragma once

#include "layout/core/ChildSheet.h"

#include <QVector>

// A walk through a tree of child sheets: the sheet it stands on, null at the end, and the branches above it that it
// still comes back to. The walks of the layout tree decide the order.
class ChildSheetWalk
{
public:
    bool atEnd() const { return m_current == nullptr; }
    ChildSheet* sheet() const { return m_current; }

protected:
    // From the sheet down its first children to the leftmost leaf, keeping the branches passed.
    void descend(ChildSheet* sheet)
    {
        m_current = sheet;
        while (m_current && !m_current->isLeaf()) {
            m_stack.append(m_current);
            m_current = m_current->firstChild();
        }
    }

    ChildSheet* m_current = nullptr;
    QVector<ChildSheet*> m_stack;
};
