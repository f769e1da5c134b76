#!/bin/sh
# Removes the shortcuts of Kesvan, versioned ones included.
set -eu
. "$(dirname "$0")/verknuepfung.sh"
entfernen kesvan
for datei in "$anwendungen"/vellgrund-kesvan-*.desktop; do
    [ -e "$datei" ] || continue
    name=$(basename "$datei" .desktop)
    entfernen "${name#vellgrund-}"
done
