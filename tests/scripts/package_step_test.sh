#!/usr/bin/env bash
# The package step of scripts/deps.sh, with stand-ins for dpkg-query, apt-get
# and sudo on the PATH: the package manager's chatter goes to the log under
# the build folder, one line is printed per phase, and a failure prints the
# log's tail and fails the step.
set -uo pipefail
deps="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"

# Nothing is installed; apt-get talks a lot, and "install" fails when
# APT_FAILS is set.
cat >"$work/bin/dpkg-query" <<'END'
#!/bin/sh
exit 1
END
cat >"$work/bin/apt-get" <<'END'
#!/bin/sh
i=0
while [ $i -lt 300 ]; do echo "apt chatter $1 $i"; i=$((i + 1)); done
if [ "$1" = install ] && [ -n "${APT_FAILS:-}" ]; then
  echo "E: Unable to locate package $3"
  exit 100
fi
exit 0
END
cat >"$work/bin/sudo" <<'END'
#!/bin/sh
exec "$@"
END
chmod +x "$work/bin/"*

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

run_step() {
  PATH="$work/bin:$PATH" bash -c 'set -euo pipefail; source "$1"; engine_install_deps "$2"' \
    step "$deps" "$work/build" >"$work/out" 2>"$work/err"
}

# A step that succeeds: a line per phase, the chatter in the log only.
run_step || fail "the step failed: $(cat "$work/err")"
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "expected 3 lines, got: $(cat "$work/out")"
grep -q "^Packages: updating the package lists$" "$work/out" || fail "no update line"
grep -q "^Packages: installing " "$work/out" || fail "no install line"
grep -q "^Packages: done" "$work/out" || fail "no closing line"
[ ! -s "$work/err" ] || fail "unexpected error output: $(cat "$work/err")"
[ "$(grep -c "apt chatter" "$work/build/packages.log")" -eq 600 ] || fail "chatter not logged"

# A step that fails: the step fails and shows the tail with the reason.
export APT_FAILS=1
if run_step; then fail "a failed install passed"; fi
grep -q "E: Unable to locate package" "$work/err" || fail "no log tail: $(cat "$work/err")"
grep -q "installing .* failed" "$work/err" || fail "no failure line: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -le 45 ] || fail "more than the tail was printed"
grep -q "apt chatter" "$work/out" && fail "chatter on standard output"
echo "package step: ok"
