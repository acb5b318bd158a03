// Recording stand-ins of the programs that alerts start (sendmail, lp,
// smbclient): small shell scripts in a folder of the test's own that keep the
// arguments and the standard input of every run, and end with a chosen exit
// status. PutFirstOnPath makes them the ones that are found; the destructor
// puts PATH back.
#pragma once

#include <string>
#include <vector>

struct SRecordedRun {
    std::vector<std::string> args; // without the program's name
    std::string input;
};

class CRecordingPrograms {
public:
    // Makes folder/bin for the stand-ins and folder/runs for their records.
    explicit CRecordingPrograms(const std::string& folder);
    ~CRecordingPrograms();

    CRecordingPrograms(const CRecordingPrograms&) = delete;
    CRecordingPrograms& operator=(const CRecordingPrograms&) = delete;

    // Installs (or replaces) the stand-in called name. One that does not read
    // its input records it as empty and ends at once.
    void Install(const std::string& name, int exitStatus = 0, bool readsInput = true);
    std::string BinFolder() const { return m_folder + "/bin"; }
    // PATH becomes the bin folder followed by the PATH the test had, or, with
    // alone, the bin folder only (so that no program of the system is found).
    void PutFirstOnPath(bool alone = false);
    // Every run of name so far, in order.
    std::vector<SRecordedRun> Runs(const std::string& name) const;

private:
    std::string m_folder;
    std::string m_oldPath;
    bool m_pathSet = false;
    bool m_hadPath = false;
};
