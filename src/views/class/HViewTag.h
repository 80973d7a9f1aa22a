#pragma once

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>

namespace zor::param {
class Param;
}

// One parameter's value over a view: the label, ": ", the value and its unit, or for booleans and enums a coloured
// badge with the label. Its size is fixed when built so that the bar does not move while values change.
class HViewTag : public QLabel
{
    Q_OBJECT

public:
    HViewTag(QWidget* parent, const QString& label, zor::param::Param* param, zor::param::Param* highlightParam);
    ~HViewTag() override;

    QSize sizeHint() const override;
    QString label() const { return mLabel; }
    // While this boolean parameter is false (a gate that found no echo) the value reads "--".
    void setShownWhen(zor::param::Param* flag);

public slots:
    void onParamChanged();
    void onParamDestroyed(QObject* object);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TagValue
    {
        QVariant value;
        int type = 0;
        QString unit;
        int decimals = 0;
        bool valid = false;
        bool absent = false;
    };

    TagValue readTagValue() const;
    void updateSize();
    static bool isBadgeType(int type);

    // Guarded: a parameter may die in another thread's transaction before the queued destroyed() reaches the tag.
    QPointer<zor::param::Param> mParam;
    QPointer<zor::param::Param> mHighlightParam;
    QPointer<zor::param::Param> mShownWhen;
    QString mLabel;
    QSize mSizeHint{-1, -1};
};
