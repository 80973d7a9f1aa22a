// The leaf text fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "LeafTextInput.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(LeafTextInputsTest, everyKeptTextReadsAsItSaysAndWritesAStableText)
{
    int replayed = 0;
    for (const char* folder : {"regressions/leaf_text", "corpus/leaf_text"}) {
        const QDir dir(QStringLiteral(ZOR_FUZZ_INPUTS "/") + QLatin1String(folder));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray bytes = file.readAll();
            const char* problem =
                zor::fuzz::leafTextInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            EXPECT_EQ(problem, nullptr) << name.toStdString() << ": " << problem;
            ++replayed;
        }
    }
    // One seed at least for each value type the first byte chooses.
    EXPECT_GE(replayed, zor::fuzz::leafTextTypeCount());
}
