#pragma once

#include <QString>

#include <vector>

namespace zor::param {
class Param;
}

// One labelled row of a report table: the parameters whose values fill its cell, not owned.
struct ReportRow
{
    QString label;
    std::vector<zor::param::Param*> params;
};

// The rows a section builder returns; its caller owns it.
using ReportTable = std::vector<ReportRow>;
