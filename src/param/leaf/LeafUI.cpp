// The display-unit companions of every value type that has one.

#include "param/leaf/DisplayEntry.h"
#include "param/leaf/LeafUIImpl.h"

ZOR_LEAF_UI_VALUE_TYPES(ZOR_LEAF_UI_INSTANCE)

namespace zor::param {

namespace {
thread_local int displayEntries = 0;
} // namespace

bool isDisplayEntry()
{
    return displayEntries > 0;
}

DisplayEntry::DisplayEntry()
{
    ++displayEntries;
}

DisplayEntry::~DisplayEntry()
{
    --displayEntries;
}

} // namespace zor::param
