// The web page's costs (a benchmark, run by hand):
// - sizes raw and gzip: the http page whole (html, page.js, intro.js and
//   intro.wasm) and the one-file copy;
// - in headless Chromium, the time from the click to the first frame shown
//   (the title names a retrace once a picture is on the canvas), 5 runs;
// - CPU share of one core over 30 s of the scene: the page (Chromium's
//   processes together, from /proc) beside the window front end under Xvfb
//   with SDL's dummy audio driver, in the same run.
// usage: node bench/web/web_benchmark.mjs [HOST_INTRO [WEB_BUILD_DIR]]
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

import { Serve } from '../../platform/web/serve.mjs';
import { OpenChromium } from '../../tests/web/chromium.mjs';

const root = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '../..');
const hostIntro = process.argv[2] ?? resolve(root, 'build/intro/intro');
const pageDir = resolve(process.argv[3] ?? resolve(root, 'build-web'), 'page');
const kSeconds = 30, kSettle = 5;  // past the text fade and the logo, into the scene
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
const hz = 100;  // the kernel's clock ticks in /proc/PID/stat (getconf CLK_TCK)

function Sizes(files) {
  let raw = 0, gzip = 0;
  for (const f of files) {
    const bytes = readFileSync(resolve(pageDir, f));
    raw += bytes.length;
    gzip += gzipSync(bytes, {level: 9}).length;
  }
  return `${(raw / 1024).toFixed(0)} KB raw, ${(gzip / 1024).toFixed(0)} KB gzip`;
}
console.log(`the http page (index.html, page.js, intro.js, intro.wasm): ${Sizes(['index.html', 'page.js', 'intro.js', 'intro.wasm'])}`);
console.log(`the one-file copy: ${Sizes(['intro-onefile.html'])}`);

// CPU ticks of the process and all its descendants.
function TreeTicks(pid) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {}
  }
  let total = 0;
  for (const stack = [pid]; stack.length;) {
    const p = stack.pop();
    total += ticks.get(p) ?? 0;
    stack.push(...(children.get(p) ?? []));
  }
  return total;
}
async function CpuShare(pid) {
  await sleep(kSettle);
  const before = TreeTicks(pid);
  await sleep(kSeconds);
  return `${(100 * (TreeTicks(pid) - before) / hz / kSeconds).toFixed(1)}% of one core`;
}

const server = await Serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await OpenChromium();
const starts = [];
for (let run = 0; run < 5; ++run) {
  await browser.open(url);
  await browser.waitForTitle(/click to start$/, 20);
  const begin = performance.now();
  await browser.click(200, 150);
  await browser.waitForTitle(/playing, retrace/, 20);
  starts.push(Math.round(performance.now() - begin));
}
console.log(`click to first frame: ${starts.join(' ')} ms (5 runs)`);
await browser.open(url);
await browser.waitForTitle(/click to start$/, 20);
await browser.click(200, 150);
console.log(`the page, ${kSeconds} s of the scene: ${await CpuShare(browser.pid)}`);
await browser.close();
server.close();

const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                   {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
const display = await new Promise((r) => xvfb.stdio[3].once('data', (d) => r(String(d).trim())));
const window = spawn(hostIntro, [], {stdio: 'ignore', env: {...process.env, DISPLAY: `:${display}`, SDL_AUDIODRIVER: 'dummy'}});
console.log(`the window, ${kSeconds} s of the scene: ${await CpuShare(window.pid)}`);
window.kill();
xvfb.kill();
