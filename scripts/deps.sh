# Installs the Debian packages that building and testing need, where they are missing.
# Sourced by scripts/run and scripts/test.
TONVERA_PACKAGES="build-essential cmake pkg-config qt6-base-dev qt6-svg-dev libqcustomplot-dev \
libeigen3-dev libgtest-dev libgmock-dev libbenchmark-dev libgl-dev xvfb xauth openbox"

tonvera_install_deps() {
  local missing=""
  for p in $TONVERA_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
