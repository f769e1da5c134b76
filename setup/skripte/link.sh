#!/bin/sh
# Shortcuts of Kesvan. Arguments: the Kesvan folder and, on the maker's own
# machines, the release, which then names the entry.
set -eu
. "$(dirname "$0")/verknuepfung.sh"
ordner=${1:?Kesvan-Verzeichnis}
version=${2:-}
if [ -n "$version" ]; then
    anlegen "kesvan-$version" "Kesvan $version" "$ordner/bin/kesvan" kesvan.png
else
    anlegen kesvan Kesvan "$ordner/bin/kesvan" kesvan.png
fi
