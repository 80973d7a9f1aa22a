#pragma once

#include "datasource/reader/Reader.h"

namespace zor::datasource {

// The hardware layer's reader: live frames reach the pipeline directly, so it has nothing to read.
class HCLReader : public Reader
{
public:
    explicit HCLReader(QObject* parent = nullptr)
        : Reader(parent)
    {}
    HCLReader(QObject* parent, const ReaderSettings& settings)
        : Reader(parent, settings)
    {}

    void execute() override {}
};

} // namespace zor::datasource
