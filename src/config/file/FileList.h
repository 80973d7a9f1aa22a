#pragma once

#include "config/file/File.h"
#include "param/list/ParamListT.h"

namespace zor::config {

// The open files: the branch "files" of the root, one instance per process.
class FileList : public param::ParamListT<File>
{
    ZOR_PARAM_TYPE_NAMES(FileList, param::ParamListT<File>)

public:
    FileList(param::Param* parent, const QString& name);
    ~FileList() override;

    static FileList* createInstance(param::Param* parent, const QString& name);
    static void destroyInstance();
    static FileList* instance();
};

// The open file of that id under the root's files; ChildNotFoundException when there is no tree or no such file.
File& openFile(const QString& fileId);
// The same, or null.
File* findOpenFile(const QString& fileId);

} // namespace zor::config
