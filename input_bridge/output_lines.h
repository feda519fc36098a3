#pragma once
// The two kinds of output line, built whole in memory and then written and flushed in one go. The builders take no
// Windows header and no global state, so they are tested as plain functions.

#include <cstdint>
#include <string>
#include <string_view>

// The args text of a request without args, and the result of every command with nothing to report.
inline constexpr std::string_view EMPTY_OBJECT_TEXT = "{}";

std::string json_quote(std::string_view text);

// {"id":<id>,"ok":true,"result":<result>} or {"id":<id>,"ok":false,"error":<quoted error>}, without the line end.
std::string response_line(std::int32_t id, bool ok, std::string_view result, std::string_view error);

// {"event":<quoted name>,<fields>}, without the line end.
std::string event_line(std::string_view name, std::string_view fields);

// Main thread only: lines are written whole and never mix.
void send_response(std::int32_t id, bool ok, std::string_view result, std::string_view error);
void emit_event(std::string_view name, std::string_view fields);
void write_line(std::string_view line);
