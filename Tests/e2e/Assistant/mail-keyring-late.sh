#!/usr/bin/env bash
# The keyring that holds a mail account's app password stops answering (its daemon SIGSTOPped, as
# a hung or busy daemon would be) before the program starts, and is let go 12 s later. The first
# window still shows within 3 s; while the keyring cannot be reached the character says so, once;
# once it answers again the stored password is used: the program logs in to the account's
# IMAP server (served here over TLS; the test run looks every 2 s) within a minute.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# How long the keyring daemon stays stopped after the program starts: past the few seconds of
# silence after which the program tells of it.
stopped_seconds=12
# Said by the character while the keyring cannot be reached.
notice='키링이 대답하지 않아서'
if [[ "${1:-}" == --inside ]]; then
    program=$2
    source "$here/../wait-for.sh"
    keyring="" server="" pid=""
    trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; [ -z "$server" ] || kill "$server" 2>/dev/null
          [ -z "$keyring" ] || { kill -CONT "$keyring"; kill "$keyring"; } 2>/dev/null; wait 2>/dev/null || true' EXIT
    log="$HOME/err.log"
    fail() { echo "$1"; tail -n 40 "$log" 2>/dev/null || true; exit 1; }
    printf 'bramblewick-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
    keyring=$!
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.freedesktop.secrets 2>/dev/null | grep true >/dev/null && break
        sleep 0.1
    done
    printf 'app-password' | secret-tool store --label='브램블윅 메일 (me@example.com)' \
        xdg:schema com.marlo.bramblewick.Secret service 'com.marlo.kettlemoor.mail.me@example.com (e2e.mailkeyring)' \
        account localhost

    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost \
        -keyout "$HOME/key.pem" -out "$HOME/cert.pem" 2>/dev/null
    cat >"$HOME/imap.py" <<'PY'
# An IMAP server over TLS for one account, one connection at a time, with one message in its inbox.
import os, socket, ssl, sys
home = sys.argv[1]
log = open(os.path.join(home, "imap.log"), "a", buffering=1)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(home, "cert.pem"), os.path.join(home, "key.pem"))
listener = socket.create_server(("127.0.0.1", 0))
print(listener.getsockname()[1], file=open(os.path.join(home, "port"), "w"), flush=True)
while True:
    client, _ = listener.accept()
    try:
        tls = context.wrap_socket(client, server_side=True)
        reader = tls.makefile("rb")
        tls.sendall(b"* OK stand-in ready\r\n")
        for raw in reader:
            tag, _, command = raw.decode().rstrip("\r\n").partition(" ")
            if command.startswith("LOGIN"):
                ok = command == 'LOGIN "me@example.com" "app-password"'
                log.write("login " + ("ok" if ok else "refused") + "\n")
                tls.sendall((tag + (" OK logged in\r\n" if ok else " NO [AUTHENTICATIONFAILED] no\r\n")).encode())
            elif command.startswith("EXAMINE"):
                tls.sendall(f"* 1 EXISTS\r\n* OK [UIDVALIDITY 3] ok\r\n* OK [UIDNEXT 40] next\r\n"
                            f"{tag} OK [READ-ONLY] done\r\n".encode())
            else:
                tls.sendall(f"* BYE\r\n{tag} OK bye\r\n".encode())
                break
        tls.close()
    except (OSError, ssl.SSLError) as error:
        log.write(f"connection ended: {error}\n")
        client.close()
PY
    python3 "$HOME/imap.py" "$HOME" &
    server=$!
    for _ in $(seq 100); do [ -s "$HOME/port" ] && break; sleep 0.1; done
    port=$(cat "$HOME/port")
    python3 - "$(suite_folder e2e.mailkeyring)/e2e.mailkeyring.plist" "$port" <<'PY'
import json, plistlib, sys
account = {"preset": "custom", "host": "localhost", "port": int(sys.argv[2]), "user": "me@example.com", "on": True}
plistlib.dump({"assistant.mail.accounts": json.dumps([account]).encode()}, open(sys.argv[1], "wb"),
              fmt=plistlib.FMT_BINARY)
PY
    : >"$HOME/imap.log"

    kill -STOP "$keyring"
    started=$(date +%s%N)
    "$program" --qa-defaults e2e.mailkeyring --qa-mail-every 2 --qa-mail-ca "$HOME/cert.pem" >"$HOME/out.log" 2>"$log" &
    pid=$!
    for _ in $(seq 600); do
        [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
        sleep 0.1
    done
    [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] || fail "no window within 60 s"
    shown=$((($(date +%s%N) - started) / 1000000))
    [ "$shown" -le 3000 ] || fail "the first window came $shown ms after a start with the keyring stopped"
    echo "the first window after $shown ms with the keyring stopped"

    wait_for "$log" "bubble shown .*$notice" "$stopped_seconds" >/dev/null ||
        fail "the character did not say the keyring was not answering while it was stopped"
    grep -q '^login' "$HOME/imap.log" && fail "a login while the keyring was stopped"
    # The deliberate stop: the daemon stays stopped for this long after the start.
    left=$((stopped_seconds - ($(date +%s%N) - started) / 1000000000))
    [ "$left" -le 0 ] || sleep "$left"
    kill -CONT "$keyring"
    let_go=$(date +%s%N)
    wait_for "$HOME/imap.log" '^login ok' 60 >/dev/null || fail "the stored app password was not used once the keyring answered"
    echo "logged in $((($(date +%s%N) - let_go) / 1000000)) ms after the keyring was let go"
    told=$(grep -c "bubble shown .*$notice" "$log" || true)
    [ "$told" -eq 1 ] || fail "the notice was shown $told times"
    stop_cleanly "$log" || exit 1
    echo "the character said once: $(grep -o "$notice[^\"]*" "$log" | sed -n 1p)"
    exit 0
fi

program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" HOME="$home"
export LANGUAGE=ko LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
for tool in gnome-keyring-daemon secret-tool openssl xdotool; do
    command -v "$tool" >/dev/null || { echo "no $tool here"; exit 77; }
done
dbus-run-session --config-file="$(realpath "$here/../../../tools/dbus/session.conf")" -- "$(realpath "$0")" --inside "$program"
