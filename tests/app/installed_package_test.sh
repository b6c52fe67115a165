#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a temporary root, checks that it
# ships the levels but not the winning drags recorded beside them, and plays the installed game
# headless from elsewhere: it must find its assets beside its own executable.
set -euo pipefail
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
cd "$build"
cpack -G DEB -B "$root/package" >"$root/cpack.log" 2>&1 || { cat "$root/cpack.log"; exit 1; }
package="$(ls "$root"/package/*.deb)"
dpkg-deb -x "$package" "$root/installed"
for file in usr/bin/chainburst usr/share/chainburst/assets/settings.json usr/share/applications/chainburst.desktop \
            usr/share/icons/hicolor/256x256/apps/chainburst.png; do
  [ -e "$root/installed/$file" ] || { echo "the package lacks $file"; exit 1; }
done
[ -e "$root/installed/usr/share/chainburst/assets/levels/level_000.json" ] || { echo "the package lacks the levels"; exit 1; }
drags="$(find "$root/installed" -name '*.drag.json')"
[ -z "$drags" ] || { echo "the package ships the recorded winning drags:"; echo "$drags"; exit 1; }
cd "$root"
ASAN_OPTIONS=detect_leaks=0 "$root/installed/usr/bin/chainburst" --headless --frames 30 --data-dir "$root/data" \
  >"$root/game.log" 2>&1 || { cat "$root/game.log"; exit 1; }
grep -qx "\[info\] Assets from $root/installed/usr/share/chainburst/assets" "$root/game.log" || { cat "$root/game.log"; exit 1; }
grep -q "Scene loaded: LevelGrid" "$root/game.log" || { cat "$root/game.log"; exit 1; }
echo "installed $(basename "$package") and played it headless"
