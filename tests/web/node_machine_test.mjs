// The page's machine against the host's: for each case the same options
// given to `intro --headless` and to intro.js in node give the same WAV,
// trace, exit dump, exit code and lines, byte for byte.
// usage: node node_machine_test.mjs HOST_INTRO WEB_BUILD_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { RunIntroModule } from './intro_module.mjs';

const [hostIntro, webBuild] = process.argv.slice(2);
const kCases = [
  {name: 'a key ends the scene', args: ['--key', '400']},
  {name: 'keys given in seconds, the second after the end', args: ['--key', '5s', '--key', '9s']},
  {name: 'Ctrl-Break in the scene', args: ['--break', '300']},
  {name: 'Ctrl-Break in the first fade', args: ['--break', '20']},
  {name: 'the retrace limit', args: ['--max-retraces', '250']},
  {name: 'no FM card', args: ['--no-fm', '--key', '300']},
  {name: 'EGA: the shimmering message', args: ['--adapter', 'ega']},
  {name: 'CGA with a key', args: ['--adapter', 'cga', '--key', '60']},
  {name: 'no room for the song', args: ['--heap-bytes', '5999']},
];

function RunHost(args, folder) {
  const files = {trace: join(folder, 'trace.json'), dump: join(folder, 'exit.bin'), wav: join(folder, 'sound.wav')};
  let exitCode = 0, output = '';
  try {
    output = execFileSync(hostIntro, ['--headless', ...args, '--trace', files.trace, '--dump', `exit:${files.dump}`,
                                      '--wav', files.wav], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
  } catch (e) {
    exitCode = e.status;
    output = e.stdout + e.stderr;
  }
  return {exitCode, output, trace: readFileSync(files.trace), dump: readFileSync(files.dump), wav: readFileSync(files.wav)};
}

let failed = 0;
for (const c of kCases) {
  const folder = mkdtempSync(join(tmpdir(), 'intro-web-'));
  const host = RunHost(c.args, folder);
  const page = await RunIntroModule(webBuild, [...c.args, '--trace', '/trace.json', '--dump', 'exit:/exit.bin'],
                                    ['/trace.json', '/exit.bin']);
  rmSync(folder, {recursive: true});
  const problems = [];
  if (page.exitCode !== host.exitCode) problems.push(`exit ${page.exitCode}, host ${host.exitCode}`);
  const pageOutput = page.lines.map((l) => l + '\n').join('');
  if (pageOutput !== host.output) problems.push(`output ${JSON.stringify(pageOutput)}, host ${JSON.stringify(host.output)}`);
  if (!page.files['/trace.json'].equals(host.trace)) problems.push('the trace differs');
  if (!page.files['/exit.bin'].equals(host.dump)) problems.push('the exit dump differs');
  if (!page.wav.equals(host.wav)) problems.push(`the WAV differs (${page.wav.length} bytes, host ${host.wav.length})`);
  if (host.wav.length <= 44 && !c.args.includes('--no-fm') && !c.args.includes('--heap-bytes'))
    problems.push('the host WAV holds no sound');
  console.log(`${problems.length ? 'FAIL' : 'ok  '} ${c.name}${problems.length ? ': ' + problems.join('; ') : ''}`);
  failed += problems.length ? 1 : 0;
}
console.log(`node: ${kCases.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
