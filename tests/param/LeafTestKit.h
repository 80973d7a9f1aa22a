#pragma once

// Helpers shared by the leaf tests.

#include "support/ErrorLog.h"
#include "param/leaf/LeafT.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <string>

namespace zor::param::leaftest {

// Turns the logger on for the lifetime of the object and collects what it writes to standard error.
class ErrorLog : public zor::test::ErrorLog
{
public:
    ErrorLog()
        : zor::test::ErrorLog(HLogger::Info)
    {}
};

// Counts affected() of one parameter (direct connection: the signal comes from this thread's commit).
class AffectedCounter
{
public:
    explicit AffectedCounter(Param& param)
    {
        m_connection = QObject::connect(&param, &Param::affected, [this] { ++count; });
    }
    ~AffectedCounter() { QObject::disconnect(m_connection); }
    int count = 0;

private:
    QMetaObject::Connection m_connection;
};

// A numeric format with ',' as decimal point, installed as the global C++ locale for the lifetime of the object:
// readers of stored numbers must not follow it.
class CommaLocale
{
public:
    CommaLocale()
        : m_previous(std::locale::global(std::locale(std::locale::classic(), new Punct)))
    {}
    ~CommaLocale() { std::locale::global(m_previous); }

private:
    struct Punct : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale m_previous;
};

inline constexpr double largest = std::numeric_limits<double>::max();

} // namespace zor::param::leaftest
