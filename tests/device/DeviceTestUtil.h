#pragma once

#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/Transaction.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zor::device::test {

// Points the home folder (and so the user's hardware-profile folder and data location) at a fresh temporary folder.
class HomeFolder
{
public:
    HomeFolder()
        : m_previous(qgetenv("HOME"))
        , m_previousData(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    }
    ~HomeFolder()
    {
        qputenv("HOME", m_previous);
        qputenv("XDG_DATA_HOME", m_previousData);
    }
    QString path() const { return m_dir.path(); }
    QString profileFolder() const
    {
        const QString folder = m_dir.path() + QStringLiteral("/hcl/hwprofiles");
        QDir().mkpath(folder);
        return folder;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    QByteArray m_previousData;
};

// The hardware control layer's devices and a "dev" branch under a root of its own.
class DeviceTree : public ::testing::Test
{
protected:
    void build()
    {
        zor::hcl::init();
        root = new param::Param(nullptr, QStringLiteral("System"));
        list = List::create(root, QStringLiteral("dev"));
    }
    void TearDown() override
    {
        if (list)
            List::destroy();
        list = nullptr;
        {
            param::Transaction guard;
            delete root;
        }
        root = nullptr;
        if (zor::hcl::isInitialized())
            zor::hcl::cleanup();
    }

    HomeFolder home;
    param::Param* root = nullptr;
    List* list = nullptr;
};

} // namespace zor::device::test
