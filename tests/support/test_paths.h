#pragma once

#include <string>

// The full path of a program that the build put beside the running test program.
std::wstring sibling_program(const std::wstring& file_name);

// True when running under Wine (ntdll exports wine_get_version there).
bool running_under_wine();
