/*
 * Checks how an enumeration leaf takes input from outside: stored names through fromString,
 * variants through setValue and the Qt properties, and choices from the user interface. An
 * accepted input becomes an enumeration value and goes to the typed setter, whose result says
 * whether the leaf changed; a refused one leaves the value alone. Names and the enumeration's own
 * variants get no range test on the way in, so it is validation that rejects such values, as when
 * a transaction closes. Tests that look at an out-of-range value therefore hold a Transaction
 * open.
 */
#include "param/leaf/LeafTEnum.h"

#include "param/LeafTestKit.h"
#include "param/Param.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QThread>
#include <QTranslator>
#include <QVariant>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::ErrorLog;

namespace {

using DgsUnits = EnumValueOf<enums::ScanDGSUnits>;
using DacUnits = EnumValueOf<enums::ScanDACUnits>;
using DgsLeaf = LeafT<DgsUnits>;
using DacLeaf = LeafT<DacUnits>;
using AveragingLeaf = LeafT<enums::Scan::Averaging::EClass>;

// Leaves out whatever the log puts around the message, because the tests search for this text
// inside the log.
std::string refusalLine(const char* path, const QString& text)
{
    return std::string("Error in Leaf::fromString of ") + path + ", cannot load value \"" + text.toStdString() + "\"";
}

// Refuses every typed write, as output leaves and some parameter classes do: no outer form may get past it.
class RefusingLeaf : public DgsLeaf
{
public:
    using DgsLeaf::DgsLeaf;
    using DgsLeaf::setValue;
    // Overriding one overload hides the others of that name, so the using declaration above is
    // what keeps the QVariant form callable on this class.
    bool setValue(const DgsUnits& value) override
    {
        // Counted before the refusal, so a test can tell a write turned down here from an input
        // that did not get this far.
        ++attempts;
        last = value;
        return false;
    }
    int attempts = 0;
    DgsUnits last;
};

// Translates one name of the list members, as an installed catalogue would.
class GermanUnits : public QTranslator
{
public:
    // A QTranslator without a loaded catalogue counts as empty by default; this one answers from
    // code and has to say that it has content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/ = nullptr,
                      int /*n*/ = -1) const override
    {
        if (QByteArray(context) == "List_Member" && QByteArray(source) == "Percent")
            return QStringLiteral("Prozent");
        // A null string tells Qt that there is no translation, and it falls back to the source
        // text.
        return QString();
    }
};

} // namespace

// The result of fromString means changed, not understood: Percent over the initial dB gives true,
// and Percent once more gives false without an error in the log.
TEST(EnumLeafTextInputTest, exactNameSetsItsPositionOnce)
{
    Param root(nullptr, QStringLiteral("root"));
    DgsLeaf leaf(&root, QStringLiteral("units"));
    ErrorLog log;
    EXPECT_TRUE(leaf.fromString(QStringLiteral("Percent")));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::PERCENT);
    EXPECT_FALSE(leaf.fromString(QStringLiteral("Percent"))) << "the same value again is no change";
    EXPECT_TRUE(leaf.fromString(QStringLiteral("ERS")));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS);
    EXPECT_EQ(log.take(), "");
}

TEST(EnumLeafTextInputTest, anythingButAnExactNameIsRefusedWithItsText)
{
    // Names must match character by character: other case, surrounding blanks, a number or the
    // out-of-range text of a value will not do.
    const char* const texts[] = {
        "percent",   "PERCENT", " Percent", "Percent ", "Percent\n", "", "1", "0", "enums::ScanDGSUnits::E::1(BAD)",
        "dB,Percent"};
    for (const char* raw : texts) {
        Param root(nullptr, QStringLiteral("root"));
        // The leaf starts at ERS, value 2, so a refusal that fell back to the default 0 would show
        // up.
        DgsLeaf leaf(&root, QStringLiteral("units"), DgsUnits(enums::ScanDGSUnits::ERS));
        // Taken after construction, so an equal stamp later means that the refused text did not
        // count as a modification.
        const quint64 stamp = leaf.lastModified(false, false);
        const QString text = QString::fromUtf8(raw);
        ErrorLog log;
        EXPECT_FALSE(leaf.fromString(text)) << raw;
        const std::string logged = log.take();
        EXPECT_NE(logged.find(refusalLine("/units", text)), std::string::npos) << raw << " logged: " << logged;
        EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS) << raw;
        EXPECT_EQ(leaf.lastModified(false, false), stamp) << raw;
        EXPECT_FALSE(leaf.isAffected()) << raw;
    }
}

