#pragma once

#include <windows.h>

// Seam: key injection, so that a test can reach the failure answer that Wine never gives.
extern decltype(&SendInput) send_input;
