/*
 * Checks what a leaf answers when asked whether its value is allowed: the result of validate() and
 * the sentence it writes. Refused values are mostly put in through the constructor under an open
 * Transaction, so that the leaf still holds them when it is asked. Small subclasses change one
 * part at a time, namely the bounds, the range test or the companion. The last two tests go on to
 * what follows from a refusal, a cancelled write, and to forceUnit() on leaves without a
 * companion.
 */
#include "param/LeafTestKit.h"

#include "param/leaf/LeafT.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zor;
using namespace zor::param;

namespace {

// A leaf whose bounds a test can set after construction. The upper bound is taken from hi as it
// stands, so a test must set hi before it validates. The lower bound stays that of the value type
// until setLo() is called.
template <class T>
class Bounded : public LeafT<T>
{
public:
    using LeafT<T>::LeafT;
    // The flag is needed because a default lo looks like a real bound. Without it a Gain leaf
    // would name a lower limit, and the sentence "allowed up to 100.0 dB" could not be tested.
    typename LeafT<T>::TType min() const override { return lowered ? lo : LeafT<T>::min(); }
    typename LeafT<T>::TType max() const override { return hi; }
    void setLo(const typename LeafT<T>::TType& bound)
    {
        lo = bound;
        lowered = true;
    }
    typename LeafT<T>::TType lo{};
    typename LeafT<T>::TType hi{};
    bool lowered = false;
};

// Accepts the right angles only.
class RightAngle : public LeafT<datatype::Angle>
{
public:
    using LeafT::LeafT;
    // The base test runs first, so 400 already fails there, while 45 passes it and fails the list
    // of four angles. The two cases lead to different sentences.
    bool isInRange(const datatype::Angle& v) const override
    {
        return LeafT::isInRange(v) && (v == 0.0 || v == 90.0 || v == 180.0 || v == 270.0);
    }
};

// Stands in for a display-unit companion: counts the questions and refuses with a text of its own when told to.
class Companion : public LeafT<datatype::Length>
{
public:
    // The target is passed as the parent, and the name is derived from it: a target called "probe"
    // gets "probe_ui". The target must therefore have its name before this runs.
    Companion(LeafT<datatype::Length>* target)
        : LeafT(target, target->objectName() + QStringLiteral("_ui"))
        , target(target)
    {}
    // Asks the target through validateOwnValue() and not validate(), because validate() on the
    // target asks its companion first and would lead back here. The counter is mutable since this
    // method is const.
    int validate(QString& reason) const override
    {
        ++asked;
        if (refuse) {
            reason = QStringLiteral("companion refused");
            return 0;
        }
        return target->validateOwnValue(reason);
    }
    LeafT<datatype::Length>* target;
    mutable int asked = 0;
    bool refuse = false;
};

// A length that brings its companion along. The companion is made in the constructor body, when
// the leaf base with its name is complete, and has this leaf as its parent.
class HostLength : public LeafT<datatype::Length>
{
public:
    HostLength(Param* parent, const QString& name, double value)
        : LeafT(parent, name, datatype::Length(value))
    {
        companion = new Companion(this);
        setCompanion(companion);
    }
    Companion* companion;
};

// Returns the sentence of a leaf that must be refused. The string handed in is not null, because
// validate() leaves a null reason without text. EXPECT rather than ASSERT lets the text be
// returned even if the result is wrong.
template <class Leaf>
QString reasonOf(const Leaf& leaf)
{
    QString reason(QLatin1String(""));
    EXPECT_EQ(leaf.validate(reason), 0);
    return reason;
}

} // namespace

