#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and makes the
# Debian package build/release/lonta_<version>_<arch>.deb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release
cd build/release
rm -f lonta_*.deb
cpack -G DEB
ls "$PWD"/lonta_*.deb
