#pragma once

#include <QByteArray>
#include <QString>

namespace zor::param {

// Looks at XML from outside (parameter files, preferences, hardware profiles) before the DOM parser does, and
// refuses what the parser cannot take safely: elements nested so deep that its recursion would exhaust the stack,
// entity declarations, whose expansion has no bound, and characters XML cannot carry (control characters), which
// the parser would take into a value that no document can write back. The program's own documents nest a few
// levels, declare no entities and hold no such character.
class XmlInputGuard
{
public:
    // Well above the deepest document the program writes: the whole tree with open files, devices and preferences
    // reaches 13 levels, a hardware profile 7.
    static constexpr int maxDepth = 256;

    struct Problem
    {
        QString message;
        int line = 0;
        int column = 0;
    };

    // True when the bytes may go to the DOM parser; otherwise false with the problem and where it lies. A
    // document that is not well-formed passes (for the DOM parser's own message) only when none of its tags could
    // nest too deep and it declares no entity.
    static bool check(const QByteArray& bytes, Problem* problem);
};

} // namespace zor::param
