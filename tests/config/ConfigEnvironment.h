#pragma once

#include "config/file/File.h"

#include <QString>

namespace zor::config::test {

// Linking ConfigEnvironment.cpp gives the test executable the process's parameter tree as the application builds
// it: the root with "dev", "files" and "prefs", and the configuration classes registered once.

// Opens a file under "files" for the product; the caller closes it with closeFile.
File* openFile(const QString& name, const QString& productId);
void closeFile(File* file);

// Closes the file when the scope ends.
class OpenFile
{
public:
    OpenFile(const QString& name, const QString& productId)
        : file(openFile(name, productId))
    {}
    ~OpenFile() { closeFile(file); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    File* const file;
};

} // namespace zor::config::test
