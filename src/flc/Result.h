#pragma once

#include "flc/Error.h"

namespace zor::flc {

// Outcome of a focal-law computation; also thrown to leave a computation early.
struct Result
{
    Result() = default;
    Result(Error::E code, qint32 index = 0, qint32 value = 0)
        : code(code)
        , index(index)
        , value(value)
    {}

    bool isOk() const { return code == Error::OK; }

    Error::E code = Error::OK;
    qint32 index = 0; // probe side, element or law, as the check says
    qint32 value = 0;
};

} // namespace zor::flc
