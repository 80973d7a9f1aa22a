#pragma once

#include "datasource/reader/Reader.h"

namespace zor::datasource {

// Reads the listed frames of a data file's storage and emits them one by one, in list order. A frame that cannot
// be read or is not a walkable record goes out as the empty frame, so every id gives one emission.
class DuZoziFileReader : public Reader
{
public:
    explicit DuZoziFileReader(QObject* parent = nullptr)
        : Reader(parent)
    {}
    DuZoziFileReader(QObject* parent, const ReaderSettings& settings)
        : Reader(parent, settings)
    {}

    void execute() override;

    // A frame handle on no frame.
    static const hcl::FrameData& emptyFrame();
};

} // namespace zor::datasource
