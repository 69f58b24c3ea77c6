#!/usr/bin/env bash
# package_contents.sh BUILD_DIR CPACK: makes the Debian package of the build (what the "package"
# target runs) into a scratch folder and checks its name and what it installs. Reading the
# library dependencies out of the programs (dpkg-shlibdeps) takes longer than the rest together
# and is left out here; a Release package is checked for them when it is installed.
set -euo pipefail
build="$1"; cpack="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF \
  >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
shopt -s nullglob
debs=("$out"/vantrel_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one vantrel_<version>_amd64.deb, found: $(ls "$out")"; exit 1; }
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(basename "$deb")" = "vantrel_${version}_amd64.deb" ] || { echo "package named $(basename "$deb") for version $version"; exit 1; }

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
fail=0
for path in ./usr/bin/vantrel ./usr/bin/vantrel-cli ./usr/bin/vantrel-sim \
            ./usr/share/vantrel/HelpHTML/contents.htm ./usr/share/vantrel/HelpHTML/intro.htm \
            ./usr/share/vantrel/reference-data/its90_prt.txt ./usr/share/vantrel/dcc/dcc.xsd \
            ./usr/share/vantrel/dcc/SI_Format.xsd ./usr/share/vantrel/dcc/catalog.xml ./usr/share/vantrel/dcc/README.txt \
            ./usr/share/applications/vantrel.desktop ./usr/share/icons/hicolor/scalable/apps/vantrel.svg; do
  grep -qxF "$path" <<<"$contents" || { echo "missing from the package: $path"; fail=1; }
done
# Every help page of the source tree ships.
for page in "$(dirname "$0")"/../../help/HelpHTML/*; do
  grep -qxF "./usr/share/vantrel/HelpHTML/$(basename "$page")" <<<"$contents" ||
    { echo "help page not packaged: $(basename "$page")"; fail=1; }
done
# The record's database drivers are loaded at run time, so the package names them itself.
dpkg-deb -f "$deb" Depends | grep -q 'libqt6sql6-sqlite' || { echo "Depends lacks the SQLite driver: $(dpkg-deb -f "$deb" Depends)"; fail=1; }
dpkg-deb -f "$deb" Recommends | grep -q 'libqt6sql6-psql' || { echo "Recommends lacks the PostgreSQL driver"; fail=1; }
# The menu entry starts the installed program.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/vantrel.desktop | grep -qx 'Exec=vantrel' ||
  { echo "the menu entry does not start vantrel"; fail=1; }
exit $fail