// Goes through the forms of the sentence: upper bound alone, both bounds, and no bound at all. The
// number of decimals follows the value type, one for a gain and two for a length.
TEST(LeafValidationTest, refusalNamesTheBoundsAndNoneForAnAbsentOne)
{
    Transaction guard;
    Bounded<datatype::Gain> gain(nullptr, QStringLiteral("gain"), datatype::Gain(150));
    gain.hi = datatype::Gain(100);
    EXPECT_EQ(reasonOf(gain), QStringLiteral("gain: 150.0 dB is out of range, allowed up to 100.0 dB."));

    // Just the upper bound is set here, so "from 0.00 mm" is the lower limit that the length type
    // has by itself.
    Bounded<datatype::Length> length(nullptr, QStringLiteral("length"), datatype::Length(600));
    length.hi = datatype::Length(500);
    EXPECT_EQ(reasonOf(length),
              QStringLiteral("length: 600.00 mm is out of range, allowed from 0.00 mm to 500.00 mm."));

    // A position of 2e9 is refused although there is no bound to tell, so the sentence ends after
    // "out of range".
    LeafT<datatype::Position> position(nullptr, QStringLiteral("position"), datatype::Position(2e9));
    EXPECT_EQ(reasonOf(position), QStringLiteral("position: 2000000000.00 mm is out of range."));

    LeafT<datatype::Angle> angle(nullptr, QStringLiteral("angle"), datatype::Angle(400));
    EXPECT_EQ(reasonOf(angle), QStringLiteral("angle: 400.00° is out of range, allowed from -360.00° to 360.00°."));

    // NaN is neither above nor below a bound, so naming bounds would explain nothing.
    LeafT<datatype::Gain> nan(nullptr, QStringLiteral("nan"), datatype::Gain(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(reasonOf(nan), QStringLiteral("nan: nan dB is out of range."));

    Bounded<BaseType<unsigned int>> count(nullptr, QStringLiteral("count"), BaseType<unsigned int>(17));
    count.hi = BaseType<unsigned int>(16);
    EXPECT_EQ(reasonOf(count), QStringLiteral("count: 17 is out of range, allowed from 0 to 16."));

    // Unlike the unsigned count above, which tells 0 as its lower limit, an int has no lower limit
    // to tell. The name also shows that an underscore is written as a blank.
    Bounded<BaseType<int>> signedCount(nullptr, QStringLiteral("signed_count"), BaseType<int>(11));
    signedCount.hi = BaseType<int>(10);
    EXPECT_EQ(reasonOf(signedCount), QStringLiteral("signed count: 11 is out of range, allowed up to 10."));
}

// A limit between two steps of the value shown is told rounded towards the inside: the limit read is allowed
// itself, never a value the sentence then refuses ("49.65 mm is out of range, allowed ... to 49.65 mm").
TEST(LeafValidationTest, limitsAreToldRoundedInwards)
{
    Transaction guard;
    Bounded<datatype::Length> offset(nullptr, QStringLiteral("offset"), datatype::Length(49.65));
    // 0.004 lies between the steps 0.00 and 0.01. A lower limit is rounded up, to 0.01, as 0.00
    // would itself be refused.
    offset.setLo(datatype::Length(0.004));
    // The upper limit is rounded down, from 49.6499 to 49.64. Rounding to the nearest step would
    // give 49.65, the very value refused here.
    offset.hi = datatype::Length(49.6499);
    EXPECT_EQ(reasonOf(offset), QStringLiteral("offset: 49.65 mm is out of range, allowed from 0.01 mm to 49.64 mm."));
    // A limit on a step stays that step, whatever its binary form.
    Bounded<datatype::Length> exact(nullptr, QStringLiteral("exact"), datatype::Length(50));
    // The sum is 0.30000000000000004 in binary. Rounding up without a tolerance would tell 0.31
    // instead of 0.30.
    exact.setLo(datatype::Length(0.1 + 0.2));
    exact.hi = datatype::Length(49.65);
    EXPECT_EQ(reasonOf(exact), QStringLiteral("exact: 50.00 mm is out of range, allowed from 0.30 mm to 49.65 mm."));
}

// An accepted value gives 2 and a refused one 0. The reason is written on refusal alone, and not
// even then if the caller passed a null string.
TEST(LeafValidationTest, acceptedValueLeavesTheReasonAlone)
{
    Transaction guard;
    // The value lies 9e-10 above 200 and is still accepted.
    LeafT<datatype::Amplitude> amplitude(nullptr, QStringLiteral("amplitude"), datatype::Amplitude(200.0000000009));
    QString reason = QStringLiteral("untouched");
    EXPECT_EQ(amplitude.validate(reason), 2);
    EXPECT_EQ(reason, QStringLiteral("untouched"));
    QString null;
    EXPECT_EQ(amplitude.validate(null), 2);
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(amplitude.areChildrenValid(reason));

    LeafT<datatype::Angle> angle(nullptr, QStringLiteral("angle"), datatype::Angle(400));
    EXPECT_EQ(angle.validate(null), 0);
    EXPECT_TRUE(null.isNull()) << "a null reason asks for the answer only";
    EXPECT_FALSE(angle.isValid());
}

// 45 lies between -360 and 360, so telling these bounds would mislead and the sentence speaks of a
// value that is not allowed. 400 lies outside them, and there the bounds are told although the
// range test is overridden.
TEST(LeafValidationTest, overriddenRangeTestGivesTheInvalidValueReason)
{
    Transaction guard;
    RightAngle angle(nullptr, QStringLiteral("rotation"), datatype::Angle(45));
    EXPECT_EQ(reasonOf(angle), QStringLiteral("rotation: 45.00° is not an allowed value."));
    RightAngle wide(nullptr, QStringLiteral("rotation"), datatype::Angle(400));
    EXPECT_EQ(reasonOf(wide), QStringLiteral("rotation: 400.00° is out of range, allowed from -360.00° to 360.00°."));
}

// The text has 10000 characters, and the sentence shows 9999 of them and names no bounds.
TEST(LeafValidationTest, tooLongTextNamesEmptyBounds)
{
    Transaction guard;
    LeafT<BaseType<QString>> text(nullptr, QStringLiteral("text"), BaseType<QString>(QString(10000, QLatin1Char('x'))));
    EXPECT_EQ(reasonOf(text),
              QStringLiteral("text: ") + QString(9999, QLatin1Char('x')) + QStringLiteral(" is out of range."));
}

// If the sentence were filled in by chained QString::arg() calls, a "%1" coming from the name
// would be replaced by the next argument.
TEST(LeafValidationTest, percentInTheNameIsNotAPlaceholder)
{
    Transaction guard;
    LeafT<datatype::Angle> angle(nullptr, QStringLiteral("a%1b"), datatype::Angle(400));
    EXPECT_TRUE(reasonOf(angle).startsWith(QStringLiteral("a%1b: 400.00° is out of range")));
}

// First the companion refuses and its text comes out unchanged. Then it passes the question to its
// target, and the host's own sentence about -1.00 mm comes out, again after a single question.
TEST(LeafValidationTest, companionAnswersFirstAndIsNotAskedBack)
{
    Transaction guard;
    HostLength host(nullptr, QStringLiteral("probe"), -1.0);
    EXPECT_EQ(host.uiLeaf(), host.companion);
    host.companion->refuse = true;
    EXPECT_EQ(reasonOf(host), QStringLiteral("companion refused"));
    EXPECT_EQ(host.companion->asked, 1);

    host.companion->refuse = false;
    host.companion->asked = 0;
    QString reason(QLatin1String(""));
    EXPECT_EQ(host.validate(reason), 0);
    EXPECT_EQ(host.companion->asked, 1) << "the companion's own check of its target does not come back to it";
    EXPECT_EQ(reason, QStringLiteral("probe: -1.00 mm is out of range, allowed from 0.00 mm."));
}

// No transaction is open here, so each write is validated before setValue() returns. The result is
// true for 250 as well: it says that the value was written, not that it was kept.
TEST(LeafValidationTest, transactionCancelsAnInvalidWriteWithTheReason)
{
    LeafT<datatype::Amplitude> amplitude(nullptr, QStringLiteral("amplitude"), datatype::Amplitude(5));
    EXPECT_TRUE(amplitude.setValue(datatype::Amplitude(250)));
    EXPECT_EQ(amplitude.get().value(), 5.0);
    EXPECT_TRUE(amplitude.setValue(datatype::Amplitude(150)));
    EXPECT_EQ(amplitude.get().value(), 150.0);
}

// The message starts with the path of the leaf, in which the name of the root does not appear. It
// is caught by hand because the text and the severity are checked too.
TEST(LeafValidationTest, forcingAUnitNeedsACompanion)
{
    Param root(nullptr, QStringLiteral("root"));
    LeafT<datatype::Velocity> speed(&root, QStringLiteral("speed"));
    try {
        speed.forceUnit(22);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("/speed has no LeafUI instance")))
            << e.message().toStdString();
        EXPECT_EQ(e.severity(), Exception::Misuse);
    }
    LeafT<datatype::Lapse> lapse(nullptr, QStringLiteral("lapse"));
    EXPECT_THROW(lapse.forceUnit(20), Exception);
    LeafT<datatype::RelativePercent> tolerance(nullptr, QStringLiteral("tolerance"));
    EXPECT_THROW(tolerance.forceUnit(13), Exception);
    // After the refused call the unit reads 26 and not the 13 that was asked for.
    EXPECT_EQ(tolerance.unit(), 26);
}
