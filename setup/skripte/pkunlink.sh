#!/bin/sh
# Removes the shortcuts of the ordering client.
set -eu
. "$(dirname "$0")/verknuepfung.sh"
entfernen pelmorakordo
