// A player's first visit and a returning one, over a phone's network (not a test: figures for
// docs/web.md).
//   node bench/web/visits.js [--runs N] [--mbits M] [--rtt MS]
//   (after scripts/web; STRADDLE_WEB_OUT picks another site folder; needs tests/web's packages)
// Each run is a new browser (an empty cache): the first visit, then, after the tab has stayed
// open long enough for the browser to keep the compiled wasm, the same page opened again. For
// each: the bytes that crossed the network, the time from navigation to the game's first
// drawn frame, and what the loading bar said last. Medians of the runs. Chromium asks for
// brotli from https sites only (and will not be told otherwise), so here the copies it gets
// are the gzip ones; the brotli sizes are those of the .br files.
'use strict';
const web = require('../../tests/web/browser.js');

function options() {
  const o = { runs: 3, mbits: 10, rtt: 40 };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i++) {
    if (a[i] === '--runs') o.runs = Math.max(1, Number(a[++i]) || 1);
    else if (a[i] === '--mbits') o.mbits = Number(a[++i]);
    else if (a[i] === '--rtt') o.rtt = Number(a[++i]);
  }
  return o;
}

const median = v => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];

/// One page load on the throttled network: bytes received, first frame, the bar's last words.
async function visit(session, o) {
  const page = await session.browser.newPage();
  await page.emulate({ viewport: web.phone, userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36' });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: o.rtt,
    downloadThroughput: o.mbits * 1e6 / 8, uploadThroughput: 2e6 / 8 });
  let bytes = 0;
  cdp.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
  const barTexts = new Set();
  await page.exposeFunction('benchBar', t => barTexts.add(t));
  await page.evaluateOnNewDocument(() => {
    new MutationObserver(() => {
      const t = document.getElementById('loading-text');
      if (t) window.benchBar(t.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(session.base + 'index.html', { waitUntil: 'load' });
  await page.waitForFunction(() => window.straddle.firstFrameMs !== null, { timeout: 300000 });
  const firstFrameMs = await page.evaluate(() => window.straddle.firstFrameMs);
  // The browser writes the compiled wasm to its cache about two seconds into the page's life.
  await new Promise(r => setTimeout(r, 4000));
  await page.close();
  const bar = [...barTexts].filter(t => / of /.test(t)).pop() || '(no byte count)';
  return { bytes, firstFrameMs, bar };
}

async function main() {
  const o = options();
  const first = [], again = [];
  for (let i = 0; i < o.runs; i++) {
    const session = await web.launch();
    try {
      first.push(await visit(session, o));
      again.push(await visit(session, o));
    } finally {
      await session.close();
    }
  }
  console.log(`site ${web.site}, ${o.mbits} Mbit/s, ${o.rtt} ms round trip, ${o.runs} runs`);
  for (const [what, runs] of [['first visit', first], ['returning visit', again]]) {
    console.log(`${what}: ${(median(runs.map(r => r.bytes)) / 1048576).toFixed(2)} MB over the network, ` +
                `first frame ${median(runs.map(r => r.firstFrameMs)).toFixed(0)} ms ` +
                `(${runs.map(r => r.firstFrameMs.toFixed(0)).join(', ')}); the bar last said "${runs[runs.length - 1].bar}"`);
  }
}

main().catch(e => { console.error(e); process.exit(1); });
