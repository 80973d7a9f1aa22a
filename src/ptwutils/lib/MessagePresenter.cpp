/*
 * Holds the out-of-line virtual destructor of the presenter interface.
 */
#include "ptwutils/lib/MessagePresenter.h"

namespace zor::gui {

MessagePresenter::~MessagePresenter() = default;

} // namespace zor::gui