// With no parent there is no path to print, and the message keeps its wording around the gap: "of
// , cannot load value".
TEST(EnumLeafTextInputTest, leafWithoutParentNamesAnEmptyPath)
{
    DgsLeaf leaf(nullptr, QStringLiteral("units"));
    ErrorLog log;
    EXPECT_FALSE(leaf.fromString(QStringLiteral("dezibel")));
    EXPECT_NE(log.take().find(refusalLine("", QStringLiteral("dezibel"))), std::string::npos);
}

TEST(EnumLeafTextInputTest, lockedLeafRefusesANameSilently)
{
    Param root(nullptr, QStringLiteral("root"));
    DgsLeaf leaf(&root, QStringLiteral("units"));
    // Locking the root covers the leaf below it. The name itself is valid, so the refusal comes
    // from the lock and leaves no error line.
    root.setLockState(Param::LOCKED);
    ErrorLog log;
    EXPECT_FALSE(leaf.fromString(QStringLiteral("Percent")));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::DB);
    EXPECT_EQ(log.take(), "");
}

TEST(EnumLeafTextInputTest, eachEnumerationReadsItsOwnList)
{
    // "dB" is value 0 in both; "ERS" exists only in the DGS list.
    DgsLeaf dgs(nullptr, QStringLiteral("dgs"), DgsUnits(enums::ScanDGSUnits::ERS));
    // Both leaves start away from dB, since reading the value a leaf already holds would return
    // false.
    DacLeaf dac(nullptr, QStringLiteral("dac"), DacUnits(enums::ScanDACUnits::PERCENT));
    ErrorLog log;
    EXPECT_TRUE(dgs.fromString(QStringLiteral("dB")));
    EXPECT_TRUE(dac.fromString(QStringLiteral("dB")));
    EXPECT_FALSE(dac.fromString(QStringLiteral("ERS")));
    EXPECT_EQ(dgs.get().value(), enums::ScanDGSUnits::DB);
    EXPECT_EQ(dac.get().value(), enums::ScanDACUnits::DB);
}

TEST(EnumLeafTextInputTest, translatedDisplayNameIsNotAStoredName)
{
    GermanUnits translator;
    // The translator works for the whole application, so it is removed again before the test ends
    // and later tests see the plain names.
    QCoreApplication::installTranslator(&translator);
    DgsLeaf leaf(nullptr, QStringLiteral("units"), DgsUnits(enums::ScanDGSUnits::PERCENT));
    const QString shown = leaf.contentsString();
    EXPECT_EQ(shown, QStringLiteral("Prozent"));
    EXPECT_EQ(leaf.toString(), QStringLiteral("Percent")) << "files keep the untranslated name";
    DgsLeaf other(nullptr, QStringLiteral("other"));
    {
        ErrorLog log;
        EXPECT_FALSE(other.fromString(shown));
    }
    EXPECT_TRUE(other.fromString(leaf.toString()));
    QCoreApplication::removeTranslator(&translator);
    // The display name is translated at each call, so it changes back as soon as the translator is
    // gone.
    EXPECT_EQ(leaf.contentsString(), QStringLiteral("Percent"));
}

// The averaging type does not come from EnumValueOf, yet the same exact match applies: "over 8" is
// position 3, "Over 8" is refused.
TEST(EnumLeafTextInputTest, namesOfTheAveragingClass)
{
    AveragingLeaf leaf(nullptr, QStringLiteral("averaging"));
    EXPECT_TRUE(leaf.fromString(QStringLiteral("over 8")));
    EXPECT_EQ(leaf.get().value(), enums::Scan::Averaging::OVER_8);
    ErrorLog log;
    EXPECT_FALSE(leaf.fromString(QStringLiteral("Over 8")));
    EXPECT_NE(log.take().find(refusalLine("", QStringLiteral("Over 8"))), std::string::npos);
    EXPECT_EQ(leaf.get().value(), enums::Scan::Averaging::OVER_8);
    EXPECT_TRUE(leaf.fromString(QStringLiteral("Disabled")));
    EXPECT_EQ(leaf.get().value(), enums::Scan::Averaging::DISABLED);
}

