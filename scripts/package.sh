#!/usr/bin/env bash
# Builds the Debian package of Quillet in build/package and says how to install it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --workflow --preset package
deb=$(ls -t build/package/quillet_*.deb | head -n 1)
cat <<EOT

Built $deb. Install it (apt fetches what it needs) and remove it again with:
  sudo apt install ./$deb
  sudo apt remove quillet
EOT
