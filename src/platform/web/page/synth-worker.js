// Makes the game's clips off the page's thread: asked for a clip by name, answers with its
// two channels as floats (the form Web Audio takes).
'use strict';
var Module = {
  onRuntimeInitialized: function () {
    self.postMessage({ ready: true });
  },
};
self.onmessage = function (e) {
  const name = e.data.name;
  const framesPtr = Module._malloc(4);
  const started = performance.now();
  const ptr = Module.ccall('vp_synth', 'number', ['string', 'number'], [name, framesPtr]);
  const frames = Module.HEAP32[framesPtr >> 2];
  Module._free(framesPtr);
  const left = new Float32Array(frames), right = new Float32Array(frames);
  const base = ptr >> 1;
  for (let i = 0; i < frames; i++) {
    left[i] = Module.HEAP16[base + 2 * i] / 32768;
    right[i] = Module.HEAP16[base + 2 * i + 1] / 32768;
  }
  self.postMessage({ name: name, left: left, right: right, ms: performance.now() - started },
                   [left.buffer, right.buffer]);
};
importScripts('videopoker-synth.js');
