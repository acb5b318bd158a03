#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the project's own sources
# in a build tree's compile database, one file per job; any finding fails.
#   scripts/tidy.sh [BUILD_DIR] [FILE...]   (default: build, every source)
# Findings in the project's headers are reported with the first file that
# includes them; the Qt, system and generated headers are not checked.
# The sources of tests/ and bench/ are left out: they would double the time
# (nearly every one includes GoogleTest, many Qt too), every CI run executes
# the tests under ASan, UBSan and TSan, and what they get wrong fails a test.
# Jobs: CFGP_JOBS if set, else one per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
[ $# -eq 0 ] || shift
db=$build/compile_commands.json
if [ ! -f "$db" ]; then
    echo "tidy.sh: no $db; build the tree first (scripts/build.sh $build)" >&2
    exit 2
fi
jobs=${CFGP_JOBS:-$(nproc)}
filter="^$root/(alerts|dialog|host|include|lang|modules|pages|platform|plugin|report|settings|tools|update)/"

if [ $# -gt 0 ]; then
    files=()
    for f in "$@"; do
        files+=("$(realpath "$f")")
    done
else
    mapfile -t files < <(python3 - "$db" "$root" <<'EOF'
import json, os, sys
db, root = sys.argv[1], os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(db)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    top = os.path.relpath(path, root).split(os.sep)[0]
    if top == ".." or top in ("tests", "bench") or top.startswith("build"):
        continue
    seen.add(path)
# Largest first, so that no long file is left running alone at the end.
for path in sorted(seen, key=lambda p: (-os.path.getsize(p), p)):
    print(path)
EOF
    )
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy.sh: no sources in $db" >&2
    exit 1
fi

out=$(mktemp -d)
trap 'rm -rf -- "$out"' EXIT
start=$SECONDS
status=0
# GCC's precompiled headers (cmake/CfgpQtPch.cmake) are no input clang can
# read: the database clang-tidy gets includes the header's text instead.
mkdir "$out/db"
python3 - "$db" "$out/db/compile_commands.json" <<'EOF'
import json, re, sys
entries = json.load(open(sys.argv[1]))
pch = re.compile(r" -Winvalid-pch| -include \S*cmake_pch\.hxx")
for entry in entries:
    if "command" in entry:
        entry["command"] = pch.sub("", entry["command"])
    if "arguments" in entry:
        args, kept, i = entry["arguments"], [], 0
        while i < len(args):
            if args[i] == "-Winvalid-pch":
                i += 1
            elif args[i] == "-include" and args[i + 1 : i + 2] and args[i + 1].endswith("cmake_pch.hxx"):
                i += 2
            else:
                kept.append(args[i])
                i += 1
        entry["arguments"] = kept
json.dump(entries, open(sys.argv[2], "w"))
EOF
# bash -c: $0 is the database's folder, $1 the header filter, $2 the output folder,
# $3 the file.
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" bash -c '
    log=$(mktemp "$2/XXXXXX") || exit 255
    clang-tidy -p "$0" --quiet --header-filter="$1" "$3" >"$log" 2>&1 || mv "$log" "$log.failed"
' "$out/db" "$filter" "$out" || status=$?
shopt -s nullglob
failed=("$out"/*.failed)
for f in "${failed[@]}"; do
    grep -v ' warnings\? generated\.$' "$f" || true
done
echo "clang-tidy: ${#files[@]} files, ${#failed[@]} with findings, $((SECONDS - start)) s"
if [ "$status" -ne 0 ]; then
    echo "tidy.sh: clang-tidy could not be run on every file (xargs exit $status)" >&2
    exit 1
fi
[ ${#failed[@]} -eq 0 ]
