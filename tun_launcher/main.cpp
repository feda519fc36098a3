#include "launcher.h"

// A program path such as C:\dir\*.exe must reach the run as the host wrote it: the runtime must not replace it
// with the names of the files it matches.
extern "C" {
int _dowildcard = 0;
}

int wmain(int argc, wchar_t** argv) { return run_launcher(argc, argv); }
