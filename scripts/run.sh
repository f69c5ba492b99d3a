#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Lonta.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release
exec "$root/build/release/native/lonta" "$@"
