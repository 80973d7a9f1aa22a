#pragma once

#include <QString>
#include <QVariant>

namespace zor {

// An enum value taken out of a QVariant without knowing its static type; valid only for a registered enum type
// whose names list names the value.
class EnumVariant
{
public:
    explicit EnumVariant(const QVariant& variant);

    bool isValid() const;
    // The untranslated name, or an empty text when not valid.
    const QString& name() const;
    // The name translated in the context "List_Member".
    QString translatedName() const;

    qint32 value = 0;
    int typeId = 0;
};

} // namespace zor
