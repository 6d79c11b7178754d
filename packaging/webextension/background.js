// Brisklet's entries in the browser's context menu. Each sends the picture's or the page's
// address with a two-letter mode to Brisklet's native messaging host, which starts Brisklet.
// "Show page images in Brisklet" also sends the page itself, read where the user clicked, so
// that Brisklet needs no browser started with remote debugging.
"use strict";

const api = globalThis.browser ?? globalThis.chrome;
const HOST = "org.tessaly.brisklet";
const ADDRESSES = ["http://*/*", "https://*/*", "file:///*"];
// Brisklet's document snapshot script, placed beside this file when Brisklet is built.
const SNAPSHOT_SCRIPT = "document-snapshot.js";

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

function originOf(address) {
  try {
    return new URL(address).origin;
  } catch {
    return null;
  }
}

// One snapshot of the page from those of its frames: the top document's, then the pictures,
// elements and players of each frame of the page's own origin, in the order of the frames.
function joinFrames(results) {
  const frames = results
    .filter((each) => typeof each.result === "string")
    .sort((a, b) => a.frameId - b.frameId)
    .map((each) => ({ frameId: each.frameId, snapshot: JSON.parse(each.result) }));
  const top = frames.find((each) => each.frameId === 0)?.snapshot;
  if (!top) return null;
  const origin = originOf(top.url);
  for (const { frameId, snapshot } of frames) {
    if (frameId === 0 || originOf(snapshot.url) !== origin) continue;
    top.images = top.images.concat(snapshot.images);
    top.allLength += snapshot.allLength;
    top.embedSources = top.embedSources.concat(snapshot.embedSources);
    top.iframeSources = top.iframeSources.concat(snapshot.iframeSources);
  }
  return top;
}

// The page of the tab, read in every frame the click lets the extension reach (those of the
// page's own origin); nothing when the browser does not let it read the page.
async function pageSnapshot(tab) {
  if (!tab?.id) return null;
  try {
    const results = await api.scripting.executeScript({
      target: { tabId: tab.id, allFrames: true },
      files: [SNAPSHOT_SCRIPT],
    });
    return joinFrames(results);
  } catch (error) {
    console.warn("Brisklet cannot read this page itself; it will look for it in the browser:", error);
    return null;
  }
}

// Sends the clicked entry's address and mode to Brisklet, with the page's snapshot for "IV".
async function onEntryClicked(info, tab) {
  const entry = ENTRIES.find((each) => each.id === info.menuItemId);
  if (!entry) return;
  const message = { address: entry.mode === "IV" ? info.pageUrl : info.srcUrl, mode: entry.mode };
  if (entry.mode === "IV") {
    const snapshot = await pageSnapshot(tab);
    if (snapshot) message.snapshot = snapshot;
  }
  try {
    const reply = await api.runtime.sendNativeMessage(HOST, message);
    if (!reply?.ok) console.warn("Brisklet refused the request:", reply?.error);
  } catch (error) {
    console.error("Brisklet cannot be reached; run install-browser-integration.sh:", error);
  }
}

api.contextMenus.onClicked.addListener(onEntryClicked);
