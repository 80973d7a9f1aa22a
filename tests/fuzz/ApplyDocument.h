#pragma once

#include "param/Param.h"
#include "param/ParamDoc.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>

#include <exception>

namespace zor::fuzz {

enum class Applied { unread, refused, accepted };

// Applies the bytes onto the parameter, whole or not at all (an exception or an invalid result refuses them);
// unread when they do not parse, so that the parameter was never given them.
inline Applied applyDocument(const QByteArray& bytes, param::Param& top)
{
    param::ParamDoc doc;
    try {
        doc.fromByteArray(bytes);
    } catch (const zor::Exception&) {
        return Applied::unread;
    } catch (const std::exception&) {
        return Applied::unread;
    }
    try {
        return doc.applyWhole(&top) ? Applied::accepted : Applied::refused;
    } catch (const zor::Exception&) {
        return Applied::refused;
    } catch (const std::exception&) {
        return Applied::refused;
    }
}

} // namespace zor::fuzz
