// The agent's page script. It runs in the browser's own isolated world: the page's scripts share
// the document with it but can see none of its variables. Which element a reference names is kept
// here, privately; the data-agent-ref attribute written into the page is only a mark, never read
// back, so a page cannot steer an operation onto another element by writing references itself.
(() => {
  const candidates = "a[href],button,input,textarea,select,[role=button],[role=link],[onclick],summary";
  const koreanStems = ["주민", "비밀번호", "카드번호", "보안코드", "인증번호", "유효기간", "외국인등록", "계좌비번", "결제비번", "생년월일앞"];
  const englishWords = new Set(["card", "cvc", "cvv", "cvn", "csc", "pin", "otp", "password", "passwd", "passcode",
    "pw", "pwd", "creditcard", "cardnumber", "cardno", "cardnum", "ccnum", "cc", "securitycode", "expiry", "exp",
    "jumin", "rrn", "ssn"]);
  const secretCompletions = new Set(["current-password", "new-password", "one-time-code"]);

  const elementOf = new Map();  // ref → WeakRef of the element
  const refOf = new WeakMap();  // element → ref
  let counter = 0;
  let mutations = 0;

  new MutationObserver((records) => {
    if (records.some((r) => !(r.type === "attributes" && r.attributeName === "data-agent-ref"))) mutations += 1;
  }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });

  const clean = (s) => (s == null ? "" : String(s)).replace(/\s+/g, " ").trim();
  const isField = (el) => el.tagName === "INPUT" || el.tagName === "TEXTAREA" || el.tagName === "SELECT";
  const typeOf = (el) => String(el.getAttribute("type") || el.type || "").toLowerCase();
  const rendered = (el) => (el && typeof el.innerText === "string" ? el.innerText : (el && el.textContent) || "");

  const find = (ref) => {
    const held = elementOf.get(String(ref));
    const el = held && held.deref();
    return el && el.isConnected ? el : null;
  };

  const tag = (el) => {
    let ref = refOf.get(el);
    if (!ref) {
      counter += 1;
      ref = "e" + counter;
      refOf.set(el, ref);
      elementOf.set(ref, new WeakRef(el));
    }
    if (el.getAttribute("data-agent-ref") !== ref) el.setAttribute("data-agent-ref", ref);
    return ref;
  };

  const sensitive = (el) => {
    if (el.tagName === "LABEL") return !!el.control && sensitive(el.control);
    if (!isField(el)) return false;
    if (typeOf(el) === "password") return true;
    const completion = String(el.getAttribute("autocomplete") || "").toLowerCase().split(/\s+/);
    if (completion.some((t) => t.startsWith("cc-") || secretCompletions.has(t))) return true;
    const words = [el.getAttribute("name"), el.id, el.getAttribute("placeholder"), el.getAttribute("aria-label"),
      el.getAttribute("title")];
    for (const label of Array.from(el.labels || [])) words.push(rendered(label));
    for (const id of String(el.getAttribute("aria-labelledby") || "").split(/\s+/)) {
      const named = id ? document.getElementById(id) : null;
      if (named) words.push(rendered(named));
    }
    const cell = el.closest("td");
    const row = cell && cell.closest("tr");
    const header = row && row.querySelector("th");
    if (header) words.push(rendered(header));
    const joined = words.filter((w) => w).join(" ");
    const compact = joined.replace(/\s+/g, "");
    if (koreanStems.some((stem) => compact.includes(stem))) return true;
    const pieces = joined.replace(/([a-z])([A-Z])/g, "$1 $2").toLowerCase().split(/[^a-z0-9]+/);
    return pieces.some((p) => englishWords.has(p.replace(/[0-9]/g, "")));
  };

  const visible = (el) => {
    if (el.closest('[aria-hidden="true"],[hidden],[inert]')) return false;
    const box = el.getBoundingClientRect();
    if (box.width < 1 || box.height < 1) return false;
    if (typeof el.checkVisibility === "function") return el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
    const style = getComputedStyle(el);
    return style.visibility !== "hidden" && style.display !== "none" && parseFloat(style.opacity) > 0;
  };

  const role = (el) => {
    if (el.tagName === "A" || el.getAttribute("role") === "link") return "link";
    if (el.tagName === "SELECT") return "select";
    if (el.tagName === "TEXTAREA") return "textarea";
    if (el.tagName === "INPUT") {
      const type = typeOf(el);
      if (type === "checkbox" || type === "radio") return type;
      if (["submit", "button", "reset", "image"].includes(type)) return "button";
      return "input";
    }
    return "button";
  };

  const labelOf = (el) => {
    let label = "";
    if (isField(el)) {
      const pressable = ["submit", "button", "reset"].includes(typeOf(el));
      const texts = [pressable ? clean(el.value) : "", clean(Array.from(el.labels || []).map(rendered).join(" ")),
        el.getAttribute("aria-label"), el.getAttribute("placeholder"), el.getAttribute("title"),
        el.getAttribute("alt"), el.getAttribute("name")];
      label = texts.find((t) => clean(t)) || "";
    } else {
      const image = el.querySelector("img[alt]");
      const texts = [clean(rendered(el)), el.getAttribute("aria-label"), el.getAttribute("title"),
        image ? image.getAttribute("alt") : ""];
      label = texts.find((t) => clean(t)) || "";
    }
    return clean(label).slice(0, 80);
  };

  const absolute = (address) => {
    try { return new URL(address, document.baseURI).href; } catch (e) { return String(address); }
  };

  const describe = (el, ref) => {
    const item = { ref, role: role(el), label: labelOf(el), options: [] };
    if (el.tagName === "A") item.href = el.href;
    const form = el.form || el.closest("form");
    if (form) {
      const method = el.getAttribute("formmethod") ?? form.getAttribute("method");
      if (method != null) item.formMethod = method.toLowerCase();
      item.formAction = absolute(el.getAttribute("formaction") || form.getAttribute("action") || "");
    }
    if (el.tagName === "INPUT") item.inputType = typeOf(el) || "text";
    if (item.role === "checkbox" || item.role === "radio") {
      item.value = el.checked ? "checked" : "";
    } else if (el.tagName === "SELECT") {
      const chosen = el.selectedOptions && el.selectedOptions[0];
      item.value = chosen ? clean(chosen.text) : "";
      item.options = Array.from(el.options).slice(0, 20).map((o) => clean(o.text));
    } else if (item.role === "input" || item.role === "textarea") {
      item.value = String(el.value || "").slice(0, 60);
    }
    return item;
  };

  const snapshot = () => {
    const elements = [];
    const listed = new Set();
    for (const el of document.querySelectorAll(candidates)) {
      if (elements.length >= 400) break;
      if (sensitive(el)) continue;
      let target = el;
      if (!visible(el)) {
        const box = el.tagName === "INPUT" && (typeOf(el) === "checkbox" || typeOf(el) === "radio");
        target = box ? Array.from(el.labels || []).find(visible) : null;
        if (!target) continue;
      }
      const ref = tag(target);
      if (listed.has(ref)) continue;
      listed.add(ref);
      elements.push(describe(el, ref));
    }
    const lines = [];
    for (const line of rendered(document.body).split("\n")) {
      const cleaned = clean(line);
      if (cleaned && cleaned !== lines[lines.length - 1]) lines.push(cleaned);
    }
    const frames = Array.from(document.querySelectorAll("iframe,frame"))
      .map((f) => f.src || "")
      .filter((src) => src.startsWith("http:") || src.startsWith("https:"));
    return JSON.stringify({ text: lines.join("\n").slice(0, 20000), elements, frames });
  };

  const instant = (el, inline) => el.scrollIntoView({ block: "center", inline: inline ? "center" : "nearest", behavior: "instant" });

  const prepare = (args) => {
    const el = find(args.ref);
    if (!el) return "missing";
    if (sensitive(el)) return "sensitive";
    instant(el, true);
    const box = el.getBoundingClientRect();
    const x = box.left + box.width / 2;
    const y = box.top + box.height / 2;
    const top = document.elementFromPoint(x, y);
    let hit = false;
    if (top) {
      hit = top === el || top.closest(candidates) === el ||
        (el.tagName === "LABEL" && (top === el.control || el.contains(top)));
    }
    return JSON.stringify({ x, y, hit });
  };

  const click = (args) => {
    const el = find(args.ref);
    if (!el) return "missing";
    if (sensitive(el)) return "sensitive";
    if (el.tagName === "A" && el.target && el.target !== "_self") el.target = "_self";
    el.click();
    return "ok";
  };

  const setNative = (el, value) => {
    const prototype = el.tagName === "TEXTAREA" ? HTMLTextAreaElement.prototype
      : el.tagName === "SELECT" ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, "value").set.call(el, value);
    el.dispatchEvent(new Event("input", { bubbles: true }));
    el.dispatchEvent(new Event("change", { bubbles: true }));
  };

  const type = (args) => {
    const el = find(args.ref);
    if (!el) return "missing";
    if (sensitive(el)) return "sensitive";
    if (el.tagName !== "INPUT" && el.tagName !== "TEXTAREA") return "notfield";
    if (el.disabled || el.readOnly) return "notfield";
    const text = String(args.text ?? "");
    el.scrollIntoView({ block: "center", behavior: "instant" });
    el.focus();
    if (document.activeElement !== el) return "nofocus";
    try { el.select(); } catch (e) { /* fields without a selection */ }
    let inserted = false;
    if (text !== "") {
      try { inserted = document.execCommand("insertText", false, text); } catch (e) { inserted = false; }
    }
    if (!inserted || el.value !== text) setNative(el, text);
    if (args.submit === true) {
      const key = (name) => new KeyboardEvent(name, { key: "Enter", code: "Enter", keyCode: 13, which: 13, bubbles: true, cancelable: true });
      const goOn = el.dispatchEvent(key("keydown"));
      el.dispatchEvent(key("keypress"));
      el.dispatchEvent(key("keyup"));
      if (goOn && el.form) {
        if (typeof el.form.requestSubmit === "function") el.form.requestSubmit(); else el.form.submit();
      }
    }
    return "ok";
  };

  const select = (args) => {
    const el = find(args.ref);
    if (!el) return "missing";
    if (sensitive(el)) return "sensitive";
    if (el.tagName !== "SELECT") return "notfield";
    const v = clean(args.value);
    const options = Array.from(el.options);
    let chosen = options.find((o) => clean(o.text) === v || o.value === v);
    if (!chosen) {
      const near = options.filter((o) => clean(o.text).startsWith(v) || clean(o.text).split(" ").includes(v));
      if (near.length > 1) return "ambiguous";
      chosen = near[0];
    }
    if (!chosen) return "nooption";
    setNative(el, chosen.value);
    return "ok";
  };

  const scroll = (args) => {
    window.scrollBy(0, (args.down ? 1 : -1) * 0.9 * window.innerHeight);
    return "ok";
  };

  const outline = (args) => {
    const el = find(args.ref);
    if (!el) return "missing";
    el.style.outline = "3px solid #FF3B30";
    el.style.outlineOffset = "2px";
    el.scrollIntoView({ block: "center", behavior: "instant" });
    return "ok";
  };

  const findText = (args) => {
    const q = String(args.q ?? "").toLowerCase();
    if (!q || !document.body) return "";
    const places = [];
    const reported = new Set();
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node && places.length < 5; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (!parent || !node.nodeValue.toLowerCase().includes(q) || !visible(parent)) continue;
      let block = parent;
      while (block.parentElement && block !== document.body && rendered(block).length < 60 &&
             rendered(block.parentElement).length < 400) block = block.parentElement;
      if (reported.has(block)) continue;
      reported.add(block);
      const snippet = clean(rendered(block));
      const i = Math.max(snippet.toLowerCase().indexOf(q), 0);
      const refs = [];
      const add = (el) => {
        const ref = refOf.get(el);
        if (ref && find(ref) === el && !refs.includes(ref) && refs.length < 3) refs.push(ref);
      };
      for (let a = parent; a; a = a.parentElement) {
        if (refOf.has(a)) { add(a); break; }
      }
      for (let a = parent; a && refs.length < 3; a = a.parentElement) {
        for (const el of a.querySelectorAll("[data-agent-ref]")) add(el);
        if (a === block) break;
      }
      const text = snippet.slice(Math.max(0, i - 80), i + q.length + 80);
      places.push("…" + text + "…" + (refs.length ? " → " + refs.join(", ") : ""));
    }
    return places.join("\n");
  };

  window.__agent = {
    snapshot, prepare, click, type, select, scroll, outline,
    find: findText,
    mutations: () => mutations,
    state: () => document.readyState,
  };
})();
