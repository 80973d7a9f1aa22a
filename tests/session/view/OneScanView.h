#pragma once

#include "session/view/View.h"

namespace zor::config {
class Scan;
} // namespace zor::config

namespace zor::session::test {

// The model of a view that shows one scan: the cursors find their scan through it.
class OneScanView : public View
{
public:
    OneScanView(param::Param* parent, const QString& name, config::Scan* scan)
        : View(parent, name)
        , m_scan(scan)
    {}
    config::Scan* scan() const override { return m_scan; }

private:
    config::Scan* m_scan;
};

} // namespace zor::session::test
