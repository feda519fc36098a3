#pragma once
// Starting the programs under test, with the system error code of a start that failed.

#include <windows.h>

#include <string>

// CreateProcessW of the program with the command line, handles inherited as the startup information says.
// Gives 0 with the process filled in, or the system error code of the failed start.
// Under Wine a start now and then fails through no fault of the program: a new process whose address space
// cannot be laid out ends before its first instruction, and the start reports ERROR_INTERNAL_ERROR. That code
// alone is tried again, at most twice more, each time with a line on stderr; a program that is missing or broken
// fails at once.
DWORD start_program(const std::wstring& path, std::wstring command_line, const STARTUPINFOW& startup,
                    PROCESS_INFORMATION& process);
