// The machine's side of the page (page_front_end.cpp): each call goes to
// Module.page, which the page (page.js) or a test gives the module.
//   retrace(retrace, timeNs, rgba, width, height): a retrace begins; rgba is
//     its picture, valid only during the call. Returns a promise when the
//     machine is to wait for it, nothing to carry on at once.
//   sound(frames): the FM card's stream, interleaved stereo at 49716 Hz;
//     the array is the page's to keep.
//   nextInput(): the next key or tap that came, as page_front_end.cpp packs
//     it, or 0 when there is none.
//   ended(exitCode, blinkOn, blinkOff, width, height): the restored text
//     screen in both phases of the cursor's blink, before the exit.
mergeInto(LibraryManager.library, {
  page_retrace: function (retrace, timeNs, rgba, width, height) {
    // Asyncify calls this again when the machine resumes; the page is asked
    // only the first time.
    Asyncify.handleSleep(function (wakeUp) {
      var wait = Module.page.retrace(retrace, timeNs, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
      if (!wait) return wakeUp();
      wait.then(function () {
        try {
          wakeUp();
        } catch (e) {
          // The program's exit, which ends the machine inside the resume.
          if (e.name !== 'ExitStatus') throw e;
        }
      });
    });
  },
  page_sound: function (frames, count) {
    Module.page.sound(HEAP16.slice(frames >> 1, (frames >> 1) + count * 2));
  },
  page_next_input: function () {
    return Module.page.nextInput();
  },
  page_ended: function (exitCode, blinkOn, blinkOff, width, height) {
    var bytes = width * height * 4;
    Module.page.ended(exitCode, HEAPU8.slice(blinkOn, blinkOn + bytes), HEAPU8.slice(blinkOff, blinkOff + bytes),
                      width, height);
  },
});
