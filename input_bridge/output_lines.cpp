/*
 * Builds each output line as one JSON string and writes it with its line end, flushing after every
 * line. json_quote escapes text for both builders. response_line and event_line insert result and
 * field text unquoted, so that text must already be JSON.
 */
#include "output_lines.h"

#include <cstdio>

std::string json_quote(std::string_view text) {
  static constexpr char hex_digits[] = "0123456789abcdef";
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (byte) {
      case '\t': quoted += "\\t"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      default:
        if (byte < 0x20) {
          quoted += "\\u00";
          quoted += hex_digits[byte >> 4];
          quoted += hex_digits[byte & 0xF];
        } else {
          quoted += c;  // 0x7F and every byte above it pass unchanged, so UTF-8 stays UTF-8
        }
    }
  }
  quoted += '"';
  return quoted;
}

std::string response_line(std::int32_t id, bool ok, std::string_view result, std::string_view error) {
  std::string line = "{\"id\":";
  line += std::to_string(id);
  line += ",\"ok\":";
  if (ok) {
    line += "true";
    // An empty result leaves out the key, so the answer is just {"id":N,"ok":true}. A caller that
    // wants "result":{} passes EMPTY_OBJECT_TEXT.
    if (!result.empty()) {
      line += ",\"result\":";
      line += result;
    }
  } else {
    line += "false";
    // Likewise, an empty error gives {"id":N,"ok":false} with no error key.
    if (!error.empty()) {
      line += ",\"error\":";
      line += json_quote(error);
    }
  }
  line += '}';
  return line;
}

std::string event_line(std::string_view name, std::string_view fields) {
  std::string line = "{\"event\":";
  line += json_quote(name);
  if (!fields.empty()) {
    line += ',';
    line += fields;
  }
  line += '}';
  return line;
}

void send_response(std::int32_t id, bool ok, std::string_view result, std::string_view error) {
  write_line(response_line(id, ok, result, error));
}

void emit_event(std::string_view name, std::string_view fields) { write_line(event_line(name, fields)); }

void write_line(std::string_view line) {
  // stdout stays in text mode, so the line feed leaves the process as CR LF.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushing each line lets a reader on the pipe see it at once, not when the buffer fills.
  std::fflush(stdout);
}
