// The README's picture of the page: headless Chromium's screenshot of the
// page held in the scene. usage: node make_page_screenshot.mjs WEB_BUILD_DIR OUT.png
import { writeFileSync } from 'node:fs';
import { resolve } from 'node:path';

import { Serve } from '../../platform/web/serve.mjs';
import { OpenChromium } from './chromium.mjs';

const [webBuild, out] = process.argv.slice(2);
const server = await Serve(resolve(webBuild, 'page'));
const browser = await OpenChromium();
try {
  await browser.setViewport(1024, 700);
  await browser.open(`http://127.0.0.1:${server.address().port}/?stop=2600`);
  await browser.waitForTitle(/held at retrace/, 20);
  writeFileSync(out, await browser.screenshot());
} finally {
  await browser.close();
  server.close();
}
