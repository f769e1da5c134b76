#!/bin/sh
# Removes the shortcuts of the ordering client; with its folder as argument
# only those of the installation in that folder.
set -eu
. "$(dirname "$0")/verknuepfung.sh"
entfernen pelmorakordo "${1:-}"
