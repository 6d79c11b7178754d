#pragma once

#include <filesystem>

namespace brisklet::test {

// A throwaway program folder holding a fresh album database; removed with the object.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path database() const { return m_path / "DADIRidu.mdb"; }

private:
    std::filesystem::path m_path;
};

} // namespace brisklet::test
