/*
 * Checks the small value types that pass between the calculation and its callers: error codes with
 * their texts and stream format, the transmit and receive pair of a focal law, and the element
 * masks. The tests share no state, and side 0 means transmit and side 1 receive throughout.
 */
#include "flc/ElementMasks.h"
#include "flc/Error.h"
#include "flc/FocalLawTxRx.h"

#include <QBuffer>
#include <QDataStream>
#include <QVariant>

#include <gtest/gtest.h>

using namespace zor::flc;

TEST(ErrorTest, textsFollowTheCodes)
{
    EXPECT_EQ(Error::text(Error::OK), "OK");
    EXPECT_EQ(Error::text(Error::ConvexLimitsReached), "Convex limits reached.");
    EXPECT_EQ(Error::text(Error::BeamReflectedIntoPart), "Beam reflected back into part.");
    // A number without a code still gets a text that shows it, negative ones included.
    EXPECT_EQ(Error::text(29), "flc::Error::E::29(BAD)");
    EXPECT_EQ(Error::text(-1), "flc::Error::E::-1(BAD)");
}

TEST(ErrorTest, streamsAsA32BitInteger)
{
    Error::registerMetaType();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << Error::ConvexLimitsReached;
    }
    // Code 15 takes four bytes, highest first, which is QDataStream's default order; stored data
    // depends on this width.
    EXPECT_EQ(bytes, QByteArray::fromHex("0000000f"));
    QDataStream in(bytes);
    Error::E code = Error::OK;
    in >> code;
    EXPECT_EQ(Error::text(code), "Convex limits reached.");
    EXPECT_TRUE(QVariant::fromValue(Error::TooManyElements).isValid());
}

TEST(FocalLawTxRxTest, copiesAreIndependentAndHalvesAreTheirOwn)
{
    FocalLawTxRx first;
    first.rx.elements.resize(4);
    first.rx.partPath = 12.0;
    FocalLawTxRx copy = first;
    copy.rx.partPath = 99.0;
    copy.rx.elements[1].active = true;
    EXPECT_EQ(first.rx.partPath, 12.0);
    // Changing the copy's element list must not reach the original, even though Qt containers
    // share their storage until one of them is written.
    EXPECT_FALSE(first.rx.elements[1].active);
    EXPECT_EQ(&copy.half(1), &copy.rx);
    EXPECT_EQ(&copy.half(0), &copy.tx);
}

TEST(ElementMasksTest, eachSideReadsOnlyItsOwnWords)
{
    ElementMasks masks;
    masks.words[0] = 0x8u;     // transmit element 3
    // Each side owns four words of 32 bits: element 32 is bit 0 of its second word, and the
    // receive words start at 4.
    masks.words[4 + 1] = 0x1u; // receive element 32
    EXPECT_TRUE(masks.allows(0, 3));
    EXPECT_FALSE(masks.allows(0, 2));
    EXPECT_FALSE(masks.allows(1, 3));
    EXPECT_TRUE(masks.allows(1, 32));
    EXPECT_FALSE(masks.allows(0, 32));
}

TEST(ElementMasksTest, elementsBeyondTheMaskAreNotMaskedAndNeverReadOtherWords)
{
    ElementMasks masks;
    masks.words.fill(0);
    // Element 160 of the transmit side would fall into the first receive word.
    masks.words[4] = 0xffffffffu;
    EXPECT_TRUE(masks.allows(0, 160));
    EXPECT_TRUE(masks.allows(1, 200));
    // Element 127 is the last one a side's mask covers, bit 31 of its fourth word, and that bit is
    // clear.
    EXPECT_FALSE(masks.allows(0, 127));
}
