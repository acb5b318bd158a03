#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds what the settings dialog needs and
# opens it on the demo product folder. Arguments go to cfgp-host (see
# docs/cfgp-host.md). Without a screen to show the dialog on it says so, and
# how to go on, before it installs or builds anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

script=no
help=no
for arg in "$@"; do
    case $arg in
    --script) script=yes ;;
    --help | -h) help=yes ;;
    esac
done

how_to_go_on() {
    cat >&2 <<'EOF'
To go on:
  - run it in a terminal of an X or Wayland desktop session;
  - or give it a virtual X screen: xvfb-run -a scripts/run.sh (apt-get install xvfb);
  - or drive the dialog without a screen by a script (docs/cfgp-host.md):
    QT_QPA_PLATFORM=offscreen scripts/run.sh --script FILE
EOF
}

# A local X display ":N" has its socket in /tmp/.X11-unix; a remote one
# (host:N, an ssh tunnel) cannot be checked from here.
x_display_usable() {
    local display=${DISPLAY:-}
    [ -n "$display" ] || return 1
    if [[ $display =~ ^:([0-9]+)(\.[0-9]+)?$ ]]; then
        [ -S "/tmp/.X11-unix/X${BASH_REMATCH[1]}" ]
    fi
}

wayland_display_usable() {
    local display=${WAYLAND_DISPLAY:-}
    [ -n "$display" ] || return 1
    [[ $display == /* ]] || display="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$display"
    [ -S "$display" ]
}

if [ "$help" = no ]; then
    platform=${QT_QPA_PLATFORM:-}
    case $platform in
    offscreen* | minimal*)
        if [ "$script" = no ]; then
            echo "run.sh: QT_QPA_PLATFORM=$platform shows the dialog to nobody, so it would" \
                "wait forever for a person; give it a script with --script FILE." >&2
            how_to_go_on
            exit 1
        fi
        ;;
    "" | xcb* | wayland*)
        usable=no
        case $platform in
        xcb*) x_display_usable && usable=yes ;;
        wayland*) wayland_display_usable && usable=yes ;;
        *) { x_display_usable || wayland_display_usable; } && usable=yes ;;
        esac
        if [ "$usable" = no ]; then
            echo "run.sh: there is no display to show the settings dialog on" \
                "(DISPLAY=${DISPLAY:-unset}, WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-unset})." >&2
            how_to_go_on
            exit 1
        fi
        ;;
    esac
fi

bash scripts/install-deps.sh
CFGP_BUILD_TARGETS=cfgp-host bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/bin/cfgp-host "$@"
