#include "ParamList.h"

namespace zor::param {

ParamList::ParamList(Param* parent, const QString& name)
    : Param(parent, name)
{}

ParamList::~ParamList() = default;

Param::TypeE ParamList::type() const
{
    return LIST;
}

bool ParamList::isValid(QString& reason) const
{
    return validateList(true, reason);
}

bool ParamList::validateList(bool checkItems, QString& reason) const
{
    if (!checkItems)
        return true;
    return Param::isValid(reason);
}

} // namespace zor::param
