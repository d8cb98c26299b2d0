#!/usr/bin/env bash
# Makes the .deb from the build in build/ (or $BUILD_DIR) and checks it: its files are in place, its
# dependencies resolve on this system, the installed program finds its default data, and the installed
# command line estimates a call on the installed default tariffs. The package is unpacked in a throw-away
# folder; with --system it is really installed with apt-get (as root) and removed again afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${BUILD_DIR:-build}")
system=0
[ "${1:-}" = "--system" ] && system=1

cmake --build "$build" --target tarvex tarvex-cli tarvex_default_data >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
deb=$(ls "$build"/package/tarvex_*.deb)
echo "== $(basename "$deb"): Depends: $(dpkg-deb --field "$deb" Depends)"

fail() { echo "package: $*" >&2; exit 1; }
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in usr/bin/tarvex usr/bin/tarvex-cli usr/share/tarvex/Default.trf usr/share/tarvex/T1in.tdt \
         usr/share/applications/tarvex.desktop usr/share/icons/hicolor/scalable/apps/tarvex.svg \
         usr/share/mime/packages/tarvex-tariffs.xml usr/share/mime/packages/tarvex-vessel-profile.xml \
         usr/share/mime/packages/tarvex-tugs-scenario.xml usr/share/mime/packages/tarvex-tariff-script.xml \
         usr/share/icons/hicolor/scalable/mimetypes/application-x-tarvex-vessel-profile.svg; do
    grep -qx "./$f" <<<"$contents" || fail "$f is missing"
done
for lib in libqt6widgets6 libqt6network6 libqt6svg6 libhpdf qt6-qpa-plugins; do
    dpkg-deb --field "$deb" Depends | grep -q "$lib" || fail "no dependency on $lib"
done
apt-get install --simulate --no-install-recommends "$deb" >/dev/null || fail "its dependencies do not resolve"

work=$(mktemp -d)
gui_pid=""
cleanup() {
    if [ -n "$gui_pid" ]; then kill "$gui_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
call="$work/call.json"
cat >"$call" <<'JSON'
{"efVesselName": "Aegean Star", "efCallPeriod": "06.04.2026 - 11.04.2026", "vesselType": "B.Carrier <mer>",
 "efVesselGT": 31250, "efVesselNT": 18540, "efVesselLOA": 189.99, "ticks": {"flcbUO_PA": ["PA10"]}}
JSON
export TARVEX_REGIONAL='shortdate=dd.MM.yyyy;datesep=.;decimal=.;thousands=,'

estimate() { # the installed tarvex-cli and tariffs under $1
    "$1/usr/bin/tarvex-cli" estimate --tariffs "$1/usr/share/tarvex/Default.trf" --call "$call" \
        --data-dir "$work/data" --json >"$work/estimate.json"
    grep -q '"efr_GT": "[1-9]' "$work/estimate.json" || fail "the installed tarvex-cli gave no grand total"
    echo "== the installed tarvex-cli estimates on the installed default tariffs"
}
mkdir -p "$work/data"
if [ "$system" = 1 ]; then
    apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
    trap 'apt-get remove -y -qq tarvex >/dev/null; rm -rf "$work"' EXIT
    estimate ""
    exit 0
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
estimate "$root"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/tarvex.desktop"
fi

# The installed program, started by a new user, finds its default data and copies it into the user's data
# folder (never beside the program).
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env -u TARVEX_DATA_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/tarvex" >/dev/null 2>&1 &
gui_pid=$!
for _ in $(seq 100); do
    [ -f "$work/home/.local/share/Brantok/TVX/Default.trf" ] && break
    sleep 0.2
done
[ -f "$work/home/.local/share/Brantok/TVX/Default.trf" ] ||
    fail "the installed tarvex did not find its default data"
[ ! -e "$root/usr/bin/Default.trf" ] || fail "the installed tarvex wrote beside itself"
echo "== the installed tarvex finds its default data"
