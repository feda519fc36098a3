#!/usr/bin/env bash
# tools/wine-run with a stand-in for Wine: which outcomes it runs again, how often, and what it passes on.
set -u
wine_run=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in counts its runs and then behaves as its first argument says; "then-pass" runs pass from the second on.
cat > "$work/loader" <<'LOADER'
#!/usr/bin/env bash
runs=$(( $(cat "$RUNS" 2>/dev/null || echo 0) + 1 ))
echo "$runs" > "$RUNS"
behaviour=$1
if [ "${2:-}" = then-pass ] && [ "$runs" -gt 1 ]; then behaviour=pass; fi
case $behaviour in
  pass) echo "[  PASSED  ] 1 test." ;;
  silent-failure) exit 1 ;;
  killed-after-pass) echo "[  PASSED  ] 1 test."; kill -KILL $$ ;;
  crash-after-pass) echo "[  PASSED  ] 1 test."; kill -SEGV $$ ;;
  assertion) echo "[ RUN      ] Case.Name"; echo "[  FAILED  ] Case.Name"; exit 1 ;;
  crash-after-failure) echo "[  PASSED  ] 0 tests."; echo "[  FAILED  ] 1 test, listed below:"; kill -SEGV $$ ;;
  crash-in-test) echo "[ RUN      ] Case.Name"; kill -SEGV $$ ;;
esac
LOADER
chmod +x "$work/loader"

failures=0
# behaviour | expected status | expected runs | expected lines on stderr from wine-run
while IFS='|' read -r behaviour status runs retries; do
  rm -f "$work/runs"
  # In a subshell that waits for it, so that a death by signal is not announced on this test's output.
  (
    RUNS=$work/runs WINE_RUN_LOADER=$work/loader "$wine_run" $behaviour --gtest_filter=Case.Name \
      >"$work/out" 2>"$work/err"
    exit $?
  ) 2>/dev/null
  got_status=$?
  got_runs=$(cat "$work/runs")
  got_retries=$(grep -c '^wine-run: Case.Name: .*; running it again ([23] of 3)$' "$work/err")
  if [ "$got_status" != "$status" ] || [ "$got_runs" != "$runs" ] || [ "$got_retries" != "$retries" ]; then
    echo "FAILED: $behaviour: status $got_status runs $got_runs retries $got_retries;" \
      "expected status $status runs $runs retries $retries"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
done <<'CASES'
pass|0|1|0
silent-failure then-pass|0|2|1
silent-failure|1|3|2
killed-after-pass then-pass|0|2|1
killed-after-pass|137|3|2
crash-after-pass|139|3|2
assertion|1|1|0
crash-after-failure|139|1|0
crash-in-test|139|1|0
CASES

# The output of a run that is not repeated reaches the caller unchanged.
rm -f "$work/runs"
RUNS=$work/runs WINE_RUN_LOADER=$work/loader "$wine_run" assertion >"$work/out" 2>/dev/null
if [ "$(cat "$work/out")" != $'[ RUN      ] Case.Name\n[  FAILED  ] Case.Name' ]; then
  echo "FAILED: the output of a failed run was altered:"; cat "$work/out"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "all wine-run cases passed"
[ "$failures" -eq 0 ]
