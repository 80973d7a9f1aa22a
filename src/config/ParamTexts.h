/*
 * Lets a parameter class answer its UI texts and widget flags from a table entry instead of
 * handwritten overrides. The class puts the declaring macro in its body, and the defining macro
 * generates the matching methods. Each method looks at its entry on every call, so translations
 * follow the translators installed at that moment, and a missing entry leads to a fallback.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

namespace zor::config {

// The translated texts of a parameter class; a null entry keeps the core's answer, flags below 0 too.
struct ParamTexts
{
    // Used for all four texts and not checked for null, so it must be set whenever one of them is.
    // The struct holds bare pointers and owns nothing: the strings must outlive every call, as
    // literals do.
    const char* context;
    const char* shortName;
    // When null, the class's own uiNameShort() answers, not the base's long name: a short name
    // "Gain" alone gives "Gain" for both.
    const char* longName;
    // An empty string is not null: it is translated like any other text and does not bring in the
    // base's help.
    const char* help;
    const char* page;
    // Zero is a real value meaning no flags; keeping the base's flags takes a negative number such
    // as -1. Leaving this field out of a braced initialiser gives 0, not the fallback.
    int flags;
};

// Declares the five text members that ZOR_PARAM_TEXTS_DEFINE defines from a ParamTexts.
#define ZOR_PARAM_TEXTS_DECLARE                                                                                        \
    QString uiNameShort() const override;                                                                              \
    QString uiNameLong() const override;                                                                               \
    QString helpString() const override;                                                                               \
    QString helpFile() const override;                                                                                 \
    WidgetProps widgetProperties() const override;

} // namespace zor::config

// Texts of a class from its ParamTexts: the names, then the help and the flags.
#define ZOR_PARAM_NAMES_DEFINE(Class, Base, texts)                                                                     \
    QString Class::uiNameShort() const                                                                                 \
    {                                                                                                                  \
        return (texts).shortName ? QCoreApplication::translate((texts).context, (texts).shortName)                     \
                                 : Base::uiNameShort();                                                                \
    }                                                                                                                  \
    QString Class::uiNameLong() const                                                                                  \
    {                                                                                                                  \
        return (texts).longName ? QCoreApplication::translate((texts).context, (texts).longName) : uiNameShort();      \
    }

// Can be used without the names macro, but the class must then define both name methods itself,
// since the declaring macro declares all five.
#define ZOR_PARAM_HELP_DEFINE(Class, Base, texts)                                                                      \
    QString Class::helpString() const                                                                                  \
    {                                                                                                                  \
        return (texts).help ? QCoreApplication::translate((texts).context, (texts).help) : Base::helpString();         \
    }                                                                                                                  \
    QString Class::helpFile() const                                                                                    \
    {                                                                                                                  \
        return (texts).page ? QCoreApplication::translate((texts).context, (texts).page) : Base::helpFile();           \
    }                                                                                                                  \
    Class::WidgetProps Class::widgetProperties() const                                                                 \
    {                                                                                                                  \
        return (texts).flags >= 0 ? WidgetProps((texts).flags) : Base::widgetProperties();                             \
    }

// Expands to ordinary non-inline definitions, so it belongs in one source file per class. The
// texts argument is pasted into every method and evaluated again there, so it should be a plain
// object, not an expression with side effects.
#define ZOR_PARAM_TEXTS_DEFINE(Class, Base, texts)                                                                     \
    ZOR_PARAM_NAMES_DEFINE(Class, Base, texts)                                                                         \
    ZOR_PARAM_HELP_DEFINE(Class, Base, texts)
