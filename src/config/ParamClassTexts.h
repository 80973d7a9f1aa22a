#pragma once

// Declares, inside a parameter class, the UI texts and widget flags that the class answers as constants.
#define ZOR_PARAM_CLASS_TEXTS                                                                                          \
    QString uiNameShort() const override;                                                                              \
    QString uiNameLong() const override;                                                                               \
    QString helpString() const override;                                                                               \
    QString helpFile() const override;                                                                                 \
    WidgetProps widgetProperties() const override;

// Defines them, each text translated in the context.
#define ZOR_PARAM_CLASS_TEXTS_DEFINE(Class, context, shortName, longName, help, page, flags)                           \
    QString Class::uiNameShort() const                                                                                 \
    {                                                                                                                  \
        return QCoreApplication::translate(context, shortName);                                                        \
    }                                                                                                                  \
    QString Class::uiNameLong() const                                                                                  \
    {                                                                                                                  \
        return QCoreApplication::translate(context, longName);                                                         \
    }                                                                                                                  \
    QString Class::helpString() const                                                                                  \
    {                                                                                                                  \
        return QCoreApplication::translate(context, help);                                                             \
    }                                                                                                                  \
    QString Class::helpFile() const                                                                                    \
    {                                                                                                                  \
        return QCoreApplication::translate(context, page);                                                             \
    }                                                                                                                  \
    ::zor::param::Param::WidgetProps Class::widgetProperties() const                                                   \
    {                                                                                                                  \
        return ::zor::param::Param::WidgetProps(flags);                                                                \
    }
