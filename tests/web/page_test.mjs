// The page in headless Chromium against the host: the canvas at retraces
// held with stop=N equals the host's PNG dump (the text screen's cursor
// where the page's blink phase is off excepted), the samples that reach the
// worklet are the host WAV's, a key ends the intro with exit 0, and the
// one-file copy plays from file://, and Ctrl+C breaks it where the sound is
// resampled.
// usage: node page_test.mjs HOST_INTRO WEB_BUILD_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { Serve } from '../../platform/web/serve.mjs';
import { OpenChromium } from './chromium.mjs';
import { ReadPng } from './png.mjs';

const [hostIntro, webBuild] = process.argv.slice(2);
const pageDir = resolve(webBuild, 'page');
const folder = mkdtempSync(join(tmpdir(), 'intro-page-'));
// Text screen with the blink on and off, the first fade, the logo, the scene.
const kHeldRetraces = [8, 20, 70, 120, 300, 1500];
const kBlinkRetraces = 16;

function RunHost(args) {
  try {
    execFileSync(hostIntro, ['--headless', ...args], {stdio: 'ignore'});
  } catch (e) {
    if (e.status !== 124) throw e;  // stopped by --max-retraces, as meant
  }
}

// The pixels that differ, and whether all of them lie in the cursor's cell;
// blinkOff: the cursor must differ there, as the host's dump draws it on.
function Compare(canvas, png, cursorCell, blinkOff = true) {
  if (canvas.width !== png.width || canvas.height !== png.height)
    return `canvas ${canvas.width}x${canvas.height}, host ${png.width}x${png.height}`;
  let differing = 0, outside = 0;
  for (let i = 0; i < png.width * png.height; ++i) {
    if (canvas.rgba.compare(png.rgba, i * 4, i * 4 + 4, i * 4, i * 4 + 4) === 0) continue;
    ++differing;
    const x = i % png.width, y = Math.floor(i / png.width);
    if (!cursorCell || x < cursorCell.x || x >= cursorCell.x + 9 || y < cursorCell.y || y >= cursorCell.y + 16) ++outside;
  }
  if (cursorCell && blinkOff && differing === 0) return 'the cursor is drawn where its blink is off';
  return outside ? `${outside} of ${differing} differing pixels outside the cursor's cell` : null;
}

function Fnv1a(bytes) {
  let h = 0x811c9dc5;
  for (const b of bytes) h = Math.imul(h ^ b, 0x01000193);
  return h >>> 0;
}

// What the worklet says it has received: frames and their hash.
async function SoundDigest() {
  await browser.evaluate('window.introSoundDigest = undefined; introAskSoundDigest()');
  for (let i = 0; i < 50; ++i) {
    await new Promise((r) => setTimeout(r, 20));
    const digest = await browser.evaluate('window.introSoundDigest');
    if (digest) return digest;
  }
  return null;
}

const failures = [];
let checked = 0;
async function Check(name, test) {
  checked += 1;
  try {
    const problem = await test();
    console.log(`${problem ? 'FAIL' : 'ok  '} ${name}${problem ? ': ' + problem : ''}`);
    if (problem) failures.push(name);
  } catch (e) {
    console.log(`FAIL ${name}: ${e.message}`);
    failures.push(name);
  }
}

const server = await Serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await OpenChromium();
try {
  for (const retrace of kHeldRetraces) {
    await Check(`the canvas held at retrace ${retrace} is the host's dump`, async () => {
      const base = join(folder, `held_${retrace}`);
      RunHost(['--dump', `${retrace}:${base}.png`, '--dump', `${retrace}:${base}.bin`, '--max-retraces', `${retrace + 1}`]);
      await browser.open(`${url}?stop=${retrace}`);
      await browser.waitForTitle(new RegExp(`held at retrace ${retrace}$`), 20);
      const png = ReadPng(`${base}.png`);
      const dump = readFileSync(`${base}.bin`);
      const textMode = dump[0] !== 0x13, blinkOff = Math.floor(retrace / kBlinkRetraces) % 2 === 1;
      const cursorCell = textMode && blinkOff ? {x: (dump.at(-2) - 1) * 9, y: (dump.at(-1) - 1) * 16} : null;
      return Compare(await browser.canvasPixels(), png, cursorCell);
    });
  }

  await Check('over http, a click starts it, the worklet gets the host WAV\'s samples, exit 0', async () => {
    const wav = join(folder, 'sound.wav');
    RunHost(['--key', '150', '--wav', wav]);
    const data = readFileSync(wav).subarray(44);
    await browser.open(`${url}?key=150`);
    await browser.waitForTitle(/click to start$/, 20);
    await browser.click(200, 150);
    await browser.waitForTitle(/ended with exit 0$/, 40);
    const digest = await SoundDigest();
    if (!digest) return 'the worklet did not answer';
    if (digest.received !== data.length / 4) return `${digest.received} frames reached the worklet, the host WAV has ${data.length / 4}`;
    return digest.digest === Fnv1a(data) ? null : 'the samples differ from the host WAV\'s';
  });

  await Check('from file://, the one-file copy plays, Space ends it with exit 0 and the text screen back, it plays again', async () => {
    const base = join(folder, 'end');
    RunHost(['--key', '100', '--dump', `exit:${base}.png`, '--dump', `exit:${base}.bin`]);
    const dump = readFileSync(`${base}.bin`);
    await browser.open(pathToFileURL(join(pageDir, 'intro-onefile.html')).href);
    await browser.waitForTitle(/click to start$/, 20);
    await browser.click(200, 150);
    await browser.waitForTitle(/playing, retrace (1[0-9]{2}|[2-9][0-9]{2})$/, 20);
    await browser.press({key: ' ', code: 'Space', keyCode: 32, text: ' '});
    await browser.waitForTitle(/ended with exit 0$/, 30);
    const cursorCell = {x: (dump.at(-2) - 1) * 9, y: (dump.at(-1) - 1) * 16};
    const problem = Compare(await browser.canvasPixels(), ReadPng(`${base}.png`), cursorCell, false);
    if (problem) return `the end: ${problem}`;
    await browser.evaluate("document.getElementById('again').click()");
    await browser.waitForTitle(/playing, retrace/, 20);
    return null;
  });

  await Check('in a browser without the chip\'s rate, resampled; Ctrl+C is Ctrl-Break: exit 255', async () => {
    await browser.beforeEachPage(`{
      const Context = window.AudioContext;
      window.AudioContext = function (options) {
        if (options && options.sampleRate) throw new DOMException('no such rate', 'NotSupportedError');
        return new Context();
      };
    }`);
    await browser.open(url);
    await browser.waitForTitle(/click to start$/, 20);
    await browser.click(200, 150);
    await browser.waitForTitle(/playing, retrace/, 20);
    await browser.press({key: 'c', code: 'KeyC', keyCode: 67}, 2);
    await browser.waitForTitle(/ended with exit 255$/, 20);
    const digest = await SoundDigest();
    return digest && digest.received > 0 ? null : 'no sound reached the worklet';
  });
} finally {
  await browser.close();
  server.close();
  rmSync(folder, {recursive: true, force: true});
}
console.log(`page: ${checked - failures.length} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
