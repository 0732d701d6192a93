#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Fennimar need, if missing.
set -euo pipefail

packages=(
  cmake g++ make clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev librapidcheck-dev
  libcli11-dev libncurses-dev libcsv-dev nlohmann-json3-dev libboost-dev pkg-config
  python3 python3-ezdxf locales librecad xvfb xauth poppler-utils tmux librsvg2-bin time
  chromium chromium-driver python3-selenium
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
