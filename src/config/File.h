#pragma once

#include "param/Leaf.h"
#include "param/ParamListT.h"
#include "param/ParamT.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace zor::config {

class Config;

// One open configuration or data file: a child of "files" whose value is the file's path, holding the file's
// configuration, its layouts and a pool of measurement leaves.
class File : public param::ParamT<QFileInfo>
{
    ZOR_PARAM_TYPE_NAMES(File, param::ParamT<QFileInfo>)

public:
    // Measurement leaves that layouts keep per file: unchecked, of any class, never read from a document.
    class MeasurementsPool : public param::ParamListT<param::Leaf>
    {
        ZOR_PARAM_TYPE_NAMES(File::MeasurementsPool, param::ParamListT<param::Leaf>)

    public:
        MeasurementsPool(param::Param* parent, const QString& name);
        ~MeasurementsPool() override;

        bool validateList(bool checkItems, QString& reason) const override;
        void fromElement(const QDomElement& element) override;
    };

    class NotOnFileException : public zor::Exception
    {
    public:
        explicit NotOnFileException(const QString& path);
        ~NotOnFileException() override;
    };

    File(param::Param* parent, const QString& name, const QString& productId = QString());
    ~File() override;

    // The file at or above the parameter; NotOnFileException when there is none.
    static File* fileOf(param::Param* param);
    static const File* fileOf(const param::Param* param);
    // Asks the session of the file that holds the parameter to follow a changed set-up; nothing for a parameter
    // on no file or a file still being built.
    static void requestSessionSync(param::Param* param);

    Config& config() const { return *m_config; }
    MeasurementsPool& measurementsPool() const { return *m_measurementsPool; }

private:
    bool m_constructed = false;
    param::ParamList* m_misc = nullptr;
    MeasurementsPool* m_measurementsPool = nullptr;
    param::ParamT<QByteArray>* m_layout = nullptr;
    param::ParamT<QByteArray>* m_sessionLayout = nullptr;
    Config* m_config = nullptr;
};

} // namespace zor::config
