#pragma once

#include <QTemporaryDir>

namespace zor::sample {

// The parameter tree as the application builds it, over a home of its own: the user's preferences and data must not
// change what the build writes. One per process, for the build's own programs.
class SampleProcess
{
public:
    SampleProcess();
    ~SampleProcess();
    SampleProcess(const SampleProcess&) = delete;
    SampleProcess& operator=(const SampleProcess&) = delete;

private:
    QTemporaryDir m_home;
};

} // namespace zor::sample
