// What the page takes from its address. A link anyone can send must not drive the game or
// rewrite what it saves, so the address carries only what tests and tools use, and only in a
// form that cannot reach outside this site:
//   ?script=PATH, ?ads=PATH   a file of this site, under the page's own folder: names of letters,
//                             digits and . _ - ~ joined by "/", none of them "." or ".."; no
//                             scheme, no host, no escapes
//   ?scene=NAME|INDEX         letters, digits and _ (a scene's name or build index)
//   ?frames=N                 a whole number
//   &headless=1               without drawing
// Where remote settings come from is the site's own setting (index.html), never the address.
// A value refused is left out, and one console line says why; the player sees nothing of it.
'use strict';
window.straddleAddress = (function () {
  const name = '[A-Za-z0-9._~-]+';
  const relativePath = new RegExp(`^${name}(/${name})*$`);
  const dotSegment = /(^|\/)\.\.?(\/|$)/;

  /// The address of a file of this site under the page's folder, or why the value is not one.
  function siteFile(value, page) {
    if (!relativePath.test(value) || dotSegment.test(value))
      return { why: 'not a path to a file under this page\'s folder' };
    const folder = new URL('./', page);
    const url = new URL(value, folder);
    // The pattern leaves no way out; this says so again in the browser's own terms.
    if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname))
      return { why: 'outside this page\'s folder' };
    return { url: url.href };
  }

  const checks = {
    script: siteFile,
    ads: siteFile,
    scene: v => /^[A-Za-z0-9_]{1,64}$/.test(v) ? { value: v } : { why: 'not a scene name or build index' },
    frames: v => /^[0-9]{1,13}$/.test(v) ? { value: v } : { why: 'not a whole number of frames' },
    headless: v => v === '1' ? { value: v } : { why: 'only headless=1 means something' },
    remote: () => ({ why: 'where remote settings come from is set in index.html, not by the address' }),
  };

  function refuse(key, value, why) {
    const shown = value.length > 80 ? value.slice(0, 80) + '…' : value;
    console.warn(`straddle: ignored ?${key}=${JSON.stringify(shown)}: ${why}`);
  }

  /// The parameters the page honours, vetted: { script: URL, ads: URL, scene, frames, headless }.
  /// Keys it does not know (a campaign tag, say) are no instruction and pass unremarked.
  function vetted(location) {
    const params = new URLSearchParams(location.search);
    const out = {};
    for (const [key, check] of Object.entries(checks)) {
      if (!params.has(key)) continue;
      const value = params.get(key);
      const r = check(value, location.href);
      if (r.why) refuse(key, value, r.why);
      else out[key] = r.url || r.value;
    }
    return out;
  }

  return { vetted, siteFile };
})();
