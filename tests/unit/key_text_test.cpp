// Key-text parsing tests.
