#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tevrin needs.
# Idempotent: when everything is already installed it only checks and returns.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libsqlite3-dev sqlite3
  unixodbc unixodbc-dev odbc-postgresql
  postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-uming
  xvfb xauth xdotool x11-utils imagemagick
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "setup: installing ${missing[*]}"
  # Without a fresh package list some installs exit 0 having installed nothing.
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The code-page tests need a GB2312 locale besides C.UTF-8.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.gb2312$'; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  if ! grep -q '^zh_CN GB2312' /etc/locale.gen 2>/dev/null; then
    echo "zh_CN GB2312" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
echo "setup: all packages present"
