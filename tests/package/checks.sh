# Sourced by the package test scripts: `check DESCRIPTION COMMAND...` runs
# the command, reports it as ok or FAILED and counts it; `summary NAME`
# prints the counts as "NAME: N passed, N failed" and fails if any failed.
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}
summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
