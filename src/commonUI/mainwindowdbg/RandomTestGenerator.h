#pragma once

#include <QObject>

class QTimer;

namespace zor::param {
class Leaf;
class Param;
} // namespace zor::param

namespace zor::systemtest {

// Whether the leaf may be changed in the present state of its file: shown, enabled, allowed by the lock, the
// analysis flag and the requested acquisition state.
bool isTestableLeaf(param::Leaf* leaf);

// A stress test of the parameter system: many times a second it writes a random value to a random leaf of a random
// open file, inside a transaction, and logs each change. A timer of the GUI thread, not a thread.
class RandomTestGenerator : public QObject
{
    Q_OBJECT

public:
    explicit RandomTestGenerator(unsigned number);
    ~RandomTestGenerator() override;

    // One step on a random target of a random file.
    void runConfigTest();
    // Changes one random leaf among the target's children, trying at most 15 children.
    void testRandomLeaf(param::Param* target);

public Q_SLOTS:
    virtual void run();

private:
    QTimer* m_timer;
};

} // namespace zor::systemtest
