#pragma once

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "param/Transaction.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <iostream>
#include <sstream>
#include <string>

namespace zor::config::test {

// Gives the configuration's product map these values (or only them, with replace) until its product changes: the
// map is computed once and kept while the product identifier stays.
inline void setProfile(Config& config, const QHash<QString, QVariant>& values, bool replace = false)
{
    param::Transaction guard;
    auto& map = const_cast<ProductMapValue&>(config.productMap().get());
    if (replace)
        map.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map.insert(it.key(), it.value());
}

inline Probe* probeAt(Config& config, unsigned index)
{
    param::Transaction guard;
    return config.probes()[index];
}

// Collects what is written to the error stream while it lives.
class ErrorCapture
{
public:
    ErrorCapture()
        : m_previous(std::cerr.rdbuf(m_text.rdbuf()))
    {}
    ~ErrorCapture() { std::cerr.rdbuf(m_previous); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    int count(const std::string& part) const
    {
        const std::string all = m_text.str();
        int n = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1))
            ++n;
        return n;
    }
    std::string text() const { return m_text.str(); }

private:
    std::stringstream m_text;
    std::streambuf* m_previous;
};

} // namespace zor::config::test
