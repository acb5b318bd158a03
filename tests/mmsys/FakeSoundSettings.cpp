// A stand-in for a desktop's sound settings program in the tests of the sound
// applet: appends one line per argument to $FAKE_SOUND_LOG, then a line
// "end", and exits with $FAKE_SOUND_EXIT (default 0).
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (const char* log = std::getenv("FAKE_SOUND_LOG")) {
        std::ofstream out(log, std::ios::app);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        out << "end\n";
    }
    const char* code = std::getenv("FAKE_SOUND_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
