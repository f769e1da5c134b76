# Sourced by scripts/build and scripts/fuzz: kordo_bausperre FOLDER takes the
# build lock of that folder for the rest of the calling script (the lock file
# stays open on descriptor 9 until the script ends), waiting while another
# build of the same folder holds it, and says so.
kordo_bausperre() {
    if ! mkdir -p "$1" 2>/dev/null || [ ! -w "$1" ]; then
        echo "The build folder $1 cannot be written by this account ($(id -un))$(stat -c ': it belongs to %U' "$1" 2>/dev/null)." \
             "Build as that account, or set KORDO_BUILD_DIR to a folder this account can write." >&2
        exit 1
    fi
    exec 9>"$1/.kordo-build.lock"
    if ! flock -n 9; then
        echo "Another build runs in $1: waiting until it has ended." >&2
        flock 9
    fi
}
