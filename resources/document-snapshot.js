// Reads a document in one evaluation and answers with JSON text: every picture with its
// address, size on the page, whether the browser failed to load it and its size in bytes as
// served (null when the browser cannot tell), the number of elements, the addresses of
// embedded players, and the candidates: every picture address the page holds (its pictures,
// the largest of their srcsets, lazy-loading attributes, links to picture files, backgrounds,
// SVG pictures, video posters, og:image), each once, in page order.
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

    // Bounds, so that a hostile or huge page cannot make the answer unbounded.
    const maxCandidates = 20000;
    const maxAddressLength = 4096;
    const maxDataAddressLength = 65536;
    const pictureFile = /\.(jpe?g|png|gif|webp|avif|bmp|svg|ico|tiff?)$/i;
    const candidates = [];
    const seen = new Set();

    const resolve = (raw) => {
        if (typeof raw !== 'string' || raw.trim() === '')
            return null;
        try {
            const url = new URL(raw.trim(), document.baseURI);
            const bound = url.protocol === 'data:' ? maxDataAddressLength : maxAddressLength;
            const allowed = ['http:', 'https:', 'file:', 'data:'].includes(url.protocol);
            return allowed && url.href.length <= bound ? url.href : null;
        } catch (e) {
            return null;
        }
    };
    const drawn = (element) => {
        const box = element.getBoundingClientRect();
        return [Math.round(box.width), Math.round(box.height)];
    };
    const add = (raw, kind, size, natural) => {
        const src = resolve(raw);
        if (src === null || seen.has(src) || candidates.length >= maxCandidates)
            return;
        seen.add(src);
        candidates.push({
            src: src,
            kind: kind,
            width: size[0],
            height: size[1],
            naturalWidth: natural ? natural[0] : null,
            naturalHeight: natural ? natural[1] : null,
            fileSize: servedBytes.has(src) ? servedBytes.get(src) : null,
        });
    };
    // The candidate of a srcset with the most pixels: the widest "w", else the densest "x".
    const largestOfSrcset = (srcset) => {
        let best = null;
        let bestScore = -1;
        for (const part of (srcset || '').split(/,\s+|,(?=\S+\s)/)) {
            const [address, descriptor = '1x'] = part.trim().split(/\s+/);
            if (!address)
                continue;
            const value = parseFloat(descriptor);
            const score = descriptor.endsWith('w') ? value * 1e6 : value;
            if (value > 0 && score > bestScore) {
                best = address;
                bestScore = score;
            }
        }
        return best;
    };

    const svg = 'http://www.w3.org/2000/svg';
    const addPicture = (img) => {
        // A srcset or picture choice reports its size divided by the density: not the file's.
        const inPicture = img.parentElement instanceof HTMLPictureElement;
        const loaded = img.complete && img.naturalWidth > 0 && img.srcset === '' && !inPicture;
        const size = [img.width, img.height];
        add(img.currentSrc || img.src, 'page', size,
            loaded ? [img.naturalWidth, img.naturalHeight] : null);
        add(largestOfSrcset(img.srcset), 'srcset', size, null);
        if (inPicture) {
            for (const source of img.parentElement.querySelectorAll('source'))
                add(largestOfSrcset(source.srcset), 'srcset', size, null);
        }
    };
    const lazyAttributes = ['data-src', 'data-srcset', 'data-original', 'data-lazy-src'];
    const addLazy = (element) => {
        if (!lazyAttributes.some((name) => element.hasAttribute(name)))
            return;
        const size = drawn(element);
        add(element.getAttribute('data-src'), 'lazy', size, null);
        add(largestOfSrcset(element.getAttribute('data-srcset')), 'lazy', size, null);
        add(element.getAttribute('data-original'), 'lazy', size, null);
        add(element.getAttribute('data-lazy-src'), 'lazy', size, null);
    };
    const addBackground = (element) => {
        const background = getComputedStyle(element).backgroundImage;
        if (!background || background === 'none')
            return;
        for (const match of background.matchAll(/url\(\s*"((?:[^"\\]|\\.)*)"\s*\)/g))
            add(match[1].replace(/\\(.)/g, '$1'), 'background', drawn(element), null);
    };
    const addLink = (link) => {
        const target = resolve(link.getAttribute('href'));
        if (target !== null && (target.startsWith('data:image/') ||
                                pictureFile.test(new URL(target).pathname)))
            add(target, 'link', [0, 0], null);
    };

    // One walk in document order, so that the candidates come in page order.
    for (const element of document.querySelectorAll('*')) {
        if (element instanceof HTMLImageElement)
            addPicture(element);
        else if (element instanceof HTMLVideoElement && element.hasAttribute('poster'))
            add(element.getAttribute('poster'), 'poster', drawn(element), null);
        else if (element instanceof HTMLMetaElement &&
                 element.getAttribute('property') === 'og:image')
            add(element.getAttribute('content'), 'og:image', [0, 0], null);
        else if (element.namespaceURI === svg && element.localName === 'image')
            add(element.getAttribute('href') ||
                    element.getAttributeNS('http://www.w3.org/1999/xlink', 'href'),
                'svg', drawn(element), null);
        addLazy(element);
        if (element instanceof HTMLAnchorElement && element.hasAttribute('href'))
            addLink(element);
        addBackground(element);
    }

    return JSON.stringify({
        url: location.href,
        images: images,
        allLength: document.all.length,
        embedSources: sources('embed'),
        iframeSources: sources('iframe'),
        candidates: candidates,
    });
})()
