// The page around the game: the loading line, the first gesture (which the
// browser requires before sound plays and, on iOS, before motion is
// reported), and nothing else: the game itself draws, listens and saves.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  // Every audio context the game makes, so the first gesture can start them.
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (!Base) continue;
    window[name] = function (...args) {
      const ctx = new Base(...args);
      contexts.push(ctx);
      return ctx;
    };
    window[name].prototype = Base.prototype;
  }

  // The state of each, for the page's check.
  window.ntAudioStates = () => contexts.map((c) => c.state);

  function unlockAudio() {
    for (const ctx of contexts) {
      if (ctx.state !== 'running') ctx.resume().catch(() => {});
      // Older iOS only starts a context that plays something inside the gesture.
      try {
        const src = ctx.createBufferSource();
        src.buffer = ctx.createBuffer(1, 1, 22050);
        src.connect(ctx.destination);
        src.start(0);
      } catch (e) { /* nothing to start yet */ }
    }
  }

  // iOS reports device motion only after the player allows it, asked from
  // inside a gesture.
  let motionAsked = false;
  function askMotion() {
    if (motionAsked) return;
    motionAsked = true;
    const DME = window.DeviceMotionEvent;
    if (DME && typeof DME.requestPermission === 'function') {
      DME.requestPermission().then((state) => {
        if (state !== 'granted') console.info('Motion: not allowed; steer with the keys or the buttons');
      }).catch(() => { motionAsked = false; });
    }
  }

  function firstGestures() {
    unlockAudio();
    askMotion();
  }
  for (const type of ['touchend', 'click', 'keydown', 'pointerup']) {
    document.addEventListener(type, firstGestures, { capture: true, passive: true });
  }
  // The right button steers; no menu over the game.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      if (text) status.textContent = text.replace(/\(.*\)/, '').toUpperCase();
    },
    onRuntimeInitialized: () => status.classList.add('gone'),
    onFailure: (why) => {
      status.textContent = why;
      status.classList.remove('gone');
    },
  };
  window.addEventListener('error', (e) => Module.onFailure && Module.onFailure('The game stopped: ' + e.message));
})();
