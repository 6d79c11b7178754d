#pragma once

#include <filesystem>

namespace brisklet::test {

enum class TempPlace {
    SystemTemp, // the system's temporary folder, which every user can write
    // Inside the build folder, which only the tests' user and root can write: for files the
    // program trusts only in such a place.
    BuildTree,
};

// A throwaway program folder holding a fresh album database; removed with the object.
class TempProgramFolder {
public:
    explicit TempProgramFolder(TempPlace place = TempPlace::SystemTemp);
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
