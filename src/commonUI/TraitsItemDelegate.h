#pragma once

#include <QStyledItemDelegate>

namespace zor::param {

// Shows a leaf's editor limits as one line: "min:0, max:10, def:1, step:1, prec:0".
class TraitsItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TraitsItemDelegate(QObject* parent);
    ~TraitsItemDelegate() override;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace zor::param
