#include "session/SessionTestKit.h"

#include "hcl/HclTestUtil.h"

namespace zor::session::test {

SampleFileAt::SampleFileAt()
{
    m_saved = hcl::SampleFile::searchFolders();
    hcl::SampleFile::setSearchFolders({m_dir.path() + QLatin1Char('/')});
    hcl::test::writeSampleFile(m_dir.path() + QLatin1Char('/') + QLatin1String(hcl::SampleFile::fileName), 64, 8192, 2,
                               [](int f, int r, int c) { return qint16((f * 7 + r * 3 + c) % 2000); });
}

SampleFileAt::~SampleFileAt()
{
    hcl::SampleFile::setSearchFolders(m_saved);
}

} // namespace zor::session::test
