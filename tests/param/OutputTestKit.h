#pragma once

// Small computed parameters and helpers shared by the watcher, output, breaker and role tests.

#include "param/Input.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/Output.h"
#include "param/Param.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <bitset>
#include <string>

namespace zor::param::outputtest {

// Counts the notifications it gets and passes them on like any parameter.
class NotifiedCounter : public Param
{
public:
    using Param::Param;
    void notifyDependencyAffected(const Param* dependency) override
    {
        ++count;
        Param::notifyDependencyAffected(dependency);
    }
    int count = 0;
};

// A parameter whose validity a test decides; a refusal appends its text (which may be empty) to the reason.
class Verdict : public Param
{
public:
    Verdict(Param* parent, const QString& name, bool valid = true, const QString& text = QString())
        : Param(parent, name)
        , valid(valid)
        , text(text)
    {}
    int validate(QString& reason) const override
    {
        ++asked;
        if (valid)
            return 2;
        if (!reason.isNull())
            reason += text;
        return 0;
    }
    bool valid;
    QString text;
    mutable int asked = 0;
};

// Twice the length of its input, through the watcher; a test can make the calculation fail.
class DoubledLength : public LeafOutput<datatype::Length>
{
public:
    DoubledLength(Param* parent, const QString& name, LeafT<datatype::Length>* input, QStringList* journal = nullptr)
        : LeafOutput(parent, name)
        , input(input)
        , journal(journal)
    {
        if (input)
            addInput(input);
    }
    bool recalculate() const override
    {
        ++calculations;
        if (fails)
            return false;
        storedValue() = datatype::Length(input ? 2.0 * input->get().value() : 0.0);
        return true;
    }
    void rollback() override
    {
        if (journal)
            *journal << QStringLiteral("rollback:") + objectName();
        LeafOutput::rollback();
    }
    LeafT<datatype::Length>* input;
    QStringList* journal;
    bool fails = false;
    mutable int calculations = 0;
};

// A stored length that records its rollback.
class JournalLength : public LeafInput<datatype::Length>
{
public:
    JournalLength(Param* parent, const QString& name, double initial, QStringList* journal)
        : LeafInput(parent, name, datatype::Length(initial))
        , journal(journal)
    {}
    void rollback() override
    {
        *journal << QStringLiteral("rollback:") + objectName();
        LeafInput::rollback();
    }
    QStringList* journal;
};

// The sum of its length inputs; a test can make the calculation fail with or without a reason.
class LengthSum : public Output<double>
{
public:
    LengthSum(Param* parent, const QString& name)
        : Output(parent, name)
    {}
    void watch(LeafT<datatype::Length>* input)
    {
        addInput(input);
        inputs << input;
    }
    bool recalculate() const override
    {
        ++calculations;
        if (fails) {
            if (!failText.isNull())
                setFailureText(failText);
            return false;
        }
        double sum = 0.0;
        for (const LeafT<datatype::Length>* input : inputs)
            sum += input->get().value();
        currentValue() = sum;
        return true;
    }
    QList<LeafT<datatype::Length>*> inputs;
    bool fails = false;
    QString failText;
    mutable int calculations = 0;
};

// The value of another output plus one: reads its input through get.
class PlusOne : public Output<double>
{
public:
    PlusOne(Param* parent, const QString& name, LengthSum* source)
        : Output(parent, name)
        , source(source)
    {
        addInput(source);
    }
    bool recalculate() const override
    {
        order << QStringLiteral("plusOne");
        currentValue() = source->get() + 1.0;
        return true;
    }
    LengthSum* source;
    mutable QStringList order;
};

// A stored flag set: its payload travels as a text of "0" and "1" in the attribute "bits".
class FlagSet : public Input<std::bitset<128>>
{
public:
    using Input::Input;
    void fromElement(const QDomElement& element) override
    {
        Transaction guard;
        if (element.hasAttribute(QStringLiteral("bits")))
            setValue(std::bitset<128>(element.attribute(QStringLiteral("bits")).toStdString()));
        Param::fromElement(element);
    }
    QDomElement toElement(ParamDoc& document) const override
    {
        QDomElement element = Param::toElement(document);
        element.setAttribute(QStringLiteral("bits"), QString::fromStdString(get().to_string()));
        return element;
    }
};

} // namespace zor::param::outputtest
