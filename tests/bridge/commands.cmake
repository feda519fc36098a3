# Foreground, key injection, click-through and cursor tests.
add_library(command_test_support STATIC command_support.cpp)
target_link_libraries(command_test_support PUBLIC test_support GTest::gtest)

add_executable(send_input_fails fixtures/send_input_fails_main.cpp)
target_link_libraries(send_input_fails PRIVATE input_bridge_core)

add_wine_test(foreground_tests
  SOURCES foreground_test.cpp
  LIBS command_test_support
  NEEDS input_bridge
  DESKTOP)

add_wine_test(window_command_tests
  SOURCES window_commands_test.cpp
  LIBS command_test_support
  NEEDS input_bridge
  DESKTOP)

add_wine_test(send_key_tests
  SOURCES send_key_test.cpp
  LIBS command_test_support
  NEEDS input_bridge send_input_fails
  KEYS)
