#include "hcl/emuwidget/EncoderWidget.h"

#include "hcl/Emu.h"
#include "hcl/emuwidget/EncoderWidgetController.h"
#include "hcl/EncoderBinding.h"
#include "hcl/EncoderTrigConfig.h"
#include "hcl/HclTestUtil.h"
#include "hcl/SampleFile.h"
#include "support/ZorTestUtil.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using zor::hcl::Emu;
using zor::hcl::emu::EncoderBinding;
using zor::hcl::emu::EncoderWidget;
using zor::hcl::emu::EncoderWidgetController;
using zor::test::waitFor;

namespace {

class EncoderWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { unbind(); }
    void TearDown() override
    {
        EncoderWidgetController::instance().hideWidget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        unbind();
    }
    static void unbind()
    {
        EncoderBinding::setScanAxis(nullptr);
        EncoderBinding::setIndexAxis(nullptr);
    }
    template <typename T>
    static T* child(QWidget& widget, const char* name)
    {
        T* found = widget.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    EncoderBinding::Position m_scan{0};
    EncoderBinding::Position m_index{0};
};

} // namespace

TEST_F(EncoderWidgetTest, formHasItsTitleControlsAndRanges)
{
    EncoderWidget widget;
    EXPECT_EQ(widget.windowTitle(), "HCL emu encoder positions");
    EXPECT_EQ(widget.objectName(), "zor__hcl__emu__EncoderWidget");
    EXPECT_TRUE(widget.windowFlags() & Qt::Tool);
    auto* slider = child<QSlider>(widget, "scanSlider");
    auto* spin = child<QSpinBox>(widget, "indexSpin");
    ASSERT_TRUE(slider && spin);
    EXPECT_EQ(slider->minimum(), -1000000);
    EXPECT_EQ(slider->maximum(), 1000000);
    EXPECT_EQ(spin->minimum(), -9999999);
    EXPECT_EQ(spin->maximum(), 9999999);
    EXPECT_EQ(spin->suffix(), QString::fromUtf8("µm"));
    EXPECT_EQ(child<QLabel>(widget, "scanLabel")->text(), "scan axis");
    EXPECT_EQ(child<QPushButton>(widget, "trigButton")->text(), "trig");
}

TEST_F(EncoderWidgetTest, unboundAxesAreDisabledAndWriteNothing)
{
    EncoderWidget widget;
    for (const char* name : {"scanSlider", "scanSpin", "indexSlider", "indexSpin"})
        EXPECT_FALSE(child<QWidget>(widget, name)->isEnabled()) << name;
    m_scan = 7;
    child<QSpinBox>(widget, "scanSpin")->setValue(500);
    EXPECT_EQ(m_scan.load(), 7);
}

TEST_F(EncoderWidgetTest, boundAxisShowsAndFollowsTheControls)
{
    m_scan = 1500;
    EncoderBinding::setScanAxis(&m_scan);
    EncoderWidget widget;
    auto* slider = child<QSlider>(widget, "scanSlider");
    auto* spin = child<QSpinBox>(widget, "scanSpin");
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(spin->value(), 1500);
    EXPECT_EQ(slider->value(), 1500);
    EXPECT_FALSE(child<QWidget>(widget, "indexSpin")->isEnabled());
    slider->setValue(-20000);
    EXPECT_EQ(spin->value(), -20000);
    EXPECT_EQ(m_scan.load(), -20000);
    // A value typed beyond the slider's range is pulled back by the slider.
    spin->setValue(2000000);
    EXPECT_EQ(spin->value(), 1000000);
    EXPECT_EQ(slider->value(), 1000000);
}

