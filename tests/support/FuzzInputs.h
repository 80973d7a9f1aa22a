#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

namespace zor::test {

// Runs a fuzz target's input function on every input kept for it under the fuzz folder (the ones that once failed,
// then the seeds) whose file name `keep` accepts, failing the test for each problem it answers; answers how many
// inputs ran.
template <class Input, class Keep>
int replayFuzzInputs(const QString& fuzzFolder, const QString& target, Input input, Keep keep)
{
    int replayed = 0;
    for (const QString& kind : {QStringLiteral("regressions"), QStringLiteral("corpus")}) {
        const QDir dir(fuzzFolder + QLatin1Char('/') + kind + QLatin1Char('/') + target);
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (!keep(name))
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << name.toStdString() << ": " << file.errorString().toStdString();
                continue;
            }
            const QByteArray bytes = file.readAll();
            const char* problem = input(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            EXPECT_EQ(problem, nullptr) << kind.toStdString() << '/' << name.toStdString() << ": " << problem;
            ++replayed;
        }
    }
    return replayed;
}

template <class Input>
int replayFuzzInputs(const QString& fuzzFolder, const QString& target, Input input)
{
    return replayFuzzInputs(fuzzFolder, target, input, [](const QString&) { return true; });
}

} // namespace zor::test
