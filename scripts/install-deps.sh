#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks and the demo need.
# Idempotent and without prompts; reaches only Debian's package registry.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format git
  # Qt 6 (Quick, Controls with the Material style, Quick Test, SVG icons, Widgets for the save-as
  # dialog, German texts of Qt's own dialogs)
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-translations-l10n qt6-qpa-plugins
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window
  qml6-module-qttest
  # qmllint: the type description of QAbstractListModel, the base of our list models
  qml6-module-qtqml-models
  libqt6svg6
  # libraries
  libcurl4-openssl-dev libqrencode-dev libqpdf-dev libzip-dev libcpp-httplib-dev libssl-dev
  # tests and benchmarks
  libbenchmark-dev libzbar-dev libpoppler-cpp-dev poppler-utils
  xvfb xauth zip unzip
  # bench/main_peak_memory.sh: signs in under Xvfb and reads the peak memory of main
  xdotool time
  # tests/updater/update_kill_sweep.sh: kills the update program at each of its file system calls
  strace
  # fonts for rendering German text in tests and screenshots
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
