#pragma once

namespace zor::param {

// Whether the calling thread is writing a target through its display companion, as an edit of a displayed value
// does; a target may then refuse what only a user would enter.
bool isDisplayEntry();

// Marks the calling thread's writes through a display companion while it lives.
class DisplayEntry
{
public:
    DisplayEntry();
    ~DisplayEntry();
    DisplayEntry(const DisplayEntry&) = delete;
    DisplayEntry& operator=(const DisplayEntry&) = delete;
};

} // namespace zor::param
