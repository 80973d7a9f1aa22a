/*
 * Supplies parameters, lists and leaves whose answers a test sets through public fields, so that
 * it can steer a transaction into commit, refusal, rollback or an exception. The probes append to
 * a Journal that the test owns, and the order of its entries is the order in which the transaction
 * called them, so the journal has to outlive the probes. The QObject helpers collect fail reasons
 * and slot hits, which a test reads afterwards. StderrCapture and countOf serve to check what was
 * logged.
 */
#pragma once

// Small parameter classes and helpers shared by the parameter core's tests.

#include "support/ErrorLog.h"
#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace zor::param::testkit {

// Records what the transaction does with a parameter into a shared journal ("commit:name", "rollback:name").
struct Journal
{
    QStringList entries;

    // Gives the names recorded under one verb, in call order. The colon is part of the match and
    // is cut off again: for "commit:p" the name starts at 6 + 1 = 7, which leaves "p".
    QStringList of(const QString& what) const
    {
        QStringList names;
        for (const QString& e : entries) {
            if (e.startsWith(what + QLatin1Char(':')))
                names << e.mid(what.size() + 1);
        }
        return names;
    }
};

// A parameter whose validity, commit and rollback a test decides.
class ProbeParam : public Param
{
public:
    ProbeParam(Param* parent, const QString& name, Journal* journal = nullptr)
        : Param(parent, name)
        , journal(journal)
    {}

    int validate(QString& reason) const override
    {
        // Counted before the throws, so calls that end in an exception are included.
        ++asked;
        if (validateThrows)
            throw zor::Exception(QStringLiteral("cannot tell"), 3);
        if (validateThrowsStd)
            throw std::runtime_error("not a zor exception");
        // The text is written only on a refusal and only into a non-null string; a null string
        // stays null.
        if (answer == 0 && !reason.isNull())
            reason = refusal;
        return answer;
    }

    void commit() override
    {
        // Recorded before the possible throw, so an entry means that commit was attempted, not
        // that it succeeded. A throw also skips the base class call.
        if (journal)
            journal->entries << QStringLiteral("commit:") + objectName();
        if (commitThrows)
            throw zor::Exception(QStringLiteral("commit broke"), 4);
        Param::commit();
    }

    void rollback() override
    {
        if (journal)
            journal->entries << QStringLiteral("rollback:") + objectName();
        if (rollbackThrows)
            throw zor::Exception(QStringLiteral("rollback broke"), 4);
        Param::rollback();
    }

    TypeE type() const override { return typeAnswer; }

    // Not owned; null turns recording off.
    Journal* journal = nullptr;
    // 0 makes validate() refuse, the default 1 accepts.
    int answer = 1;
    QString refusal = QStringLiteral("refused");
    bool validateThrows = false;
    bool validateThrowsStd = false;
    bool commitThrows = false;
    bool rollbackThrows = false;
    TypeE typeAnswer = NONE;
    mutable int asked = 0;
};

// A list whose own check a test decides.
class ProbeList : public ParamList
{
public:
    ProbeList(Param* parent, const QString& name, Journal* journal = nullptr)
        : ParamList(parent, name)
        , journal(journal)
    {}

    bool validateList(bool checkItems, QString& reason) const override
    {
        ++asked;
        lastCheckItems = checkItems;
        // A false countOk refuses before the items are looked at. Otherwise the base class
        // decides, with checkItems passed on unchanged.
        if (!countOk) {
            if (!reason.isNull())
                reason = QStringLiteral("count out of range");
            return false;
        }
        return ParamList::validateList(checkItems, reason);
    }

    void rollback() override
    {
        if (journal)
            journal->entries << QStringLiteral("rollback:") + objectName();
        ParamList::rollback();
    }

    Journal* journal = nullptr;
    bool countOk = true;
    mutable int asked = 0;
    // Starts as true, so a false read later must come from a call.
    mutable bool lastCheckItems = true;
};

// A computed leaf: rolled back after everything else.
class OutputLeaf : public Leaf
{
public:
    OutputLeaf(Param* parent, const QString& name, Journal* journal)
        : Leaf(parent, name)
        , journal(journal)
    {}
    TypeE leafType() const override { return Output; }
    void rollback() override
    {
        // No null check here, so the constructor needs a real journal.
        journal->entries << QStringLiteral("rollback:") + objectName();
        Leaf::rollback();
    }
    Journal* journal;
};

// Receives the reasons of refused transactions.
class FailReasonReceiver : public QObject
{
    Q_OBJECT
public:
    FailReasonReceiver() { Transaction::connectFailReason(this, SLOT(slotFailReason(QString, int))); }
    ~FailReasonReceiver() override { Transaction::disconnectFailReason(this, SLOT(slotFailReason(QString, int))); }

    QStringList reasons;
    QList<int> timeouts;

public Q_SLOTS:
    void slotFailReason(const QString& reason, int timeoutMs)
    {
        reasons << reason;
        timeouts << timeoutMs;
    }
};

// Counts calls of a slot, for queued connections.
class SlotCounter : public QObject
{
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void slotHit() { ++count; }
};

// Turns the logger on for the lifetime of the object and collects what it writes to standard error.
class StderrCapture : public zor::test::ErrorLog
{
public:
    StderrCapture()
        : zor::test::ErrorLog(HLogger::Info)
    {}
};

// Counts matches that do not overlap, because the search goes on behind the last match: "aa" in
// "aaaa" gives 2. The part must not be empty, or the position would never advance.
inline int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace zor::param::testkit
