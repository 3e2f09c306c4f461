// Headless Chromium driven through the DevTools protocol, over the pipe
// that --remote-debugging-pipe opens (no port, no WebSocket library): one
// page, its title, and expressions evaluated in it.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export async function OpenChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'intro-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--remote-debugging-pipe', '--allow-file-access-from-files'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const child = spawn('chromium', args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const pending = new Map();
  let nextId = 1, received = '';
  child.stdio[4].on('data', (chunk) => {
    received += chunk;
    let end;
    while ((end = received.indexOf('\0')) >= 0) {
      const message = JSON.parse(received.slice(0, end));
      received = received.slice(end + 1);
      const waiter = pending.get(message.id);
      if (!waiter) continue;
      pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, {resolve, reject, method});
    child.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + '\0');
  });
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const call = (method, params) => send(method, params, sessionId);
  await call('Page.enable');
  await call('Runtime.enable');

  const browser = {
    async open(url) {
      await call('Page.navigate', {url});
    },
    // A script that runs in every page opened after this, before the page's own.
    async beforeEachPage(source) {
      await call('Page.addScriptToEvaluateOnNewDocument', {source});
    },
    async evaluate(expression) {
      const {result, exceptionDetails} = await call('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
      return result.value;
    },
    // Waits until the page's title matches, for at most seconds.
    async waitForTitle(pattern, seconds) {
      const until = Date.now() + seconds * 1000;
      let title = '';
      while (Date.now() < until) {
        title = await browser.evaluate('document.title');
        if (pattern.test(title)) return title;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`the title is still '${title}' after ${seconds} s, not ${pattern}`);
    },
    async click(x, y) {
      for (const type of ['mousePressed', 'mouseReleased'])
        await call('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
    },
    // key: {key, code, keyCode, text}; modifiers: the protocol's bits (2: Ctrl).
    async press({key, code, keyCode, text}, modifiers = 0) {
      for (const type of ['keyDown', 'keyUp'])
        await call('Input.dispatchKeyEvent', {type, key, code, windowsVirtualKeyCode: keyCode, modifiers,
                                              text: type === 'keyDown' ? text : undefined});
    },
    call,
    async setViewport(width, height) {
      await call('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
    },
    async screenshot() {
      const {data} = await call('Page.captureScreenshot', {format: 'png'});
      return Buffer.from(data, 'base64');
    },
    // The canvas's pixels as its 2D context holds them.
    async canvasPixels() {
      const value = await browser.evaluate(`(() => {
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return {width: c.width, height: c.height, rgba: btoa(s)};
      })()`);
      return {width: value.width, height: value.height, rgba: Buffer.from(value.rgba, 'base64')};
    },
    async close() {
      const exited = new Promise((r) => child.once('exit', r));
      await send('Browser.close').catch(() => child.kill());
      await exited;
      // Its helper processes may still be writing the profile for a moment.
      rmSync(profile, {recursive: true, force: true, maxRetries: 20, retryDelay: 100});
    },
    stderr: () => stderr,
    pid: child.pid,
  };
  return browser;
}
