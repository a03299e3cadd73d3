# Sourced by the walks of the chat's web errand, after ../wait-for.sh, with $home, $log and $pids
# set. The shop: a product page whose cart button posts a form, the cart, and a checkout page
# whose pay button posts another. Every request is logged as "METHOD PATH [FORM]" when it comes.
# The user's Claude Code is the stand-in claude-shopper.py in ~/.local/bin ($bin), and the stored
# settings hand the chat's errands to the agent through it.

# start_shop [SECONDS]: serves the shop on 127.0.0.1, the product page answered SECONDS (none
# unless given) after its request came, and sets $shop to its address.
start_shop() {
    python3 -u - "$home/shop.log" "${1:-0}" >"$home/shop.out" 2>&1 <<'PY' &
import http.server, sys, time
pages = {
    "/shop.html": ("우산 가게", "<h1>접이식 우산</h1><p>12,000원. 가볍고 튼튼한 접이식 우산이에요. 가방에 쏙 들어가요.</p>"
                   "<form method='post' action='/cart'>"
                   "<input type='hidden' name='item' value='umbrella'><button type='submit'>장바구니 담기</button></form>"),
    "/cart": ("장바구니", "<p>접이식 우산 1개를 장바구니에 담았어요. 주문하려면 아래 버튼을 눌러 주세요.</p>"
              "<a href='/checkout'>주문하기</a>"),
    "/checkout": ("주문/결제", "<p>접이식 우산 1개, 12,000원. 배송비는 없어요. 결제 수단을 고르고 결제해 주세요.</p>"
                  "<form method='post' action='/pay'>"
                  "<button type='submit'>결제하기</button></form>"),
}
log = open(sys.argv[1], "a", buffering=1)
slow = float(sys.argv[2])
class Shop(http.server.BaseHTTPRequestHandler):
    def answer(self, form=""):
        print(self.command, self.path, form, file=log)
        if self.path == "/shop.html":
            time.sleep(slow)
        title, body = pages.get(self.path, ("없음", ""))
        page = f"<!doctype html><meta charset='utf-8'><title>{title}</title>{body}".encode()
        try:
            self.send_response(200 if self.path in pages else 404)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            self.wfile.write(page)
        except OSError:
            pass  # the browser went before the answer
    def do_GET(self):
        self.answer()
    def do_POST(self):
        self.answer(self.rfile.read(int(self.headers.get("Content-Length", 0))).decode())
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Shop)
print("port", server.server_address[1], flush=True)
server.serve_forever()
PY
    pids+=($!)
    touch "$home/shop.log"
    wait_for "$home/shop.out" '^port [0-9]' 30 >/dev/null || { echo "the shop did not start"; return 1; }
    shop="http://127.0.0.1:$(awk '/^port/ {print $2; exit}' "$home/shop.out")/shop.html"
}

# ask_errand SUITE KEYMAP: stores SUITE's settings (the user's Claude Code, the agent on), starts
# the program on them, opens the chat from the character's menu (설정 열기 > AI 비서) and sends
# the request to put the umbrella of $shop in the cart; sets $dashboard to the chat's window.
ask_errand() {
    local why send sx sy
    bin="$home/.local/bin"
    mkdir -p "$bin"
    cp "$(dirname "${BASH_SOURCE[0]}")/claude-shopper.py" "$bin/claude"
    chmod 755 "$bin/claude"
    python3 - "$(suite_folder "$1")/$1.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"assistant.byo.provider": "claude", "assistant.byo.method": "cli",
                   "assistant.agent.enabled": True, "assistant.agent.consent": True}, f, fmt=plistlib.FMT_BINARY)
PY
    start_by_character "$1" || { echo "the program shows no character to open the dashboard from"; return 1; }
    why=$(open_dashboard "$log" "$bx" "$by" "AI 비서") || { echo "$why"; return 1; }
    send=$(settled_dash_button "$log" "보내기") || { echo "the chat shows no send button"; return 1; }
    dashboard=$(front_window "$pid") || { echo "the dashboard did not come to the front"; return 1; }
    # The request, typed into the field beside the send button.
    read -r sx sy <<<"$send"
    why=$(click_field "$log" $((sx - 150)) "$sy") || { echo "$why"; return 1; }
    type_text "$2" "$shop 에서 접이식 우산 장바구니에 담아 줘" || { echo "the errand could not be typed"; return 1; }
    xdotool key Return
}
