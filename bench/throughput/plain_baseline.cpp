// Baseline (a): the bridge's stdio pattern alone. Reads standard input byte by byte and answers every line with a
// fixed short line, written with fputs and fputc and flushed.

#include <cstdio>

int main() {
  for (int c; (c = std::fgetc(stdin)) != EOF;) {
    if (c == '\n') {
      std::fputs(R"({"id":0,"ok":false})", stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
  }
  return 0;
}
