#!/bin/sh
# Shortcuts of the ordering client. Argument: its folder.
set -eu
. "$(dirname "$0")/verknuepfung.sh"
ordner=${1:?Pelmora-kordo-Verzeichnis}
anlegen pelmorakordo "Pelmora kordo" "$ordner/bin/pelmorakordo" pelmora.png
