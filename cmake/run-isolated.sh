#!/usr/bin/env bash
# run-isolated.sh PROGRAM [ARGS...]
# Runs one test program with a fresh private runtime folder (named objects),
# per-user config folder, program folder and temporary folder of its own, so
# that tests run in parallel never meet in a shared folder, even a test that
# forgets to set them. A test that sets its own values in code keeps them. The
# folders are removed afterwards, with whatever temporary files the test left;
# the program's exit status, or the signal that ended it, is passed on.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/cfgp-test-XXXXXX") || exit 1
# Other users may pass through the root and the temporary folder, never list
# them: a test that runs a helper as another user gives it a folder below
# (tests/support/TempFolder.h). The stores and named objects stay private.
chmod 0711 "$root"
mkdir -m 0700 "$root/runtime" "$root/config" "$root/home" || exit 1
mkdir -m 0711 "$root/tmp" || exit 1
export XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/config" TARVO_HOME="$root/home"
export TMPDIR="$root/tmp" TEST_TMPDIR="$root/tmp"
trap 'rm -rf -- "$root"' EXIT

"$@"
rc=$?

rm -rf -- "$root"
trap - EXIT
if [ "$rc" -gt 128 ] && [ "$rc" -lt 160 ]; then
    # End with the same signal, so CTest reports a crash as a crash.
    sig=$((rc - 128))
    ulimit -c 0
    trap - "$sig"
    kill -"$sig" $$
fi
exit "$rc"
