// The desktop programs that show the sound settings, and starting one of them.
//
// On the target system the sound applet is a dialog of its own. On this
// system the desktop already has one, so the applet starts the first of these
// programs that is installed (found on PATH) and waits until the user closes
// it:
//
//   gnome-control-center sound       GNOME
//   kcmshell6 kcm_pulseaudio         KDE Plasma 6
//   kcmshell5 kcm_pulseaudio         KDE Plasma 5
//   cinnamon-settings sound          Cinnamon
//   mate-volume-control              MATE
//   pavucontrol-qt                   LXQt
//   pavucontrol                      any desktop (PulseAudio / PipeWire mixer)
//
// The environment variable MMSYS_SOUND_PROGRAMS, when set, replaces the list:
// colon-separated commands, each a program (a name looked for on PATH, or a
// path) followed by blank-separated arguments. Set and empty means that no
// program is installed. No shell is involved: the words are the program's
// argument vector as they stand.
#pragma once

#include <string>
#include <vector>

class CSoundPrograms {
public:
    // One command: the program and its arguments.
    using CCommand = std::vector<std::string>;

    // The list in effect (MMSYS_SOUND_PROGRAMS or the built-in one).
    static std::vector<CCommand> List();
    // Splits a colon-separated list of commands; blank entries are skipped.
    static std::vector<CCommand> Parse(const std::string& text);
    // The executable file a program name stands for: the name itself when it
    // holds a "/", else the first executable file of that name in PATH; ""
    // when there is none.
    static std::string Find(const std::string& program);
    // A readable list of the programs' names, for the message that none is
    // installed.
    static std::string Names(const std::vector<CCommand>& list);

    // Result of Run.
    enum EResult { kRan, kNoneInstalled, kFailed };
    // Starts the first installed command of list and waits for it. kRan when
    // it ran and exited with status 0; kFailed when it could not be started,
    // exited otherwise or was killed; kNoneInstalled when no command's program
    // exists. pszStarted (may be null) receives the path that was started.
    static EResult Run(const std::vector<CCommand>& list, std::string* pStarted = nullptr);
};