TEST(EnumLeafTextInputTest, duplicateAndSurplusNamesOfTheLists)
{
    // Held open so that the out-of-range value stays for the checks.
    Transaction guard;
    LeafT<EnumValueOf<enums::View2dType>> view(nullptr, QStringLiteral("view"));
    EXPECT_TRUE(view.fromString(QStringLiteral("Thickness B-Scan")));
    EXPECT_EQ(int(view.get().value()), 5) << "a name listed twice keeps its later position";

    LeafT<EnumValueOf<enums::UserState>> state(nullptr, QStringLiteral("state"));
    // This list has five names for four values. Reading goes by the names alone, so the fifth
    // gives 4, one past the last value, and only the checks below object.
    EXPECT_TRUE(state.fromString(QStringLiteral("Analysis")));
    EXPECT_EQ(int(state.get().value()), 4);
    EXPECT_FALSE(state.isInRange(state.get()));
    EXPECT_EQ(state.toString(), QStringLiteral("enums::UserState::E::4(BAD)"));
    // Empty but not null, because a null string asks for no message.
    QString reason(QLatin1String(""));
    EXPECT_FALSE(state.isValid(reason));
    EXPECT_EQ(reason,
              QStringLiteral("state: enums::UserState::E::4(BAD) is out of range, allowed from Stop to Record."));

    LeafT<EnumValueOf<enums::Device::Type>> device(nullptr, QStringLiteral("type"));
    EXPECT_TRUE(device.fromString(QStringLiteral("Hardware")));
    EXPECT_EQ(device.get().value(), enums::Device::Type::HARDWARE);
    ErrorLog log;
    EXPECT_FALSE(device.fromString(QStringLiteral("hardware")));
    EXPECT_EQ(device.get().value(), enums::Device::Type::HARDWARE);
}

// Inside the block the read succeeds with value 4. When the guard closes, 4 lies outside 0 to 3
// and the leaf goes back to Pause.
TEST(EnumLeafTextInputTest, transactionRefusesTheValueThatOnlyTheSurplusNameGives)
{
    Param root(nullptr, QStringLiteral("root"));
    LeafT<EnumValueOf<enums::UserState>> state(&root, QStringLiteral("state"),
                                               EnumValueOf<enums::UserState>(enums::UserState::PAUSE));
    {
        Transaction guard;
        EXPECT_TRUE(state.fromString(QStringLiteral("Analysis")));
    }
    EXPECT_EQ(state.get().value(), enums::UserState::PAUSE) << "the closing transaction cancelled the change";
}

TEST(EnumLeafTextInputTest, concurrentFirstReadersShareOneNameMap)
{
    // No leaf of this type has read a name before: the threads race to build its map.
    using Filter = EnumValueOf<enums::Prefs::BrowserFilter>;
    // Fetched before the threads start, so they race for the name map and not for this list. They
    // hold it by reference, as they do the counter, and both must outlive the waits below.
    const QStringList& names = Filter::strings().list();
    std::atomic<int> wrong{0};
    std::vector<QThread*> threads;
    for (int t = 0; t < 8; ++t) {
        threads.push_back(QThread::create([&names, &wrong] {
            // A separate leaf for each thread leaves the name map as the thing they share.
            LeafT<Filter> leaf(nullptr, QStringLiteral("filter"), Filter(enums::Prefs::BrowserFilter::E(1)));
            for (int round = 0; round < 20; ++round) {
                for (int i = 0; i < names.size(); ++i) {
                    leaf.fromString(names.at(i));
                    // A name listed twice reads as its last position. The result of fromString is
                    // no use here, because it is false when the value stays the same.
                    if (int(leaf.get().value()) != names.lastIndexOf(names.at(i)))
                        ++wrong;
                }
            }
        }));
        threads.back()->start();
    }
    for (QThread* thread : threads) {
        // Qt ends the program when a running QThread is destroyed, so the wait has to come before
        // the delete; it gives up after 60 seconds.
        EXPECT_TRUE(thread->wait(60000));
        delete thread;
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(EnumLeafVariantInputTest, ownMetatypeIsTakenWithoutRangeTest)
{
    // The value 7 lies past the last one, 2, and stays in the leaf for the checks because this
    // guard is open.
    Transaction guard;
    DgsLeaf leaf(nullptr, QStringLiteral("units"));
    EXPECT_TRUE(leaf.setValue(QVariant::fromValue(enums::ScanDGSUnits::ERS)));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS);
    EXPECT_TRUE(leaf.setValue(QVariant::fromValue(enums::ScanDGSUnits::E(7))));
    EXPECT_EQ(int(leaf.get().value()), 7) << "the range is the validation's business";
    EXPECT_FALSE(leaf.isValid());
}

// The count is 3, so 2 is the last number taken and 3 the first refused. The largest unsigned
// number would be -1 as an int, which a signed comparison with the count would let through.
TEST(EnumLeafVariantInputTest, unsignedNumbersBelowTheCountOnly)
{
    DgsLeaf leaf(nullptr, QStringLiteral("units"));
    EXPECT_TRUE(leaf.setValue(QVariant(2u)));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS);
    EXPECT_TRUE(leaf.setValue(QVariant(0u)));
    EXPECT_FALSE(leaf.setValue(QVariant(3u)));
    EXPECT_FALSE(leaf.setValue(QVariant(std::numeric_limits<unsigned int>::max())));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::DB);
}

