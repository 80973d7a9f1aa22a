#pragma once

class QSaveFile;

namespace zor::io {

// Commits a save file only when every byte reached it. QSaveFile::commit() drops a failure of the flush it makes
// (a full disk, a size limit): a short file would replace the old one and the commit answer true. On failure the
// old file stays, the temporary file goes and the save file's errorString() says why.
bool commitWhole(QSaveFile& file);

} // namespace zor::io
