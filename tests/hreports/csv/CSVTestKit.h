#pragma once

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zor::csv::test {

inline QString sampleFile(const char* name)
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QLatin1String(name));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document's rows after the five rows of the common header.
inline QByteArray rowsAfterHeader(const QByteArray& bytes)
{
    int at = 0;
    for (int line = 0; line < 5 && at >= 0; ++line)
        at = bytes.indexOf('\n', at) + 1;
    return bytes.mid(at);
}

// One of the files the build recorded, opened as the program opens it, with a folder for what is written.
class SampleFixture : public ::testing::Test
{
protected:
    explicit SampleFixture(const char* name = "plate.duzozi", const char* id = "csvSample")
        : m_name(name)
        , open(QString::fromLatin1(id), QString())
    {}

    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampleFile(m_name))) << m_name;
        open.file->load(sampleFile(m_name), true);
        ASSERT_TRUE(dir.isValid());
    }

    QString fileId() const { return open.file->objectName(); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

private:
    const char* m_name;

protected:
    const config::test::OpenFile open;
    QTemporaryDir dir;
};

} // namespace zor::csv::test
