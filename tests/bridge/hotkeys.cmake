# Hotkey registration and hotkey event tests.

# Fixtures: the bridge with one seam or one global set before it runs.
add_executable(hook_fails fixtures/hook_fails_main.cpp)
target_link_libraries(hook_fails PRIVATE input_bridge_core)
add_executable(hotkey_ids_near_end fixtures/hotkey_ids_near_end_main.cpp)
target_link_libraries(hotkey_ids_near_end PRIVATE input_bridge_core)

# Every bridge with registered hotkeys reacts to keys that any test injects, so these share the key lock.
add_wine_test(bridge_hotkey_registration_tests
  SOURCES hotkey_registration_test.cpp
  NEEDS input_bridge hotkey_ids_near_end
  KEYS)
add_wine_test(bridge_hotkey_event_tests
  SOURCES hotkey_events_test.cpp
  NEEDS input_bridge
  KEYS)
add_wine_test(bridge_hook_install_failed_tests
  SOURCES hook_install_failed_test.cpp
  NEEDS hook_fails
  KEYS)