TEST_F(EncoderWidgetTest, syncNeverClampsTheBoundPosition)
{
    m_scan = 2000000;
    m_index = -3000000;
    EncoderBinding::setScanAxis(&m_scan);
    EncoderBinding::setIndexAxis(&m_index);
    EncoderWidget widget;
    widget.sync();
    EXPECT_EQ(m_scan.load(), 2000000);
    EXPECT_EQ(m_index.load(), -3000000);
    EXPECT_EQ(child<QSpinBox>(widget, "scanSpin")->value(), 2000000);
    EXPECT_EQ(child<QSlider>(widget, "scanSlider")->value(), 1000000);
    EXPECT_EQ(child<QSpinBox>(widget, "indexSpin")->value(), -3000000);
}

TEST_F(EncoderWidgetTest, controllerBuildsOneWindowAndRemembersWhereItWas)
{
    auto& controller = EncoderWidgetController::instance();
    controller.hideWidget(); // nothing to hide
    EXPECT_EQ(controller.widget(), nullptr);
    controller.showWidget();
    EncoderWidget* first = controller.widget();
    ASSERT_NE(first, nullptr);
    controller.showWidget();
    EXPECT_EQ(controller.widget(), first);
    EXPECT_TRUE(first->isVisible());
    first->move(120, 80);
    const QPoint place = first->pos();
    controller.hideWidget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QSettings().value(EncoderWidget::positionKey).toPoint(), place);
    EXPECT_FALSE(QSettings().value(EncoderWidget::minimisedKey).toBool());
    controller.showWidget();
    ASSERT_NE(controller.widget(), nullptr);
    EXPECT_EQ(controller.widget()->pos(), place);
}

TEST_F(EncoderWidgetTest, aWindowMinimisedWhenDestroyedOpensMinimised)
{
    QSettings().setValue(EncoderWidget::minimisedKey, true);
    EncoderWidget widget;
    EXPECT_TRUE(widget.isMinimized());
    QSettings().setValue(EncoderWidget::minimisedKey, false);
}

TEST_F(EncoderWidgetTest, emulatorShowsBindsAndHidesTheWindow)
{
    QTemporaryDir dir;
    const QStringList saved = zor::hcl::SampleFile::searchFolders();
    zor::hcl::SampleFile::setSearchFolders({dir.path() + "/"});
    ASSERT_TRUE(zor::hcl::test::writeSampleFile(dir.path() + "/" + zor::hcl::SampleFile::fileName, 3, 200, 2,
                                                zor::hcl::test::codedSample));
    auto& controller = EncoderWidgetController::instance();
    auto emu = std::make_unique<Emu>("emu-w", "w");
    emu->addScan(zor::hcl::test::scanConfig(1, 100));
    zor::hcl::EncoderTrigConfig config;
    config.scan.enabled = 1;
    config.scan.preset = 2000000;
    emu->setEncoderTrigConfig(config);
    emu->setTrigMode(2);
    emu->beginTrig();
    ASSERT_TRUE(waitFor([&] { return controller.widget() != nullptr && controller.widget()->isVisible(); }));
    QCoreApplication::processEvents();
    auto* spin = controller.widget()->findChild<QSpinBox*>("scanSpin");
    EXPECT_EQ(spin->value(), 2000000);
    EXPECT_FALSE(controller.widget()->findChild<QSpinBox*>("indexSpin")->isEnabled());
    int scan = 0;
    emu->encoderPositions(&scan, nullptr);
    EXPECT_EQ(scan, 2000000);

    controller.widget()->findChild<QSlider*>("scanSlider")->setValue(-20000);
    emu->encoderPositions(&scan, nullptr);
    EXPECT_EQ(scan, -20000);
    {
        zor::hcl::test::FrameReader reader(*emu);
        emu->softwareTrig();
        ASSERT_TRUE(waitFor([&] { return !reader.frames.isEmpty(); }));
        EXPECT_EQ(zor::hcl::FrameData(reader.frames[0].bytes).scanEncoder(), -20000);
    }

    emu.reset();
    EXPECT_EQ(EncoderBinding::scanAxis(), nullptr);
    EXPECT_TRUE(waitFor([&] { return controller.widget() == nullptr; }));
    zor::hcl::SampleFile::setSearchFolders(saved);
}
