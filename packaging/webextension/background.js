// Brisklet's entries in the browser's context menu. Each sends the picture's or the page's
// address with a two-letter mode to Brisklet's native messaging host, which starts Brisklet.
"use strict";

const api = globalThis.browser ?? globalThis.chrome;
const HOST = "org.tessaly.brisklet";
const ADDRESSES = ["http://*/*", "https://*/*", "file:///*"];

const ENTRIES = [
  { id: "brisklet-slide-show", title: "Add to Brisklet slide show", contexts: ["image"], mode: "AI" },
  { id: "brisklet-album", title: "Add to Brisklet album...", contexts: ["image"], mode: "FA" },
  { id: "brisklet-page-images", title: "Show page images in Brisklet", contexts: ["page"], mode: "IV" },
];

function createEntries() {
  api.contextMenus.removeAll(() => {
    for (const { id, title, contexts } of ENTRIES) {
      // Pictures are matched on their own address, pages on the page's.
      const patterns = contexts.includes("image")
        ? { targetUrlPatterns: ADDRESSES }
        : { documentUrlPatterns: ADDRESSES };
      api.contextMenus.create({ id, title, contexts, ...patterns });
    }
  });
}

api.runtime.onInstalled.addListener(createEntries);
api.runtime.onStartup.addListener(createEntries);

// Sends the clicked entry's address and mode to Brisklet.
async function onEntryClicked(info) {
  const entry = ENTRIES.find((each) => each.id === info.menuItemId);
  if (!entry) return;
  const address = entry.mode === "IV" ? info.pageUrl : info.srcUrl;
  try {
    const reply = await api.runtime.sendNativeMessage(HOST, { address, mode: entry.mode });
    if (!reply?.ok) console.warn("Brisklet refused the request:", reply?.error);
  } catch (error) {
    console.error("Brisklet cannot be reached; run install-browser-integration.sh:", error);
  }
}

api.contextMenus.onClicked.addListener(onEntryClicked);
