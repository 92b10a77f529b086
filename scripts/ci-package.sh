#!/usr/bin/env bash
# Builds the Debian package from build/ (after scripts/build.sh) and, unless only "build" is asked,
# checks it as a register would use it: lintian, the unit, an install, a demo register, the till
# started there as the unit starts it, and a clean removal. Run as root on Debian 12.
#   scripts/ci-package.sh [build]      (TEALUX_BUILD_DIR: another build directory than build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TEALUX_BUILD_DIR:-build}
only_build=false
[ "${1:-}" = build ] && only_build=true

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
needed=(dpkg-dev)
$only_build || needed+=(lintian systemd)
missing=()
for p in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/tealux_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tealux_*.deb)
echo "built $deb"
$only_build && exit 0

fail() { echo "ci-package: $*" >&2; exit 1; }

lintian --fail-on error "$deb"

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
[ -x /usr/lib/tealux/tealux ] || fail "the till is not installed"
register="$work/till"
tealux-setup --register "$register" --demo
[ "$(readlink "$register/tealux")" = /usr/lib/tealux/tealux ] || fail "the register's link does not point at the till"

# The unit, as an instance for this register.
template=/usr/lib/systemd/user/tealux@.service
unit="tealux@$(systemd-escape --path "$register").service"
cp "$template" "$work/$unit"
systemd-analyze verify "$work/$unit"

# Start the till as the unit does: its command line and working directory with %f as this register.
unit_value() { sed -n "s/^$1=//p" "$template" | sed "s|%f|$register|g"; }
exec_start=$(unit_value ExecStart)
working_dir=$(unit_value WorkingDirectory)
[ "$working_dir" = "$register" ] || fail "the unit's working directory is $working_dir"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
(cd "$working_dir" && XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen exec $exec_start) &
pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; fail "the till ended at start"; }
holds() { for fd in /proc/"$pid"/fd/*; do [ "$(readlink "$fd")" = "$1" ] && return 0; done; return 1; }
holds "$register/tealux.mdb.lock" || fail "the till does not hold $register/tealux.mdb.lock"
holds "$register/tealux.mdb" || fail "the till does not have $register/tealux.mdb open"
echo "the till runs in $register with its file open and locked"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tealux >/dev/null
if dpkg-query -W -f='${Status}' tealux 2>/dev/null | grep -q "installed"; then fail "tealux is still installed"; fi
for f in /usr/lib/tealux /usr/bin/tealux-setup "$template" /usr/share/tealux /usr/share/doc/tealux; do
    [ ! -e "$f" ] || fail "$f is left after removal"
done
[ -f "$register/tealux.mdb" ] || fail "the removal touched the register's data"
echo "package checked: lintian clean of errors, unit verified, installed, register started, removed"
