#!/usr/bin/env bash
# A mail account stored on, its app password in a private GNOME Keyring, and its IMAP server over
# TLS served here: the look at launch only notes the inbox as it is; a message that arrives after
# it is said by the character at the next look (the test run's looks are 2 s apart instead of
# 2 minutes). The server takes only the stored app password.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
if [[ "${1:-}" == --inside ]]; then
    program=$2
    source "$here/../wait-for.sh"
    keyring="" server="" pid=""
    trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; [ -z "$server" ] || kill "$server" 2>/dev/null
          [ -z "$keyring" ] || kill "$keyring" 2>/dev/null; wait 2>/dev/null || true' EXIT
    printf 'bramblewick-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
    keyring=$!
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.freedesktop.secrets 2>/dev/null | grep true >/dev/null && break
        sleep 0.1
    done
    printf 'app-password' | secret-tool store --label='브램블윅 메일 (me@example.com)' \
        xdg:schema com.marlo.bramblewick.Secret service 'com.marlo.kettlemoor.mail.me@example.com (e2e.mail)' account localhost

    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost \
        -keyout "$HOME/key.pem" -out "$HOME/cert.pem" 2>/dev/null
    cat >"$HOME/imap.py" <<'PY'
# An IMAP server over TLS for one account, one connection at a time. Its inbox gets message 40
# once the file "arrived" exists.
import os, socket, ssl, sys
home = sys.argv[1]
log = open(os.path.join(home, "imap.log"), "a", buffering=1)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(home, "cert.pem"), os.path.join(home, "key.pem"))
listener = socket.create_server(("127.0.0.1", 0))
print(listener.getsockname()[1], file=open(os.path.join(home, "port"), "w"), flush=True)
header = b"From: Boss <boss@example.com>\r\nSubject: Meeting at three\r\n\r\n"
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
                nxt = 41 if os.path.exists(os.path.join(home, "arrived")) else 40
                log.write(f"examined {nxt}\n")
                tls.sendall(f"* 1 EXISTS\r\n* OK [UIDVALIDITY 3] ok\r\n* OK [UIDNEXT {nxt}] next\r\n"
                            f"{tag} OK [READ-ONLY] done\r\n".encode())
            elif command.startswith("UID FETCH"):
                log.write(command + "\n")
                tls.sendall(b"* 1 FETCH (UID 40 FLAGS () BODY[HEADER.FIELDS (FROM SUBJECT DATE)] {%d}\r\n" % len(header)
                            + header + b")\r\n" + f"{tag} OK done\r\n".encode())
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
    python3 - "$(suite_folder e2e.mail)/e2e.mail.plist" "$port" <<'PY'
import json, plistlib, sys
account = {"preset": "custom", "host": "localhost", "port": int(sys.argv[2]), "user": "me@example.com", "on": True}
plistlib.dump({"assistant.mail.accounts": json.dumps([account]).encode()}, open(sys.argv[1], "wb"),
              fmt=plistlib.FMT_BINARY)
PY

    "$program" --qa-defaults e2e.mail --qa-mail-every 2 --qa-mail-ca "$HOME/cert.pem" >"$HOME/out.log" 2>"$HOME/err.log" &
    pid=$!
    wait_for "$HOME/imap.log" '^examined 40' 60 || { cat "$HOME/err.log"; exit 1; }
    grep -q '^login ok' "$HOME/imap.log" || { cat "$HOME/imap.log"; echo "the stored app password was not sent"; exit 1; }
    if grep -q 'UID FETCH' "$HOME/imap.log"; then echo "the look at launch read mail that was already there"; exit 1; fi
    touch "$HOME/arrived"
    wait_for "$HOME/err.log" 'bubble shown .*Boss한테서 메일 왔어' 20 || exit 1
    grep -q '^UID FETCH 40:40 ' "$HOME/imap.log" || { cat "$HOME/imap.log"; echo "the new message was not the one read"; exit 1; }
    stop_cleanly "$HOME/err.log" || exit 1
    echo "the mail that came after the first look was said: $(grep -o 'Boss한테서 메일 왔어.*' "$HOME/err.log" | sed -n 1p)"
    exit 0
fi

program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" HOME="$home"
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
for tool in gnome-keyring-daemon secret-tool openssl; do
    command -v "$tool" >/dev/null || { echo "no $tool here"; exit 77; }
done
dbus-run-session --config-file="$(realpath "$here/../../../tools/dbus/session.conf")" -- "$(realpath "$0")" --inside "$program"
