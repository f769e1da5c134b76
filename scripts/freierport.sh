# Sourced by scripts/pgtest and scripts/run setup: kordo_freier_port prints a
# port on 127.0.0.1 that no server listens on now. Debian's interpreter: a
# python3 earlier on PATH may be a version manager's stand-in, which took
# 1.8 s to start (pyenv).
kordo_freier_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}
