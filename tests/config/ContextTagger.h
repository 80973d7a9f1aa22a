#pragma once

#include <QString>
#include <QTranslator>

namespace zor::config::test {

// Every stored text comes back as "context|source", so that a test sees the context it was translated in.
class ContextTagger : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        return QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source);
    }
};

} // namespace zor::config::test
