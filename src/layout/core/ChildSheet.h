#pragma once

#include "layout/core/StLayoutContext.h"

#include <QList>
#include <QSplitter>
#include <QString>

class LayoutItem;

// One node of a sheet's binary splitter tree: a leaf that holds one item, or a branch of two child sheets side by
// side or one above the other. Passes the focus, cursor, min/max and load requests of everything below it upwards.
class ChildSheet : public QSplitter
{
    Q_OBJECT

public:
    ChildSheet(QWidget* parent, int uuid);
    ChildSheet(QWidget* parent, int uuid, LayoutItem* content);
    ~ChildSheet() override;

    virtual LayoutItem* content() const;
    // Takes ownership of a non-null item; refused on a branch.
    virtual void setContent(LayoutItem* item);
    virtual void clear();
    virtual ChildSheet* createChildSheet(ChildSheet* parent, int uuid, LayoutItem* content);
    virtual LayoutItem* createDefaultContent();
    virtual void connectContent();
    virtual void disconnectContent();

    bool isLeaf() const { return m_isLeaf; }
    int uuid() const { return m_uuid; }
    void setUuid(int uuid) { m_uuid = uuid; }
    ChildSheet* firstChild() const { return m_first; }
    ChildSheet* secondChild() const { return m_second; }
    ChildSheet* parentSheet() const;

    // The caller owns what these return.
    LayoutItem* takeContent();
    ChildSheet* takeFirstChild();
    ChildSheet* takeSecondChild();

    void setFirstChild(ChildSheet* child);
    void setSecondChild(ChildSheet* child);

    void split(Qt::Orientation orientation);
    void removeChild(ChildSheet* child);
    void switchContents(ChildSheet* other);

    // The splitter's sizes, or the saved ones while the splitter has not been laid out.
    QList<int> sizes() const;
    void setSizes(const QList<int>& sizes);
    const QList<int>& savedSizes() const { return m_savedSizes; }

Q_SIGNALS:
    void signalContentGotFocus(LayoutItem* item, unsigned int UUID);
    void signalCursorGotFocus(QString cursorId);
    void signalCursorListChanged();
    void signalContentFocusOut(LayoutItem* item, unsigned int UUID);
    void signalLoadLayout(ChildSheet* sheet, QString fileName, StLayoutContext context, int index);
    void signalMinMaxEvent(ChildSheet* sheet);
    void signalUnmaximize(ChildSheet* sheet);
    void signalCloseChildSheet(ChildSheet* sheet);

public Q_SLOTS:
    virtual void closeContent();

private Q_SLOTS:
    void slotContentGotFocus(LayoutItem* item);
    void slotContentFocusOut(LayoutItem* item);
    void slotMinMaxEvent();
    void slotUnmaximize();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void forwardChildSignals(ChildSheet* child);
    static void discardSheet(ChildSheet* sheet);

    bool m_isLeaf = true;
    int m_uuid;
    LayoutItem* m_content = nullptr;
    ChildSheet* m_first = nullptr;
    ChildSheet* m_second = nullptr;
    QList<int> m_savedSizes;
    // Whether the splitter has been shown, and so laid out, yet.
    bool m_laidOut = false;
};
