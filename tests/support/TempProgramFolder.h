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
    // Copies the built program (executable, modules, pictures) beside the fresh database.
    void installBuiltProgram() const;
    std::filesystem::path executable() const { return m_path / "brisklet"; }

private:
    std::filesystem::path m_path;
};

} // namespace brisklet::test
