// Reads a document in one evaluation and answers with JSON text: every picture with its
// address, size on the page, whether the browser failed to load it and its size in bytes as
// served (null when the browser cannot tell), the number of elements, and the addresses of
// embedded players.
(function () {
    const servedBytes = new Map();
    for (const entry of performance.getEntriesByType('resource')) {
        if (entry.encodedBodySize > 0)
            servedBytes.set(entry.name, entry.encodedBodySize);
    }
    const images = Array.from(document.images, (img) => {
        const src = img.currentSrc || img.src;
        // Done loading yet nothing to show: an error answer or a broken file, whose bytes
        // are not the picture's.
        const failed = img.complete && img.naturalWidth === 0;
        return {
            src: src,
            width: img.width,
            height: img.height,
            failed: failed,
            fileSize: !failed && servedBytes.has(src) ? servedBytes.get(src) : null,
        };
    });
    const sources = (tag) => Array.from(document.getElementsByTagName(tag), (e) => e.src || '');
    return JSON.stringify({
        url: location.href,
        images: images,
        allLength: document.all.length,
        embedSources: sources('embed'),
        iframeSources: sources('iframe'),
    });
})()
