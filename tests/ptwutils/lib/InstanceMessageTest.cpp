/*
 * Checks the framing of a text sent as one message: a mark, a length of four bytes, then the text
 * in UTF-8. encode() builds a frame, and a Reader takes the bytes in pieces of any size, answering
 * NeedMore until the frame is Complete or Refused. A refusal is final for that Reader, and a
 * complete frame is still refused when more bytes follow. The last test replays stored inputs
 * through the function used for fuzzing.
 */
#include "ptwutils/lib/InstanceMessage.h"

#include "fuzz/InstanceMessageInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using zor::InstanceMessage;
using Reader = InstanceMessage::Reader;

namespace {

// Builds a header whose length need not match what follows, which encode() would not do. The
// length goes highest byte first: 258 becomes 0, 0, 1, 2.
QByteArray header(quint32 length)
{
    QByteArray h = InstanceMessage::mark;
    h.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    return h;
}

} // namespace

TEST(InstanceMessageTest, framesRoundTripWhateverPiecesTheyArriveIn)
{
    // The empty text makes a frame of the header alone, and the last one is exactly as long as
    // allowed.
    const QString texts[] = {QString(), QStringLiteral("/data/weld.duzozi"),
                             QStringLiteral("/home/ann/Prüfung/Schweißnaht ü €.utsession"),
                             QString(InstanceMessage::maxTextBytes, QLatin1Char('x'))};
    for (const QString& text : texts) {
        const QByteArray frame = InstanceMessage::encode(text);
        ASSERT_EQ(frame.size(), InstanceMessage::headerBytes + text.toUtf8().size());
        // Single bytes split the length and the characters of several bytes, so a reader that
        // decoded piece by piece would fail.
        for (int piece : {1, 3, 8, 100000}) {
            Reader reader;
            Reader::State state = Reader::NeedMore;
            for (int at = 0; at < frame.size(); at += piece) {
                // Tested before each feed, so a frame reported complete while bytes are still to
                // come is caught.
                EXPECT_EQ(state, Reader::NeedMore) << "complete too early, piece " << piece;
                state = reader.feed(frame.mid(at, piece));
            }
            ASSERT_EQ(state, Reader::Complete) << qPrintable(reader.error());
            EXPECT_EQ(reader.text(), text);
        }
    }
}

TEST(InstanceMessageTest, aTextOverTheLimitIsNotEncoded)
{
    // The limit counts UTF-8 bytes, not characters. An x takes one byte, so this text is over by
    // one.
    EXPECT_TRUE(InstanceMessage::encode(QString(InstanceMessage::maxTextBytes + 1, QLatin1Char('x'))).isEmpty());
    // Two bytes per character in UTF-8: half the characters already exceed the limit.
    EXPECT_TRUE(InstanceMessage::encode(QString(InstanceMessage::maxTextBytes / 2 + 1, QChar(0xE9))).isEmpty());
}

TEST(InstanceMessageTest, badFramesAreRefusedWithAReason)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // A single wrong byte is refused without waiting for a whole header. In the UTF-8 cases, C3
    // needs a continuation byte and 28 is none, while E2 opens a sequence of three bytes and
    // stands alone. The NUL case passes its size, because a C string would end at the NUL.
    const Case cases[] = {
        {"wrong mark", QByteArrayLiteral("GET / HTTP/1.0\r\n"), "not a single-instance message"},
        {"wrong first byte", QByteArrayLiteral("X"), "not a single-instance message"},
        {"length over the limit", header(InstanceMessage::maxTextBytes + 1), "longer than"},
        {"largest length", header(0xFFFFFFFFu), "longer than"},
        {"bytes after the frame", header(2) + "abc", "bytes after the end"},
        {"invalid UTF-8", header(2) + "\xC3\x28", "not UTF-8"},
        {"truncated UTF-8 sequence", header(1) + "\xE2", "not UTF-8"},
        {"NUL inside", header(3) + QByteArray("a\0b", 3), "NUL"},
    };
    for (const Case& c : cases) {
        Reader reader;
        EXPECT_EQ(reader.feed(c.bytes), Reader::Refused) << c.name;
        EXPECT_TRUE(reader.error().contains(QLatin1String(c.reason))) << c.name << ": " << qPrintable(reader.error());
        // A good frame after the refusal must not bring the reader back.
        EXPECT_EQ(reader.feed(InstanceMessage::encode(QStringLiteral("a"))), Reader::Refused) << c.name;
        EXPECT_TRUE(reader.text().isEmpty()) << c.name;
    }
}

TEST(InstanceMessageTest, aByteAfterACompleteFrameRefusesIt)
{
    Reader reader;
    ASSERT_EQ(reader.feed(InstanceMessage::encode(QStringLiteral("a.zudav"))), Reader::Complete);
    EXPECT_EQ(reader.feed(QByteArrayLiteral("x")), Reader::Refused);
    EXPECT_TRUE(reader.text().isEmpty());
}

TEST(InstanceMessageTest, aPartialFrameWaitsWithoutHoldingMoreThanItsLength)
{
    Reader reader;
    // Four of ten bytes have arrived, so six more would complete the frame; the thousand that
    // follow go past its end.
    EXPECT_EQ(reader.feed(header(10) + "abcd"), Reader::NeedMore);
    // More bytes than the header announced refuse the frame at once.
    EXPECT_EQ(reader.feed(QByteArray(1000, 'e')), Reader::Refused);
}

TEST(InstanceMessageInputTest, keptInputsAreReadOrRefusedCleanly)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("instance_message"),
                                                     zor::fuzz::instanceMessageInput);
    // A lower bound, so that a wrong or empty directory does not pass as a success.
    EXPECT_GE(replayed, 7);
}
