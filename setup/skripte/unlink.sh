#!/bin/sh
# Removes the shortcuts of Kesvan, versioned ones included; with its folder
# as argument only those of the installation in that folder.
set -eu
. "$(dirname "$0")/verknuepfung.sh"
ordner=${1:-}
entfernen kesvan "$ordner"
for datei in "$anwendungen"/vellgrund-kesvan-*.desktop; do
    [ -e "$datei" ] || continue
    name=$(basename "$datei" .desktop)
    entfernen "${name#vellgrund-}" "$ordner"
done
