// The real start-up before the first test of the executable and the real shut-down after the last, in folders of
// the test's own (ctest runs each test in a process of its own).
#include "zentrelW6/Startup.h"

#include "hcl/emuwidget/EncoderWidget.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QCoreApplication>
#include <QPoint>
#include <QSettings>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

// A message that a test posted and left in the queue would open a real, modal box in whichever test next runs the
// events, and stall it there: after each test the queue is shown to a catcher, which names and drops what it finds.
class LeftoverMessages : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        zor::gui::MessagePresenter* installed = zor::gui::MessageQueue::presenter();
        {
            zor::shelltest::ShownMessages leftovers;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            for (const zor::shelltest::Shown& message : leftovers.messages)
                std::cerr << "[ LEFTOVER ] " << test.test_suite_name() << '.' << test.name()
                          << " left this message queued: " << message.text.toStdString() << '\n';
        }
        zor::gui::MessageQueue::setPresenter(installed);
    }
};

class ShellEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<zor::shelltest::Home>();
        zor::app::setIdentity();
        // The emulated encoder's window comes up below the tests' windows (1280 x 960 at the top left), never over
        // what they read from the X server.
        QSettings().setValue(QLatin1String(zor::hcl::emu::EncoderWidget::positionKey), QPoint(0, 960));
        zor::app::enterMyFilesPath();
        zor::app::initialise();
        ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverMessages);
    }

    void TearDown() override
    {
        zor::shelltest::closeEveryWindow();
        zor::app::shutDown();
        m_home.reset();
    }

private:
    std::unique_ptr<zor::shelltest::Home> m_home;
};

[[maybe_unused]] const bool installed = (::testing::AddGlobalTestEnvironment(new ShellEnvironment), true);

} // namespace