// The type of the variant decides, not its content: nothing is converted, so signed 1 fails where
// unsigned 1 would pass. The leaf starts at ERS, value 2, so that a 0 or 1 taken by mistake would
// change it.
TEST(EnumLeafVariantInputTest, everyOtherVariantIsRefused)
{
    struct Case
    {
        const char* what;
        QVariant variant;
    };
    const std::vector<Case> cases = {
        {"signed int", QVariant(1)},
        {"signed int 0", QVariant(0)},
        {"64-bit", QVariant(qlonglong(1))},
        {"unsigned 64-bit", QVariant(qulonglong(1))},
        {"double", QVariant(1.0)},
        {"bool", QVariant(true)},
        {"name", QVariant(QStringLiteral("dB"))},
        {"number text", QVariant(QStringLiteral("0"))},
        {"invalid", QVariant()},
        {"other enumeration, same name for 0", QVariant::fromValue(enums::ScanDACUnits::DB)},
        {"averaging", QVariant::fromValue(enums::Scan::Averaging::OVER_2)},
    };
    for (const Case& c : cases) {
        DgsLeaf leaf(nullptr, QStringLiteral("units"), DgsUnits(enums::ScanDGSUnits::ERS));
        EXPECT_FALSE(leaf.setValue(c.variant)) << c.what;
        // The same variant goes in once more through the property, which must not be a way around
        // the refusal.
        leaf.setProperty("value", c.variant);
        EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS) << c.what;
        EXPECT_FALSE(leaf.isAffected()) << c.what;
    }
}

TEST(EnumLeafVariantInputTest, valuePropertyWritesThroughTheSameRules)
{
    DgsLeaf leaf(nullptr, QStringLiteral("units"));
    EXPECT_TRUE(leaf.setProperty("value", QVariant::fromValue(enums::ScanDGSUnits::PERCENT)));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::PERCENT);
    // This property takes a name, where the value property takes a variant.
    EXPECT_TRUE(leaf.setProperty("contentsString", QStringLiteral("ERS")));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS);
    EXPECT_EQ(leaf.property("value").userType(), qMetaTypeId<enums::ScanDGSUnits::E>());
}

TEST(EnumLeafVariantInputTest, chosenNameFromTheUserInterface)
{
    DgsLeaf leaf(nullptr, QStringLiteral("units"));
    leaf.fromUiString(QStringLiteral("ERS"));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS);
    // No candidate has this name, so the leaf stays where it was.
    leaf.fromUiString(QStringLiteral("nothing"));
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::ERS) << "a text variant is refused";
}

// Six values make 5 the highest number taken. The variant handed out carries the metatype of the
// plain enumeration, not of the class around it, so reading and writing use one type.
TEST(EnumLeafVariantInputTest, averagingClassTakesItsEnumerationsVariant)
{
    AveragingLeaf leaf(nullptr, QStringLiteral("averaging"));
    EXPECT_TRUE(leaf.setValue(QVariant(5u)));
    EXPECT_EQ(leaf.get().value(), enums::Scan::Averaging::OVER_32);
    EXPECT_FALSE(leaf.setValue(QVariant(6u)));
    EXPECT_TRUE(leaf.setValue(QVariant::fromValue(enums::Scan::Averaging::OVER_4)));
    EXPECT_EQ(leaf.get().value(), enums::Scan::Averaging::OVER_4);
    EXPECT_FALSE(leaf.setValue(QVariant(3)));
    EXPECT_EQ(leaf.value().userType(), qMetaTypeId<enums::Scan::Averaging::E>());
}

// Traces the calls: the name is attempt 1, the own metatype 2 and the unsigned number 3, while the
// signed 1 is turned down before the setter. A subclass that refuses writes thus covers these
// forms by overriding the typed setter.
TEST(EnumLeafVariantInputTest, everyFormEndsInTheTypedSetter)
{
    RefusingLeaf leaf(nullptr, QStringLiteral("units"));
    EXPECT_FALSE(leaf.fromString(QStringLiteral("ERS")));
    EXPECT_EQ(leaf.attempts, 1);
    EXPECT_EQ(leaf.last.value(), enums::ScanDGSUnits::ERS);
    EXPECT_FALSE(leaf.setValue(QVariant::fromValue(enums::ScanDGSUnits::PERCENT)));
    EXPECT_FALSE(leaf.setValue(QVariant(2u)));
    EXPECT_EQ(leaf.attempts, 3);
    EXPECT_FALSE(leaf.setValue(QVariant(1)));
    EXPECT_EQ(leaf.attempts, 3) << "a refused variant never reaches the setter";
    EXPECT_EQ(leaf.get().value(), enums::ScanDGSUnits::DB);
}
