#pragma once

#include "layout/core/StLayoutContext.h"

#include <QFrame>
#include <QPixmap>
#include <QString>

#include <atomic>

struct StViewInfo;

// A cell of a sheet layout: knows the class names under which the factories recreate it and its container, the
// file and view model it shows and the cursor last focused in it, reads and writes its view record, and turns
// focus changes into signals and into the focused or unfocused frame palette.
class LayoutItem : public QFrame
{
    Q_OBJECT

public:
    explicit LayoutItem(QWidget* parent = nullptr);
    ~LayoutItem() override;

    virtual const QString& viewId() const;
    virtual const QString& fileId() const;
    virtual const QString& cursorId() const;
    virtual QPixmap getPicture();
    virtual const int& number() const;
    virtual void loadViewInfo(StViewInfo* info, const StLayoutContext& context);
    virtual void saveViewInfo(StViewInfo* info);
    virtual bool isContainer() const;
    virtual void setFocused(bool focused);
    virtual void setMaximized(bool maximized);
    virtual int dependentViewCount() const;
    virtual bool confirmClose();
    // Asked before a layout dropped on the item takes its place; by default as before a close.
    virtual bool confirmLayoutDrop();
    virtual void notifyFocusIn();
    virtual void notifyFocusOut();

    // The override when set, else the "title" leaf of the view model; a missing file or view throws
    // zor::param::ChildNotFoundException.
    QString title() const;

    const QString& className() const { return m_className; }
    const QString& containerClassName() const { return m_containerClassName; }
    int subType() const { return m_subType; }
    bool focused() const { return m_focused; }

    // The mark that the cell is going: set on the GUI thread, read by the rendering threads of the views it shows,
    // which then draw nothing more. The "destroying" property follows it for readers on the GUI thread.
    void setDestroying(bool destroying);
    bool isDestroying() const { return m_destroying.load(std::memory_order_acquire); }

Q_SIGNALS:
    void signalFocusIn(LayoutItem* item);
    void signalFocusOut(LayoutItem* item);
    void signalCursorGotFocus(QString cursorId);
    void signalCursorListChanged();
    void signalMinMaxEvent();
    void signalUnmaximize();
    void signalCloseEvent(bool force);

private Q_SLOTS:
    void slotCursorGotFocus(QString id);
    void slotUIPaletteChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_className = QStringLiteral("LayoutItem");
    QString m_containerClassName = QStringLiteral("LayoutContainer");
    QString m_fileId;
    QString m_viewId;
    int m_number = 0;
    QString m_cursorId;
    QString m_title;
    int m_subType = -1;
    bool m_focused = false;

private:
    std::atomic<bool> m_destroying{false};
};
