#pragma once

#include "param/Param.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace zor::param {

// The base of the parameters that hold one value: the value's texts (stored, shown, list-member names), its traits
// for editors, the leaf kind and the display-unit companion. Every value-holding class is a LeafT<T> or derives
// from one; LeafT<T> holds the value.
class Leaf : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(Leaf, Param)
    Q_PROPERTY(QVariant value READ value WRITE setValue)
    Q_PROPERTY(QString contentsString READ contentsString WRITE fromString)
    Q_PROPERTY(bool isEnumerable READ isEnumerable STORED false)
    Q_PROPERTY(QVariant traits READ uiTraits STORED false)

public:
    // The kind of leaf; outputs are rolled back after every other parameter.
    enum TypeE : int { Basic = 0, Input = 1, RunTimeInput = 2, Output = 3, Ref = 4, UI = 5 };
    Q_ENUM(TypeE)
    // Display names of TypeE, indexed by value.
    ZOR_ENUM_STRINGS(TypeE, typeNames)

    // Limits for editors: minimum, maximum, default, step, decimals (always five entries).
    class Traits : public QVector<QVariant>
    {
    public:
        enum Index { Minimum = 0, Maximum = 1, Default = 2, Step = 3, Decimals = 4 };
        Traits();
        Traits(const QVariant& minimum, const QVariant& maximum, const QVariant& defaultValue, const QVariant& step,
               const QVariant& decimals);
    };

    // The values a leaf can be offered, with their untranslated names, in display order.
    using Choice = QPair<QString, QVariant>;
    using ChoiceList = QList<Choice>;

    explicit Leaf(Param* parent = nullptr, const QString& name = QString());
    ~Leaf() override;

    // Param
    Param::TypeE type() const override;
    bool isStored() const override;
    QString uiNamePlusContents() const override;
    // The element form of the value ("leafValue"), over fromString, toString and oldValueString (LeafElement.cpp).
    void fromElement(const QDomElement& element) override;
    QDomElement toElement(ParamDoc& document) const override;

    // The value's own operations (LeafT<T> implements them; the defaults here answer for a leaf without a value).
    virtual bool fromString(const QString& text); // from the stored text form; true when the value changed
    virtual QString toString() const;             // the stored text form
    virtual QString oldValueString() const;       // the committed value's text form; takes the lock
    virtual int decimals() const;                 // texts: the maximum length; date-times: 50
    virtual int unit() const;                     // unit code, 0 for none
    virtual bool equalsValue(const QVariant& value) const;
    virtual bool isEnumerable() const;
    virtual QString contentsString() const; // the display text, with unit
    virtual QString valueString() const;    // the display text without unit, rounded to decimals
    // A number's text with the leaf's unit, as contentsString writes it.
    QString withUnit(const QString& number) const;
    // The sentence that refuses the value shown: the leaf's name, its value and the limits (an empty limit is none).
    QString outOfRangeReason(const QString& minimum, const QString& maximum) const;
    // When another setting sets the lowest (upper false) or highest value: that setting, named as the window names
    // it, with where to change it; empty when the limit is the leaf's own.
    virtual QString limitNote(bool upper) const;
    // A display companion: how much of the stored value one unit shown stands for, in the stored unit (a length
    // shown in inches 25.4 mm; a travel shown as its full path half of that); 1 for a leaf that shows itself.
    virtual double storedPerShown() const;
    virtual QVariant traits(bool ui) const; // a Traits in a QVariant
    virtual ChoiceList enumValues(bool onlyInRange) const;
    virtual Leaf* uiLeaf();
    virtual const Leaf* uiLeaf() const;
    virtual TypeE leafType() const;

    QVariant uiTraits() const;

    // Choice lists
    // The name of the value's entry translated in the context "List_Member"; a null text when it has none.
    static QString translatedListMember(const ChoiceList& choices, const QVariant& value);
    static int indexOfChoice(const ChoiceList& choices, const QVariant& value);
    static QVariant choiceValue(const ChoiceList& choices, const QString& name, const QVariant& fallback);
    // Same type, and the same value: for user types (enum values) the same stream bytes.
    static bool variantsEqual(const QVariant& a, const QVariant& b);
    // Moves every item that the list holds to its front, in the order of items.
    static void moveToFront(QStringList& list, const QStringList& items);

public Q_SLOTS:
    // A choice's name sets its value; any other text is offered to setValue as it is.
    void fromUiString(const QString& text);
};

} // namespace zor::param

Q_DECLARE_METATYPE(zor::param::Leaf::Traits)
