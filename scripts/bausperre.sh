# Sourced by scripts/build and scripts/fuzz: kordo_bausperre FOLDER takes the
# build lock of that folder for the rest of the calling script (the lock file
# stays open on descriptor 9 until the script ends), waiting while another
# build of the same folder holds it, and says so.
kordo_bausperre() {
    mkdir -p "$1"
    exec 9>"$1/.kordo-build.lock"
    if ! flock -n 9; then
        echo "Another build runs in $1: waiting until it has ended." >&2
        flock 9
    fi
}
