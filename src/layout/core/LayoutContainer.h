#pragma once

#include "layout/core/LayoutItem.h"

class QVBoxLayout;

// A layout item that wraps one other item, its child: identity, view record, focus flag and close confirmation go
// to the child, while the container draws the frame around it and re-announces the child's requests as its own.
class LayoutContainer : public LayoutItem
{
    Q_OBJECT

public:
    explicit LayoutContainer(QWidget* parent = nullptr);
    ~LayoutContainer() override;

    const QString& viewId() const override;
    const QString& fileId() const override;
    const QString& cursorId() const override;
    QPixmap getPicture() override;
    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void saveViewInfo(StViewInfo* info) override;
    bool isContainer() const override;
    void setFocused(bool focused) override;
    int dependentViewCount() const override;
    bool confirmClose() override;
    bool confirmLayoutDrop() override;

    // Deletes the previous child; takes ownership of the new one (null leaves the container empty).
    void setChild(LayoutItem* item);
    LayoutItem* child() const { return m_child; }

public Q_SLOTS:
    virtual void slotCloseEvent(bool force = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void slotFocusIn(LayoutItem* item);
    void slotFocusOut(LayoutItem* item);

private:
    LayoutItem* m_child = nullptr;
    QVBoxLayout* m_box = nullptr;
};
