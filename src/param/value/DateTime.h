#pragma once

#include "param/value/BaseType.h"

#include <QDateTime>

namespace zor::datatype {

// A date and time, written "yyyy-MM-dd hh:mm:ss".
class DateTime : public BaseType<QDateTime>
{
public:
    using BaseType<QDateTime>::BaseType;
};

} // namespace zor::datatype
