#!/usr/bin/env bash
# Fails when a tracked C or C++ file is not as clang-format leaves it (the
# project's .clang-format, clang-format 14 as Debian 12 has it), and shows the
# difference for each such file.
#   scripts/check-format.sh          check every tracked file
#   scripts/check-format.sh --fix    format them in place instead
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != 14 ]; then
    echo "check-format.sh: clang-format $version; CI uses 14, whose layout may differ" >&2
fi

mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx')
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format.sh: no C or C++ files tracked" >&2
    exit 1
fi

if [ "${1:-}" = --fix ]; then
    clang-format -i -- "${files[@]}"
    exit 0
fi

# One pass names the files that differ; only those are shown as a diff.
report=$(clang-format --dry-run -- "${files[@]}" 2>&1) || {
    echo "$report"
    echo "check-format.sh: clang-format failed" >&2
    exit 1
}
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' \
    <<<"$report" | sort -u)
if [ ${#bad[@]} -eq 0 ]; then
    echo "${#files[@]} files formatted"
    exit 0
fi
for f in "${bad[@]}"; do
    clang-format -- "$f" | diff -u --label "$f" --label "$f (clang-format)" "$f" - || true
done
echo "not formatted (scripts/check-format.sh --fix, or clang-format -i): ${bad[*]}"
exit 1
