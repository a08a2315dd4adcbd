// The page's side of the game's platform layer, run inside the module before main.
// index.html sets Module.arguments, Module.canvas and, for a QA script, Module.vpScript.

// One tab at a time writes the data: the one holding the Web Lock "videopoker-data". Another
// tab waits for it, saying so, and may ask for it: the holder then writes and stores every
// save, stops and lets go, and only then does the new one read the data. So no tab ever
// writes over what another wrote without having read it.
Module.vpLock = (function () {
  const kName = 'videopoker-data';
  const kSaySoAfter = 300;  // ms in the queue before the page says another tab has the game
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(kName) : null;
  let release = null;
  const lock = {
    held: false,
    // Runs `then` once this tab holds the lock (at once where the browser has no Web Locks).
    acquire: function (then) {
      if (!navigator.locks || !channel) {
        console.warn('videopoker: no Web Locks here: another tab of the game could write too');
        then();
        return;
      }
      const wantIt = sessionStorage.getItem('vpTakeOver') === '1';
      sessionStorage.removeItem('vpTakeOver');
      const saySo = setTimeout(function () {
        Module.vpElsewhere.show('waiting', lock.takeOver);
        if (wantIt) lock.takeOver();
      }, wantIt ? 0 : kSaySoAfter);
      navigator.locks.request(kName, function () {
        clearTimeout(saySo);
        lock.held = true;
        Module.vpElsewhere.hide();
        then();
        return new Promise(function (resolve) { release = resolve; });
      });
    },
    // Asks the tab that has the game to hand it over.
    takeOver: function () {
      channel.postMessage({ handOver: true });
    },
  };
  if (channel) {
    channel.onmessage = function (m) {
      if (!m.data || !m.data.handOver || !lock.held) return;
      lock.held = false;
      // Every save held back is written and stored, then this tab writes nothing more.
      if (Module._vp_page_hidden) Module._vp_page_hidden();
      Module.vpAudio.hidden(true);
      Module.vpPage.stop(function () {
        Module.vpElsewhere.show('stopped', function () {
          sessionStorage.setItem('vpTakeOver', '1');
          location.reload();
        });
        release();
      });
    };
  }
  return lock;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // This emscripten's FS.rename leaves a file that it replaces in the file system's name
  // table, contents and all, for the rest of the run: every save of the settings (whose
  // backup a rename replaces) kept 50 KB. The file being replaced is unlinked first; in memory
  // nothing can come between the two, and a rename that cannot happen is refused as before.
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const source = FS.lookupPath(from).node;
    let target = null;
    try { target = FS.lookupPath(to).node; } catch (_) {}
    if (target && target !== source && target.mount === source.mount &&
        !FS.isDir(target.mode) && !FS.isDir(source.mode))
      FS.unlink(to);
    return rename(from, to);
  };
  // The data directory lives in IndexedDB: loaded before main, once this tab holds the data's
  // lock, and stored after each save.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  if (Module.vpScript !== undefined) FS.writeFile('/script.vps', Module.vpScript);
  addRunDependency('vp-data');
  Module.vpLock.acquire(function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('videopoker: cannot load the stored data: ' + err);
      removeRunDependency('vp-data');
    });
  });
});

