// The real start-up before the first test of the executable and the real shut-down after the last, in folders of
// the test's own (ctest runs each test in a process of its own).
#include "zentrelW6/Startup.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ShellEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<zor::shelltest::Home>();
        zor::app::setIdentity();
        zor::app::enterMyFilesPath();
        zor::app::initialise();
    }

    void TearDown() override
    {
        for (ZentrelMainWindow* window : ZentrelMainWindowContainer::instance()->windows())
            delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        zor::app::shutDown();
        m_home.reset();
    }

private:
    std::unique_ptr<zor::shelltest::Home> m_home;
};

[[maybe_unused]] const bool installed = (::testing::AddGlobalTestEnvironment(new ShellEnvironment), true);

} // namespace
