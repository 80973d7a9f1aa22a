#pragma once

#include <QList>
#include <QtGlobal>

namespace zor::datasource {

// The buckets (beam x samples per beam + sample) of a group that form one zone of a picture, in visiting order.
class BucketStripe : public QList<quint32>
{
public:
    BucketStripe() = default;
    BucketStripe(std::initializer_list<quint32> buckets)
        : QList<quint32>(buckets)
    {}
    virtual ~BucketStripe() = default;
};

} // namespace zor::datasource
