// Runs the page's intro.js in node as the page does, at full speed: the
// machine never waits, the sound is collected, and the files the session
// writes (trace, dumps) are read back from the module's memory file system.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve as resolvePath } from 'node:path';

export function WavBytes(chunks) {
  const frames = chunks.reduce((n, c) => n + c.length / 2, 0);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + frames * 4, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);  // PCM
  header.writeUInt16LE(2, 22);
  header.writeUInt32LE(49716, 24);
  header.writeUInt32LE(49716 * 4, 28);
  header.writeUInt16LE(4, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(frames * 4, 40);
  return Buffer.concat([header, ...chunks.map((c) => Buffer.from(c.buffer, c.byteOffset, c.byteLength))]);
}

// files: the names in the module's file system to read back after the exit.
export function RunIntroModule(webBuild, args, files = []) {
  const require = createRequire(import.meta.url);
  const createIntro = require(resolvePath(webBuild, 'intro/intro.js'));
  const sound = [], lines = [];
  return new Promise((resolve) => {
    const module = {
      wasmBinary: readFileSync(join(webBuild, 'intro/intro.wasm')),
      thisProgram: 'intro',
      arguments: args,
      print: (line) => lines.push(line),
      printErr: (line) => lines.push(line),
      quit: (status, toThrow) => { throw toThrow; },
      onExit: (exitCode) => {
        const read = Object.fromEntries(files.map((f) => [f, Buffer.from(module.FS.readFile(f))]));
        resolve({exitCode, lines, wav: WavBytes(sound), files: read});
      },
      page: {
        retrace: () => undefined,
        sound: (frames) => sound.push(frames),
        nextInput: () => 0,
        ended: () => {},
      },
    };
    createIntro(module);
  });
}
