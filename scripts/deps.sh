#!/usr/bin/env bash
# Installs what Lonta needs on Debian 12 when it is missing: the Debian packages
# listed in packages.txt and the npm packages (fonts, icons) of package.json.
# Quiet when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

mapfile -t wanted < <(grep -Ev '^\s*(#|$)' "$here/packages.txt")
# Node.js and npm may come from Debian or be on the machine already.
command -v npm >/dev/null 2>&1 || wanted+=(nodejs npm)

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Fonts and icons are taken from the npm registry at build time.
stamp="$root/node_modules/.lonta-stamp"
if [[ ! -f "$stamp" || "$root/package-lock.json" -nt "$stamp" ]]; then
  (cd "$root" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  touch "$stamp"
fi