Module.vpPage = (function () {
  const kMaxPixelRatio = 2;
  const canvas = Module.canvas;
  // The frame comes whole from the game's own renderer: a canvas kept in memory takes it
  // without the copies an accelerated one keeps.
  const ctx = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  let storing = false, storeAgain = false;
  let stopping = null;  // what runs once the last store is done, after stop()
  let wakeLock = null, wantAwake = false;
  function sync() {
    if (storing) { storeAgain = true; return; }
    storing = true;
    FS.syncfs(false, function (err) {
      storing = false;
      if (err) console.error('videopoker: cannot store the data: ' + err);
      else page.stored++;
      if (storeAgain) { storeAgain = false; sync(); } else finish();
    });
  }
  function finish() {
    const then = stopping;
    stopping = null;
    if (then) then();
  }
  const page = {
    firstFrame: -1,
    frames: 0,
    frameTimes: [],  // ms per frame that drew something, the last 600
    stored: 0,       // completed stores of the data directory
    scriptResult: null,
    layout: function (out) {
      const r = canvas.getBoundingClientRect();
      // At most two pixels a CSS pixel: a phone's third is not seen at arm's length, and
      // the frame, the canvas's copies of it and the pictures would each take 2.25 times the
      // memory.
      const dpr = Math.min(window.devicePixelRatio || 1, kMaxPixelRatio);
      const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      HEAP32[out] = w; HEAP32[out + 1] = h;
      HEAP32[out + 2] = Math.max(1, Math.round(r.width)); HEAP32[out + 3] = Math.max(1, Math.round(r.height));
      // The unsafe CSS pixels of the canvas's edges, as the page's fit measured them.
      const safe = canvas.vpSafe || [0, 0, 0, 0];
      for (let i = 0; i < 4; ++i) HEAP32[out + 4 + i] = Math.round(safe[i]);
    },
    blit: function (ptr, w, rows, y) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * rows * 4);
      ctx.putImageData(new ImageData(pixels, w, rows), 0, y);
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
      if (page.stopped) return;
      sync();
    },
    // Another tab takes the game over: no frame, input or store from here on; `then` runs
    // once the stores already asked for are done.
    stop: function (then) {
      page.stopped = true;
      stopping = then;
      if (!storing) finish();
    },
    stopped: false,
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
  const kLateOneShot = 400;  // ms a one-shot may wait for its clip and still sound
  let ctx = null, worker = null, workerReady = false;
  const buffers = new Map();  // clip name -> AudioBuffer
  const asked = new Set();    // clips asked of the worker
  const wanted = [];          // every clip, in the game's order
  const sources = new Map();  // source id -> its sounds: waiting for a clip, playing or paused
  let longestClipMs = 0;

  function ask(name) {
    if (!workerReady || asked.has(name)) return;
    asked.add(name);
    worker.postMessage({ name: name });
  }
  function remove(src, e) {
    const list = sources.get(src);
    if (!list) return;
    const i = list.indexOf(e);
    if (i >= 0) list.splice(i, 1);
  }
  function start(e, src) {
    const buffer = buffers.get(e.name);
    if (!e.gain) {
      e.gain = ctx.createGain();
      e.gain.connect(ctx.destination);
    }
    e.gain.gain.value = e.volume;
    const n = ctx.createBufferSource();
    n.buffer = buffer;
    n.loop = e.loop;
    n.connect(e.gain);
    const at = e.loop ? e.offset % buffer.duration : e.offset;
    e.startedAt = ctx.currentTime - at;
    n.start(0, at);
    n.onended = function () {
      if (e.node === n && !e.paused) remove(src, e);
    };
    e.node = n;
  }
  function halt(e) {
    if (!e.node) return;
    e.node.onended = null;
    try { e.node.stop(); } catch (_) {}
    e.node = null;
  }
  // A clip has arrived: what waited for it starts (a one-shot only if it is not too late).
  function arrived(name) {
    sources.forEach(function (list, src) {
      list.slice().forEach(function (e) {
        if (e.name !== name || e.node) return;
        if (!e.loop && performance.now() - e.asked > kLateOneShot) remove(src, e);
        else if (!e.paused) start(e, src);
      });
    });
  }
  function startWorker() {
    worker = new Worker('synth-worker.js');
    worker.onerror = function (e) { console.error('videopoker: no sound: ' + e.message); };
    worker.onmessage = function (m) {
      const d = m.data;
      if (d.ready) {
        workerReady = true;
        // What waits is made first, then the rest.
        sources.forEach(function (list) { list.forEach(function (e) { ask(e.name); }); });
        wanted.forEach(ask);
        return;
      }
      longestClipMs = Math.max(longestClipMs, d.ms);
      const b = ctx.createBuffer(2, Math.max(1, d.left.length), 44100);
      b.copyToChannel(d.left, 0);
      b.copyToChannel(d.right, 1);
      buffers.set(d.name, b);
      arrived(d.name);
      // Every clip is made: the worker's memory goes back.
      if (wanted.every(function (n) { return buffers.has(n); })) worker.terminate();
    };
  }
  return {
    // Called from the first touch or key: a browser lets a page sound only after one.
    unlock: function () {
      if (!ctx) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        ctx = new Ctx({ latencyHint: 'interactive' });
        startWorker();
      }
      if (ctx.state === 'suspended' && document.visibilityState === 'visible') ctx.resume();
    },
    running: function () { return ctx !== null && ctx.state === 'running'; },
    clips: function () { return buffers.size; },
    longestClipMs: function () { return longestClipMs; },
    // Sound stops while the page is out of sight.
    hidden: function (hidden) {
      if (!ctx || (!hidden && Module.vpPage.stopped)) return;
      if (hidden) ctx.suspend(); else ctx.resume();
    },
    want: function (name) { wanted.push(name); },
    play: function (src, name, volume, loop, own) {
      // Before the first touch nothing sounds; only a loop waits for it.
      if (!ctx && !loop) return;
      let list = sources.get(src) || [];
      if (own) {
        list.filter(function (e) { return e.own; }).forEach(halt);
        list = list.filter(function (e) { return !e.own; });
      }
      const e = { own: own, name: name, loop: loop, volume: volume, offset: 0, paused: false,
                  asked: performance.now() };
      list.push(e);
      sources.set(src, list);
      if (ctx && buffers.has(name)) start(e, src);
      else ask(name);
    },
    stop: function (src) {
      (sources.get(src) || []).forEach(halt);
      sources.delete(src);
    },
    pause: function (src, pause) {
      (sources.get(src) || []).slice().forEach(function (e) {
        if (pause && !e.paused) {
          e.paused = true;
          if (e.node) {
            e.offset = ctx.currentTime - e.startedAt;
            halt(e);
          }
        } else if (!pause && e.paused) {
          e.paused = false;
          if (!ctx || !buffers.has(e.name)) return;
          if (!e.loop && e.offset >= buffers.get(e.name).duration) remove(src, e);
          else start(e, src);
        }
      });
    },
    volume: function (src, volume) {
      (sources.get(src) || []).forEach(function (e) {
        if (!e.own) return;
        e.volume = volume;
        if (e.gain) e.gain.gain.value = volume;
      });
    },
  };
})();
