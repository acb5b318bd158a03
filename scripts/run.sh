#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and opens the configuration dialog
# on the demo product folder. Arguments go to cfgp-host (see docs/cfgp-host.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/bin/cfgp-host "$@"
