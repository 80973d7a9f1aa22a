#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The inputs kept for a target, as "regressions/<target>/<name>" and "corpus/<target>/<name>" under the fuzz
// folder: for one test case per input where all of them in one test would run too long.
inline std::vector<std::string> fuzzInputFiles(const QString& fuzzFolder, const QString& target)
{
    std::vector<std::string> files;
    for (const QString& kind : {QStringLiteral("regressions"), QStringLiteral("corpus")}) {
        const QString folder = kind + QLatin1Char('/') + target;
        for (const QString& name : QDir(fuzzFolder + QLatin1Char('/') + folder).entryList(QDir::Files))
            files.push_back((folder + QLatin1Char('/') + name).toStdString());
    }
    return files;
}

// A gtest case name for one of those inputs: letters, digits and underscores only, unique by its position.
inline std::string fuzzInputCaseName(const std::string& file, size_t index)
{
    std::string name = std::to_string(index) + '_';
    for (const char c : file)
        name += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
}

// Runs a fuzz target's input function on one kept input, failing the test for the problem it answers.
template <class Input>
void replayFuzzInput(const QString& fuzzFolder, const std::string& file, Input input)
{
    QFile in(fuzzFolder + QLatin1Char('/') + QString::fromStdString(file));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file << ": " << in.errorString().toStdString();
    const QByteArray bytes = in.readAll();
    const char* problem = input(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    EXPECT_EQ(problem, nullptr) << file << ": " << problem;
}

template <class Input>
int replayFuzzInputs(const QString& fuzzFolder, const QString& target, Input input)
{
    return replayFuzzInputs(fuzzFolder, target, input, [](const QString&) { return true; });
}

} // namespace zor::test
