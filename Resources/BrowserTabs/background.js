// Answers the requests of Kettlemoor's native-messaging host. Each request is
// {"id", "op": "front" | "show" | "close", "url"}; each reply {"id", "out", "denied"}.
// A page's address and title are only ever passed on as data.
const HOST = "com.marlo.kettlemoor.tabs";
// Without the host (tab reading off, program absent) the port is tried again no more often
// than the guard samples.
const RETRY_MS = 10000;
const RECORD_SEPARATOR = "\u001e";

let port = null;
let retry = null;

async function frontTab() {
  const [tab] = await chrome.tabs.query({active: true, lastFocusedWindow: true});
  return tab;
}

async function answer(request) {
  const tab = await frontTab();
  switch (request.op) {
    case "front":
      if (!tab) return {out: ""};
      // Without the tabs permission a browser hides the address.
      if (tab.url === undefined) return {out: "", denied: true};
      return {out: tab.url + RECORD_SEPARATOR + (tab.title || "")};
    case "show": {
      const wanted = String(request.url).toLowerCase();
      for (const t of await chrome.tabs.query({})) {
        if (t.url !== undefined && t.url.toLowerCase() === wanted) {
          await chrome.tabs.update(t.id, {active: true});
          await chrome.windows.update(t.windowId, {focused: true});
          return {out: "shown"};
        }
      }
      return {out: "gone"};
    }
    case "close":
      // Only the front tab, and only while it still shows exactly that address.
      if (!tab || tab.url !== request.url) return {out: "changed"};
      await chrome.tabs.remove(tab.id);
      return {out: "closed"};
    default:
      return {out: ""};
  }
}

function connect() {
  if (port) return;
  clearTimeout(retry);
  port = chrome.runtime.connectNative(HOST);
  port.onMessage.addListener(async (request) => {
    let reply;
    try {
      reply = await answer(request);
    } catch (error) {
      reply = {out: ""};
    }
    if (port) port.postMessage({id: request.id, out: reply.out, denied: reply.denied === true});
  });
  port.onDisconnect.addListener(() => {
    // Read, so that a missing host is not reported as an unchecked error.
    void chrome.runtime.lastError;
    port = null;
    retry = setTimeout(connect, RETRY_MS);
  });
}

chrome.runtime.onStartup.addListener(connect);
chrome.runtime.onInstalled.addListener(connect);
// A worker the browser stopped while no host answered wakes with the next tab change.
chrome.tabs.onActivated.addListener(connect);
connect();
