# Hotkey registration and hotkey event tests.
