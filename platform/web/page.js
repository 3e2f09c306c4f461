// The web page of intro: runs intro.js (the emulated PC, page_front_end.cpp)
// with the options of the query string, shows its monitor on the canvas and
// plays its FM card through an AudioWorklet, whose output is the clock: a
// picture is shown when the sound of its moment is heard, and the machine
// runs only a little ahead of that.
'use strict';
(function () {
  const kChipRate = 49716;
  const kLeadSeconds = 0.15;  // how far the machine may run ahead of the sound heard
  const kBlinkSeconds = 16 / 70.086;  // the text screen's blink phase, as on the machine
  const kFileOptions = ['wav', 'video', 'dump', 'trace'];
  // page_front_end.cpp's input words: kind << 16 | USB usage << 8 | modifiers.
  const kKeyInput = 1 << 16, kAnyKeyInput = 2 << 16;
  const kShift = 1, kCtrl = 2, kAlt = 4, kCapsLock = 8, kNumLock = 16;

  // KeyboardEvent.code to the key's USB HID usage (keyboard page), the name
  // platform/host/pc_keyboard.h gives keys by.
  const kUsage = {Escape: 0x29, Backspace: 0x2A, Tab: 0x2B, Enter: 0x28, Space: 0x2C, Minus: 0x2D, Equal: 0x2E,
    BracketLeft: 0x2F, BracketRight: 0x30, Backslash: 0x31, Semicolon: 0x33, Quote: 0x34, Backquote: 0x35,
    Comma: 0x36, Period: 0x37, Slash: 0x38, Pause: 0x48, Insert: 0x49, Home: 0x4A, PageUp: 0x4B, Delete: 0x4C,
    End: 0x4D, PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50, ArrowDown: 0x51, ArrowUp: 0x52,
    NumpadDivide: 0x54, NumpadMultiply: 0x55, NumpadSubtract: 0x56, NumpadAdd: 0x57, NumpadEnter: 0x58,
    Numpad0: 0x62, NumpadDecimal: 0x63, Cancel: 0x9B};
  for (let i = 0; i < 26; ++i) kUsage['Key' + String.fromCharCode(65 + i)] = 0x04 + i;
  for (let i = 1; i <= 9; ++i) kUsage['Digit' + i] = 0x1D + i;
  kUsage.Digit0 = 0x27;
  for (let i = 1; i <= 12; ++i) kUsage['F' + i] = 0x39 + i;
  for (let i = 1; i <= 9; ++i) kUsage['Numpad' + i] = 0x58 + i;

  // The worklet: plays the chip's stream by its position from power-on,
  // silence where none has come, and counts and hashes what reaches it.
  const kWorklet = `
    class ChipStream extends AudioWorkletProcessor {
      constructor() {
        super();
        this.chunks = [];
        this.position = 0;
        this.step = ${kChipRate} / sampleRate;
        this.quanta = 0;
        this.received = 0;
        this.hash = 0x811c9dc5;
        this.port.onmessage = (e) => {
          if (e.data.frames) return this.take(e.data.at, e.data.frames);
          this.port.postMessage({digest: this.hash >>> 0, received: this.received});
        };
      }
      take(at, frames) {
        this.chunks.push({at, frames});
        this.received += frames.length / 2;
        const bytes = new Uint8Array(frames.buffer, frames.byteOffset, frames.byteLength);
        let h = this.hash;
        for (let i = 0; i < bytes.length; ++i) h = Math.imul(h ^ bytes[i], 0x01000193);
        this.hash = h;
      }
      // The chunks wholly before frame n are done with, as n only grows.
      dropBefore(n) {
        const chunks = this.chunks;
        while (chunks.length && chunks[0].at + chunks[0].frames.length / 2 <= n) chunks.shift();
      }
      // Channel c of frame n, which lies in one of the first two chunks if it has come.
      sample(n, c) {
        for (let k = 0; k < 2 && k < this.chunks.length; ++k) {
          const chunk = this.chunks[k], i = n - chunk.at;
          if (i >= 0 && i < chunk.frames.length / 2) return chunk.frames[i * 2 + c];
        }
        return 0;
      }
      process(inputs, outputs) {
        if (this.quanta++ === 0) this.port.postMessage({startedAt: currentTime});
        const [left, right] = outputs[0];
        for (let i = 0; i < left.length; ++i, this.position += this.step) {
          const n = Math.floor(this.position), f = this.position - n;
          this.dropBefore(n);
          const l = this.sample(n, 0), r = this.sample(n, 1);
          left[i] = (f === 0 ? l : l + (this.sample(n + 1, 0) - l) * f) / 32768;
          right[i] = (f === 0 ? r : r + (this.sample(n + 1, 1) - r) * f) / 32768;
        }
        if (this.quanta % 16 === 0) this.port.postMessage({position: this.position});
        return true;
      }
    }
    registerProcessor('chip-stream', ChipStream);`;

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen'), context2d = canvas.getContext('2d');
  const query = new URLSearchParams(location.search);

  // The query string as intro's command line: ?key=30s&adapter=ega&no-fm.
  function IntroArguments() {
    const args = [], dropped = [];
    let stop = 0;
    for (const [name, value] of query) {
      if (name === 'stop') stop = parseInt(value, 10);
      else if (name === 'headless') continue;  // the page is its own front end
      else if (kFileOptions.includes(name)) dropped.push('--' + name);
      else args.push('--' + name, ...(value === '' ? [] : [value]));
    }
    return {args, dropped, stop};
  }
  const options = IntroArguments();
  if (options.dropped.length)
    say(`${[...new Set(options.dropped)].join(', ')}: a web page writes no files; playing without.`);

  function say(line) {
    $('message').textContent += ($('message').textContent ? '\n' : '') + line;
  }
  // The browser's side of a new title costs much more than a frame: the
  // retrace in it is brought up to date twice a second.
  let retraceShownAt = -Infinity;
  function title(state, retrace = false) {
    const now = performance.now();
    if (retrace && now - retraceShownAt < 500) return;
    if (retrace) retraceShownAt = now;
    document.title = 'intro: ' + state;
  }

  let audio = null;  // the AudioContext, its gain and the worklet's module, made at the first click
  let run = null;    // the state of the program's run

  async function OpenAudio() {
    let ctx;
    try {
      ctx = new AudioContext({sampleRate: kChipRate});
    } catch (e) {
      ctx = new AudioContext();  // resampled in the worklet
    }
    await ctx.audioWorklet.addModule('data:text/javascript;base64,' + btoa(kWorklet));
    const gain = ctx.createGain();
    gain.connect(ctx.destination);
    audio = {ctx, gain};
    SetVolume();
    await ctx.resume();
  }

  function SetVolume() {
    if (audio) audio.gain.gain.value = $('mute').checked ? 0 : $('volume').value / 100;
  }

  function Start() {
    $('start').hidden = true;
    $('again').hidden = true;
    title('playing');
    if (run && run.sound) run.sound.disconnect();  // the run before, played again
    const sound = audio && new AudioWorkletNode(audio.ctx, 'chip-stream', {outputChannelCount: [2]});
    run = {frames: [], spare: [], inputs: [], sound, soundAt: 0, startedAt: null, waiting: null,
           ended: null, exitCode: null, wallStart: performance.now()};
    const thisRun = run;
    if (sound) {
      sound.connect(audio.gain);
      sound.port.onmessage = (e) => {
        if (e.data.startedAt !== undefined) thisRun.startedAt = e.data.startedAt;
        if (e.data.digest !== undefined) window.introSoundDigest = e.data;
        Release(thisRun);
      };
    }
    createIntro({
      thisProgram: 'intro',
      arguments: options.args,
      print: say,
      printErr: say,
      quit: (status, toThrow) => { throw toThrow; },
      onExit: (code) => { thisRun.exitCode = code; },
      page: {
        retrace: (retrace, timeNs, rgba, width, height) => Retrace(thisRun, retrace, timeNs, rgba, width, height),
        sound: (frames) => {
          if (thisRun.sound) thisRun.sound.port.postMessage({at: thisRun.soundAt, frames}, [frames.buffer]);
          thisRun.soundAt += frames.length / 2;
        },
        nextInput: () => thisRun.inputs.shift() || 0,
        ended: (code, blinkOn, blinkOff, width, height) => {
          thisRun.ended = [blinkOn, blinkOff].map((p) => new ImageData(new Uint8ClampedArray(p.buffer), width, height));
        },
      },
    });
  }

  // The chip frame heard now: the worklet's start, the context's clock and
  // the output's latency.
  function HeardPosition(r) {
    if (!r.sound) return (performance.now() - r.wallStart) / 1000 * kChipRate;  // silent: the wall clock
    if (r.startedAt === null) return 0;
    const latency = audio.ctx.outputLatency || audio.ctx.baseLatency || 0;
    return Math.max(0, (audio.ctx.currentTime - r.startedAt - latency) * kChipRate);
  }

  function Retrace(r, retrace, timeNs, rgba, width, height) {
    const position = timeNs * kChipRate / 1e9;
    if (options.stop) {
      if (retrace < options.stop) return undefined;
      Show(new ImageData(new Uint8ClampedArray(rgba), width, height));
      title(`held at retrace ${retrace}`);
      return new Promise(() => {});
    }
    r.frames.push({position, retrace, image: Recycled(r, rgba, width, height)});
    if (position - HeardPosition(r) < kLeadSeconds * kChipRate) return undefined;
    return new Promise((resolve) => { r.waiting = {position, resolve}; });
  }

  // A picture's copy in an ImageData of a shown one, where one of its size is spare.
  function Recycled(r, rgba, width, height) {
    const spare = r.spare.pop();
    if (!spare || spare.width !== width || spare.height !== height) return new ImageData(new Uint8ClampedArray(rgba), width, height);
    spare.data.set(rgba);
    return spare;
  }

  function Release(r) {
    if (r.waiting && r.waiting.position - HeardPosition(r) < kLeadSeconds * kChipRate) {
      const resolve = r.waiting.resolve;
      r.waiting = null;
      resolve();
    }
  }

  function Show(image) {
    if (canvas.width !== image.width || canvas.height !== image.height) {
      canvas.width = image.width;
      canvas.height = image.height;
    }
    context2d.putImageData(image, 0, 0);
  }

  // At every refresh: the newest picture whose sound is heard; after the
  // program's end the restored text screen with its cursor blinking.
  function Refresh(now) {
    requestAnimationFrame(Refresh);
    const r = run;
    if (!r || !r.frames || (options.stop && r.exitCode === null)) return;
    Release(r);
    const heard = HeardPosition(r);
    let shown = null;
    while (r.frames.length && r.frames[0].position <= heard) {
      if (shown) r.spare.push(shown.image);
      shown = r.frames.shift();
    }
    if (shown) {
      Show(shown.image);  // the canvas keeps a copy
      r.spare.push(shown.image);
      if (r.exitCode === null) title(`playing, retrace ${shown.retrace}`, true);
    }
    if (r.frames.length || r.exitCode === null) return;
    if (r.ended) Show(r.ended[Math.floor(now / 1000 / kBlinkSeconds) % 2]);
    if (!r.shownEnd) {
      r.shownEnd = true;
      title(`ended with exit ${r.exitCode}`);
      $('again').hidden = false;
    }
  }
  requestAnimationFrame(Refresh);

  async function Begin() {
    if (run) return;
    run = {};  // a second click while the sound opens starts nothing
    if (query.has('fullscreen')) ToggleFullScreen();  // allowed only now, on the click
    try {
      await OpenAudio();
    } catch (e) {
      say(`No sound (${e.message}); the intro plays silent.`);
      audio = null;
    }
    Start();
  }

  function Playing() {
    return run && run.inputs && run.exitCode === null;
  }

  function ToggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('stage').requestFullscreen().catch(() => {});
  }

  document.addEventListener('keydown', (e) => {
    if (e.altKey && e.code === 'Enter') {
      e.preventDefault();
      return ToggleFullScreen();
    }
    if (!run && !options.stop) {
      e.preventDefault();
      return Begin();
    }
    const usage = kUsage[e.code];
    if (!Playing() || usage === undefined) return;
    e.preventDefault();
    const modifiers = (e.shiftKey ? kShift : 0) | (e.ctrlKey ? kCtrl : 0) | (e.altKey ? kAlt : 0) |
                      (e.getModifierState('CapsLock') ? kCapsLock : 0) | (e.getModifierState('NumLock') ? kNumLock : 0);
    run.inputs.push(kKeyInput | usage << 8 | modifiers);
  });
  $('stage').addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    if (!run && !options.stop) return Begin();
    if (Playing()) run.inputs.push(kAnyKeyInput);
  });
  $('fullscreen').addEventListener('click', ToggleFullScreen);
  $('again').addEventListener('click', () => { $('message').textContent = ''; Start(); });
  $('volume').addEventListener('input', SetVolume);
  $('mute').addEventListener('change', SetVolume);
  if (query.has('mute')) $('mute').checked = true;
  if (query.has('volume')) $('volume').value = query.get('volume');
  // What a test asks the worklet: the count and hash of the samples it got.
  window.introAskSoundDigest = () => run && run.sound && run.sound.port.postMessage({digest: true});

  if (options.stop) {
    $('start').hidden = true;
    title('running');
    Start();
  } else {
    title('click to start');
  }
})();
