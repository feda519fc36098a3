# Foreground, key injection, click-through and cursor tests.
