// A first visit as it crosses the network: the large files come as their precompressed copies
// (the browser asks for gzip from an http site), the wasm is compiled while it downloads, and
// the loading bar's total is every byte the page waits for, the wasm's and the data package's.
'use strict';
const fs = require('fs');
const path = require('path');
const web = require('./browser.js');

const megabytes = n => (n / 1048576).toFixed(1) + ' MB';

async function main() {
  const session = await web.launch();
  const failures = [];
  const check = (what, ok, detail = '') => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : ': ' + detail}`);
    if (!ok) failures.push(what);
  };
  try {
    const page = await session.browser.newPage();
    await page.emulate({ viewport: web.phone });
    const encodings = {};
    page.on('response', r => { encodings[path.basename(new URL(r.url()).pathname)] = r.headers()['content-encoding']; });
    await page.evaluateOnNewDocument(() => {
      window.barTexts = [];
      window.streamed = 0;
      const streaming = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = (...a) => { window.streamed++; return streaming(...a); };
      new MutationObserver(() => {
        const t = document.getElementById('loading-text');
        if (t) window.barTexts.push(t.textContent);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await page.goto(session.base + 'index.html', { waitUntil: 'load' });
    await page.waitForFunction(() => window.straddle.firstFrameMs !== null, { timeout: 300000 });
    const { barTexts, streamed } = await page.evaluate(() => ({ barTexts: window.barTexts, streamed: window.streamed }));
    await page.close();

    for (const f of ['straddle.wasm', 'straddle.data', 'straddle.js'])
      check(`${f} came as its gzip copy`, encodings[f] === 'gzip', `Content-Encoding ${encodings[f]}`);
    check('the wasm was compiled while it downloaded', streamed === 1, `${streamed} streaming compiles`);
    const bytes = ['straddle.wasm', 'straddle.data'].map(f => fs.statSync(path.join(web.site, f)).size);
    const want = `of ${megabytes(bytes[0] + bytes[1])}`;
    const counted = barTexts.filter(t => / of /.test(t));
    check(`the bar counts the wasm and the data (${want})`, counted.length > 0 && counted.every(t => t.endsWith(want)) &&
          counted[counted.length - 1] === `${megabytes(bytes[0] + bytes[1])} ${want}`,
          `the bar said ${JSON.stringify([...new Set(counted)].slice(-3))}`);
  } finally {
    await session.close();
  }
  process.exit(failures.length ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
