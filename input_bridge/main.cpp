/*
 * Runs the bridge and returns its result as the process exit code.
 */
#include "bridge.h"

int main() { return run_bridge(); }
