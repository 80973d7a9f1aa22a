/*
 * Flushes before committing, so that a failed flush turns the commit into a discard.
 */
#include "ptwutils/lib/CommitWhole.h"

#include <QSaveFile>

namespace zor::io {

bool commitWhole(QSaveFile& file)
{
    if (!file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

} // namespace zor::io
