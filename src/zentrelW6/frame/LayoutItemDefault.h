#pragma once

#include "layout/core/LayoutItem.h"

class QLabel;

// The empty cell: the program's mark above the drop hint, in a plain frame titled "No view".
class LayoutItemDefault : public LayoutItem
{
    Q_OBJECT

public:
    explicit LayoutItemDefault(QWidget* parent = nullptr);
    ~LayoutItemDefault() override;

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* logoLabel() const { return m_logoLabel; }

    static constexpr const char* logoImage = "productBranding:/images/vendor_logo.png";

private:
    QLabel* m_textLabel = nullptr;
    QLabel* m_logoLabel = nullptr;
};
