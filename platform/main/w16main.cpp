// The platform's main: runs the program's WINMAIN with its instance, the
// command line (arguments joined by blanks) and the normal show command.
#include <string>

#include <w16/module.h>

namespace w16 {
void setCommandLine(const std::string& s);
}

int main(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    w16::setCommandLine(line);
    HINSTANCE inst = W16ProgramInstance();
    if (!inst) inst = W16RegisterProgram("PROGRAM");
    return WINMAIN(inst, 0, GetCommandLineArgs(), 1 /* SW_SHOWNORMAL */);
}
