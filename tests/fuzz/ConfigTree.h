#pragma once

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/System.h"
#include "ptwutils/lib/HLogger.h"

namespace zor::fuzz {

// The tree the application builds, once for a process that has none (a fuzzer's); the tests bring their own.
inline void ensureConfigTree()
{
    if (param::System::exists())
        return;
    HLogger::setRunTimeLevel(HLogger::Fatal);
    hcl::init();
    param::System::create();
    param::Param* root = param::System::instance();
    device::List::create(root, QStringLiteral("dev"));
    config::FileList::createInstance(root, QStringLiteral("files"));
    config::Prefs::createInstance(root, QStringLiteral("prefs"));
    config::Config::Init();
}

} // namespace zor::fuzz
