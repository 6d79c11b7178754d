#include "TempProgramFolder.h"

#include "albumdb/Database.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace brisklet::test {

TempProgramFolder::TempProgramFolder(TempPlace place) {
    const std::filesystem::path base = place == TempPlace::BuildTree
                                           ? std::filesystem::path(BRISKLET_TEST_BUILD_DIR)
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "brisklet-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
    if (!albumdb::createAlbumDatabase(database()))
        throw std::runtime_error("cannot create the album database");
}

void TempProgramFolder::installBuiltProgram() const {
    for (const auto& entry : std::filesystem::directory_iterator(BRISKLET_PROGRAM_DIR)) {
        if (entry.path().filename() != database().filename())
            std::filesystem::copy(entry.path(), m_path / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
    }
}

TempProgramFolder::~TempProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace brisklet::test
