/*
 * Writes small shell scripts that pose as real programs, and reads back what each run of them left
 * on disk. Install puts a script into the bin folder, PutFirstOnPath makes the shell find it
 * there, and Runs collects the numbered files. The scripts and Runs share nothing but the file
 * names, so a change of the naming has to be made in both.
 */
#include "RecordingPrograms.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

} // namespace

CRecordingPrograms::CRecordingPrograms(const std::string& folder) : m_folder(folder) {
    mkdir(m_folder.c_str(), 0700);
    mkdir(BinFolder().c_str(), 0700);
    mkdir((m_folder + "/runs").c_str(), 0700);
}

CRecordingPrograms::~CRecordingPrograms() {
    if (!m_pathSet)
        return;
    if (m_hadPath)
        setenv("PATH", m_oldPath.c_str(), 1);
    else
        unsetenv("PATH");
}

void CRecordingPrograms::Install(const std::string& name, int exitStatus, bool readsInput) {
    // A run takes the first number without an .args file. It writes .in first and renames .part to
    // .args last, so once .args is there both records are complete.
    const std::string runs = m_folder + "/runs/" + name;
    const std::string path = BinFolder() + "/" + name;
    std::ofstream script(path, std::ios::trunc);
    // Only the shell's built-ins and programs by their full paths: PATH may
    // hold nothing but this folder.
    script << "#!/bin/sh\n"
           << "i=1\n"
           << "while [ -e '" << runs << "'.$i.args ]; do i=$((i+1)); done\n"
           << (readsInput ? "/bin/cat" : ": </dev/null") << " > '" << runs << "'.$i.in\n"
           << "printf '%s\\0' \"$@\" > '" << runs << "'.$i.part\n"
           << "/bin/mv '" << runs << "'.$i.part '" << runs << "'.$i.args\n"
           << "exit " << exitStatus << "\n";
    script.close();
    chmod(path.c_str(), 0700);
}

void CRecordingPrograms::PutFirstOnPath(bool alone) {
    // Only the first call saves PATH; a second one would otherwise save the changed value and the
    // destructor would restore that.
    if (!m_pathSet) {
        const char* old = std::getenv("PATH");
        m_hadPath = old != nullptr;
        m_oldPath = old != nullptr ? old : "";
        m_pathSet = true;
    }
    const std::string path = alone || !m_hadPath ? BinFolder() : BinFolder() + ":" + m_oldPath;
    setenv("PATH", path.c_str(), 1);
}

std::vector<SRecordedRun> CRecordingPrograms::Runs(const std::string& name) const {
    std::vector<SRecordedRun> runs;
    for (int n = 1;; ++n) {
        const std::string base = m_folder + "/runs/" + name + "." + std::to_string(n);
        std::string args;
        SRecordedRun run;
        if (!ReadFile(base + ".args", args) || !ReadFile(base + ".in", run.input))
            break;
        std::string::size_type start = 0;
        // Each argument ends with a NUL, so one with spaces or line breaks stays whole: "-s\0two
        // words\0" gives "-s" and "two words".
        for (auto end = args.find('\0'); end != std::string::npos; end = args.find('\0', start)) {
            run.args.push_back(args.substr(start, end - start));
            start = end + 1;
        }
        runs.push_back(run);
    }
    return runs;
}
