#pragma once

#include "Param.h"

namespace zor::param {

// A parameter whose children are the items of a list.
class ParamList : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(ParamList, Param)

public:
    explicit ParamList(Param* parent = nullptr, const QString& name = QString());
    ~ParamList() override;

    TypeE type() const override;
    using Param::isValid;
    bool isValid(QString& reason) const override;

    // The list's own check; the items are asked only with checkItems. The transaction asks without them, since
    // changed items are in its affected set themselves.
    virtual bool validateList(bool checkItems, QString& reason) const;
};

} // namespace zor::param
