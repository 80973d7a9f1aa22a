#include "device/LinePower.h"
#include "device/PowerSupplyList.h"
#include "device/TotalSystemPower.h"
#include "param/Transaction.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>

using namespace zor::device;
using zor::datatype::Power;
using zor::param::Transaction;

namespace {

void setRate(PowerSupply* supply, double watts)
{
    Transaction guard;
    supply->energyRate->setValue(Power(watts));
}

double totalOf(const LinePower* line)
{
    return line->totalPower->get().value();
}

} // namespace

// A committed list of the line power and two batteries drawing 10, 2.5 and 4 W.
class PowerBudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Transaction guard;
        supplies = new PowerSupplyList(nullptr, QStringLiteral("powerSupply"));
        line = new LinePower(supplies, QStringLiteral("linePower"));
        battery1 = static_cast<PowerSupply*>(supplies->addNamedChild(QStringLiteral("battery1")));
        battery2 = static_cast<PowerSupply*>(supplies->addNamedChild(QStringLiteral("battery2")));
        line->energyRate->setValue(Power(10));
        battery1->energyRate->setValue(Power(2.5));
        battery2->energyRate->setValue(Power(4));
    }
    void TearDown() override
    {
        Transaction guard;
        delete supplies;
    }

    PowerSupplyList* supplies = nullptr;
    LinePower* line = nullptr;
    PowerSupply* battery1 = nullptr;
    PowerSupply* battery2 = nullptr;
};

TEST_F(PowerBudgetTest, totalOfThreeSuppliesIsTheirSumAndShown)
{
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    EXPECT_TRUE(line->totalPower->isShown());
    EXPECT_EQ(line->totalPower->uiNameShort(), QStringLiteral("Total Power"));
}

TEST_F(PowerBudgetTest, shownOnlyWithMoreThanTwoSupplies)
{
    const struct
    {
        int count;
        bool shown;
        double total;
    } cases[] = {{1, false, 10}, {2, false, 12.5}, {3, true, 16.5}, {4, true, 17.5}};
    Transaction guard;
    PowerSupply* battery3 = static_cast<PowerSupply*>(supplies->addNamedChild(QStringLiteral("battery3")));
    battery3->energyRate->setValue(Power(1));
    // Shrink from four supplies to one, removing the last each time.
    for (int i = int(std::size(cases)) - 1; i >= 0; --i) {
        const auto& c = cases[i];
        while (supplies->children().size() > c.count)
            supplies->removeChild(nullptr);
        EXPECT_EQ(line->totalPower->isShown(), c.shown) << c.count;
        EXPECT_DOUBLE_EQ(totalOf(line), c.total) << c.count;
    }
}

TEST_F(PowerBudgetTest, changeOfOneEnergyRateShowsAtTheNextRead)
{
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    setRate(battery1, 7.5);
    EXPECT_DOUBLE_EQ(totalOf(line), 21.5);
    setRate(line, 0);
    EXPECT_DOUBLE_EQ(totalOf(line), 11.5);
}

TEST_F(PowerBudgetTest, supplyAddedThroughTheListIsFollowed)
{
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    PowerSupply* battery3 = nullptr;
    {
        Transaction guard;
        battery3 = static_cast<PowerSupply*>(supplies->addNamedChild(QStringLiteral("battery3")));
    }
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    setRate(battery3, 3);
    EXPECT_DOUBLE_EQ(totalOf(line), 19.5);
}

TEST_F(PowerBudgetTest, supplyAttachedDirectlyIsIncludedAfterTheNextChange)
{
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    PowerSupply* battery3 = nullptr;
    {
        Transaction guard;
        // Attaching a parameter to the list announces nothing by itself.
        battery3 = new PowerSupply(supplies, QStringLiteral("battery3"));
        battery3->energyRate->setValue(Power(3));
    }
    setRate(battery1, 2);
    EXPECT_DOUBLE_EQ(totalOf(line), 19);
    // From now on the new supply's own changes are followed too.
    setRate(battery3, 5);
    EXPECT_DOUBLE_EQ(totalOf(line), 21);
}

TEST_F(PowerBudgetTest, removedBatteryLeavesNoStaleTotal)
{
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    {
        Transaction guard;
        supplies->removeChild(battery2);
        EXPECT_DOUBLE_EQ(totalOf(line), 12.5);
        EXPECT_FALSE(line->totalPower->isShown());
    }
    battery2 = nullptr;
    EXPECT_DOUBLE_EQ(totalOf(line), 12.5);
    setRate(battery1, 1);
    EXPECT_DOUBLE_EQ(totalOf(line), 11);
    // Nothing is left pointing at the deleted battery.
    const QStringList paths = line->totalPower->dependencyPaths();
    EXPECT_EQ(paths.size(), 4) << paths.join(QLatin1Char(' ')).toStdString();
    for (const QString& path : paths)
        EXPECT_FALSE(path.contains(QStringLiteral("battery2"))) << path.toStdString();
}

TEST_F(PowerBudgetTest, cancelledRemovalIsFollowedAgain)
{
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    {
        Transaction guard;
        supplies->removeChild(battery2);
        EXPECT_DOUBLE_EQ(totalOf(line), 12.5);
        Transaction::cancel();
    }
    ASSERT_EQ(supplies->children().size(), 3);
    EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
    setRate(battery2, 1);
    EXPECT_DOUBLE_EQ(totalOf(line), 13.5);
}

TEST_F(PowerBudgetTest, removingTheLinePowerLeavesTheBatteriesWorking)
{
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(totalOf(line), 16.5);
        supplies->removeChild(line);
    }
    line = nullptr;
    setRate(battery1, 1);
    Transaction guard;
    EXPECT_EQ(supplies->children().size(), 2);
    EXPECT_TRUE(battery1->energyRate->dependents().isEmpty());
}

TEST(LinePowerTest, namesAndTexts)
{
    Transaction guard;
    PowerSupplyList supplies(nullptr, QStringLiteral("powerSupply"));
    auto* line = new LinePower(&supplies, QStringLiteral("linePower"));
    EXPECT_EQ(line->typeName(), QStringLiteral("device::LinePower"));
    EXPECT_EQ(line->typePath(), QStringLiteral("[QObject][Param][device::PowerSupply][device::LinePower]"));
    EXPECT_EQ(line->online->uiNameShort(), QStringLiteral("AC present"));
    EXPECT_EQ(line->energyRate->uiNameShort(), QStringLiteral("Energy Rate"));
    EXPECT_EQ(line->findChild(QStringLiteral("totalPower")), line->totalPower);
    EXPECT_EQ(line->totalPower->typeName(), QStringLiteral("TotalSystemPower"));
    EXPECT_EQ(line->totalPower->typePath(),
              zor::param::LeafOutput<Power>::staticTypePath() + QStringLiteral("[TotalSystemPower]"));
    EXPECT_TRUE(line->totalPower->typePath().endsWith(
        QStringLiteral("[param::LeafOutput<datatype::Power>][TotalSystemPower]")));
    EXPECT_EQ(line->totalPower->inputWatcher().objectName(), QStringLiteral("inputWatcher_totalPower"));
    EXPECT_FALSE(line->totalPower->isUiEnabled());
}

TEST(LinePowerTest, outsideAListTheTotalIsItsOwnRateAndHidden)
{
    Transaction guard;
    LinePower line(nullptr, QStringLiteral("linePower"));
    line.energyRate->setValue(Power(12));
    EXPECT_DOUBLE_EQ(line.totalPower->get().value(), 12);
    EXPECT_FALSE(line.totalPower->isShown());
}
