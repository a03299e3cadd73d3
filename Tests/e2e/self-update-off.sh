#!/usr/bin/env bash
# The cursor friend's own update site is stood in for on 127.0.0.1, offering a newer build. With
# "자동 업데이트" on, the first scheduled check asks it for the manifest; with the switch off, the
# scheduled check asks it nothing, so nothing can be downloaded or installed.
set -euo pipefail
. "$(dirname "$0")/wait-for.sh"
program=$1
tls="$(dirname "$0")/../Kettlemoor/Fixtures/manifest-tls"
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"

python3 -u - "$tls" "$home/site.log" >"$home/site.out" 2>&1 <<'PY' &
import http.server, ssl, sys
folder, log = sys.argv[1], sys.argv[2]
files = {"/nubbin/version.json": b'{"build": 999999, "sha256": "' + b"0" * 64 + b'"}',
         "/nubbin/version.json.sig": b"AAAA\n", "/nubbin/NubbinCursor.zip": b"PK"}
class Site(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log, "a") as out:
            out.write("GET " + self.path + "\n")
        body = files.get(self.path)
        self.send_response(200 if body else 404)
        self.send_header("Content-Length", str(len(body or b"")))
        self.end_headers()
        self.wfile.write(body or b"")
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Site)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(folder + "/cert.pem", folder + "/key.pem")
server.socket = context.wrap_socket(server.socket, server_side=True)
print("port", server.server_address[1], flush=True)
server.serve_forever()
PY
pids+=($!)
wait_for "$home/site.out" '^port [0-9]'
port=$(awk '/^port/ {print $2; exit}' "$home/site.out")
touch "$home/site.log"

# run SWITCH: the program in a test run whose stored "자동 업데이트" is SWITCH, reaching the stand-in.
run() {
    python3 - "$(suite_folder e2e.update)/e2e.update.plist" "$1" <<'PY'
import plistlib, sys
plistlib.dump({"autoUpdate": sys.argv[2] == "on"}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
PY
    "$program" --qa-defaults e2e.update --qa-update-route "updates.bramblewick.app:443:127.0.0.1:$port" \
        --qa-update-ca "$tls/cert.pem" >"$home/out.log" 2>"$home/err.log" &
    pid=$!
    pids+=($pid)
}
stop() { stop_cleanly "$home/err.log" || exit 1; }

# Switched on, the first check comes 15 s after start: the stand-in is reached.
run on
wait_for "$home/site.log" '^GET /nubbin/version.json$' 60
stop
echo "switched on: the scheduled check asked the stand-in site"
: >"$home/site.log"

# Switched off, the same scheduled moment passes without a word to the site.
run off
wait_for "$home/err.log" 'self-update skipped: automatic updates are off' 60
stop
[ ! -s "$home/site.log" ] || { cat "$home/site.log"; echo "the site was asked with automatic updates off"; exit 1; }
echo "switched off: nothing was asked for, downloaded or installed"
