#pragma once

#include <filesystem>

namespace brisklet::test {

enum class TempPlace {
    SystemTemp, // the system's temporary folder, which every user can write
    // A place where every folder on the path is writable only by its owner and root: the build
    // folder when it is such a place, else the user's home. For files the program trusts only
    // there.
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
