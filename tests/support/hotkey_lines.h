#pragma once
// The request and answer lines of the hotkey commands and the hotkey event lines, spelled out byte for byte.

#include "bridge_process.h"

#include <cstdint>
#include <string>
#include <string_view>

inline std::string register_request(int id, std::string_view key_json) {
  return "{\"id\":" + std::to_string(id) + ",\"cmd\":\"register_hotkey\",\"args\":{\"key\":" + std::string(key_json) +
         "}}";
}

inline std::string unregister_request(int id, std::string_view hotkey_id_json) {
  return "{\"id\":" + std::to_string(id) + ",\"cmd\":\"unregister_hotkey\",\"args\":{\"hotkey_id\":" +
         std::string(hotkey_id_json) + "}}";
}

inline std::string registered_answer(int id, std::int64_t hotkey_id) {
  return wire_line("{\"id\":" + std::to_string(id) + ",\"ok\":true,\"result\":{\"hotkey_id\":" +
                   std::to_string(hotkey_id) + "}}");
}

inline std::string empty_answer(int id) { return wire_line("{\"id\":" + std::to_string(id) + ",\"ok\":true,\"result\":{}}"); }

// error_json is the error as it stands on the wire, quotes and escapes included.
inline std::string error_answer(int id, std::string_view error_json) {
  return wire_line("{\"id\":" + std::to_string(id) + ",\"ok\":false,\"error\":" + std::string(error_json) + "}");
}

// key is written between the quotes unchanged: the tests use texts that need no escapes.
inline std::string hotkey_event(std::string_view name, int hotkey_id, std::string_view key) {
  return wire_line("{\"event\":\"" + std::string(name) + "\",\"hotkey_id\":" + std::to_string(hotkey_id) +
                   ",\"key\":\"" + std::string(key) + "\"}");
}
inline std::string down(int hotkey_id, std::string_view key) { return hotkey_event("hotkey_down", hotkey_id, key); }
inline std::string up(int hotkey_id, std::string_view key) { return hotkey_event("hotkey_up", hotkey_id, key); }
inline std::string aborted(int hotkey_id, std::string_view key) { return hotkey_event("hotkey_abort", hotkey_id, key); }

// A request that no command answers but with its own error: when its answer is the very next line, nothing was
// written before it. Deterministic where waiting for silence is not.
inline std::string sync_request(int id) { return "{\"id\":" + std::to_string(id) + ",\"cmd\":\"sync\"}"; }
inline std::string sync_answer(int id) { return error_answer(id, "\"unknown command: sync\""); }
