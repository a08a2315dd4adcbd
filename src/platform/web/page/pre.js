// The page's side of the game's platform layer, run inside the module before main.
// index.html sets Module.arguments, Module.canvas and, for a QA script, Module.vpScript.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data directory lives in IndexedDB: loaded before main, stored after each save.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  if (Module.vpScript !== undefined) FS.writeFile('/script.vps', Module.vpScript);
  addRunDependency('vp-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('videopoker: cannot load the stored data: ' + err);
    removeRunDependency('vp-data');
  });
});

Module.vpPage = (function () {
  const canvas = Module.canvas;
  const ctx = canvas.getContext('2d', { alpha: false });
  let storing = false, storeAgain = false;
  let wakeLock = null, wantAwake = false;
  const page = {
    firstFrame: -1,
    frames: 0,
    frameTimes: [],  // ms per frame that drew something, the last 600
    stored: 0,       // completed stores of the data directory
    scriptResult: null,
    layout: function (out) {
      const r = canvas.getBoundingClientRect();
      const dpr = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      HEAP32[out] = w; HEAP32[out + 1] = h;
      HEAP32[out + 2] = Math.max(1, Math.round(r.width)); HEAP32[out + 3] = Math.max(1, Math.round(r.height));
    },
    blit: function (ptr, w, h, y0, y1) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4);
      ctx.putImageData(new ImageData(pixels, w, h), 0, 0, 0, y0, w, y1 - y0);
    },
    vibrate: function () {
      if (navigator.vibrate && navigator.vibrate(60)) return;
      // No vibration here: the picture shakes instead.
      canvas.animate([
        { transform: 'translateX(0)' }, { transform: 'translateX(-7px)' },
        { transform: 'translateX(6px)' }, { transform: 'translateX(-4px)' },
        { transform: 'translateX(2px)' }, { transform: 'translateX(0)' }], { duration: 350 });
    },
    open: function (url) {
      window.open(url, '_blank', 'noopener,noreferrer');
    },
    keepAwake: function (on) {
      wantAwake = on;
      if (!('wakeLock' in navigator)) return;
      if (on && !wakeLock && document.visibilityState === 'visible') {
        navigator.wakeLock.request('screen').then(function (l) {
          wakeLock = l;
          l.addEventListener('release', function () { wakeLock = null; });
        }).catch(function () {});
      } else if (!on && wakeLock) {
        wakeLock.release();
        wakeLock = null;
      }
    },
    store: function () {
      if (storing) { storeAgain = true; return; }
      storing = true;
      FS.syncfs(false, function (err) {
        storing = false;
        if (err) console.error('videopoker: cannot store the data: ' + err);
        else page.stored++;
        if (storeAgain) { storeAgain = false; page.store(); }
      });
    },
    frameDone: function (ms, changed) {
      if (page.firstFrame < 0) page.firstFrame = performance.now();
      page.frames++;
      if (changed) {
        page.frameTimes.push(ms);
        if (page.frameTimes.length > 600) page.frameTimes.shift();
      }
    },
    scriptEnded: function (rc) {
      page.scriptResult = rc;
    },
    visible: function () {
      if (wantAwake) page.keepAwake(true);
    },
  };
  return page;
})();

Module.vpAudio = (function () {
  let ctx = null;
  const buffers = [];
  const sources = new Map();  // source id -> playing entries
  function start(e, src) {
    const n = ctx.createBufferSource();
    n.buffer = buffers[e.buffer];
    n.loop = e.loop;
    n.connect(e.gain);
    const at = e.loop ? e.offset % n.buffer.duration : e.offset;
    e.startedAt = ctx.currentTime - at;
    n.start(0, at);
    n.onended = function () {
      if (e.paused || e.node !== n) return;
      const list = sources.get(src);
      if (list) { const i = list.indexOf(e); if (i >= 0) list.splice(i, 1); }
    };
    e.node = n;
  }
  function halt(e) {
    e.node.onended = null;
    try { e.node.stop(); } catch (_) {}
  }
  return {
    // Called from the first touch or key: a browser lets a page sound only after one.
    unlock: function () {
      if (!ctx) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        ctx = new Ctx({ latencyHint: 'interactive' });
      }
      if (ctx.state === 'suspended' && document.visibilityState === 'visible') ctx.resume();
    },
    ready: function () { return ctx !== null; },
    running: function () { return ctx !== null && ctx.state === 'running'; },
    clips: function () { return buffers.length; },
    // Sound stops while the page is out of sight.
    hidden: function (hidden) {
      if (!ctx) return;
      if (hidden) ctx.suspend(); else ctx.resume();
    },
    add: function (ptr, frames, rate) {
      const b = ctx.createBuffer(2, Math.max(1, frames), rate);
      const l = b.getChannelData(0), r = b.getChannelData(1);
      const base = ptr >> 1;
      for (let i = 0; i < frames; i++) {
        l[i] = HEAP16[base + 2 * i] / 32768;
        r[i] = HEAP16[base + 2 * i + 1] / 32768;
      }
      buffers.push(b);
      return buffers.length - 1;
    },
    play: function (src, buffer, volume, loop, own) {
      let list = sources.get(src) || [];
      if (own) {
        list.filter(function (e) { return e.own; }).forEach(halt);
        list = list.filter(function (e) { return !e.own; });
      }
      const e = { own: own, buffer: buffer, loop: loop, offset: 0, paused: false };
      e.gain = ctx.createGain();
      e.gain.gain.value = volume;
      e.gain.connect(ctx.destination);
      start(e, src);
      list.push(e);
      sources.set(src, list);
    },
    stop: function (src) {
      (sources.get(src) || []).forEach(halt);
      sources.delete(src);
    },
    pause: function (src, pause) {
      const list = sources.get(src) || [];
      list.forEach(function (e) {
        if (pause && !e.paused) {
          e.offset = ctx.currentTime - e.startedAt;
          e.paused = true;
          halt(e);
        } else if (!pause && e.paused) {
          e.paused = false;
          if (!e.loop && e.offset >= buffers[e.buffer].duration) return;
          start(e, src);
        }
      });
    },
    volume: function (src, volume) {
      (sources.get(src) || []).forEach(function (e) { if (e.own) e.gain.gain.value = volume; });
    },
  };
})();
