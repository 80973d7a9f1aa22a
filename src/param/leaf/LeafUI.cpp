// The display-unit companions of every value type that has one.

#include "param/leaf/LeafUIImpl.h"

ZOR_LEAF_UI_VALUE_TYPES(ZOR_LEAF_UI_INSTANCE)
