// The page around the viewer: the canvas that shows the display box at a
// whole number of device pixels per pixel, the browser's keys and pointer
// events handed to the box, the frame callbacks that run the passes, the
// on-screen command buttons, and the line under the box once the viewer has
// ended. The program itself is the C++ of web/, core/ and input/.
var quorvanePage = (function () {
  'use strict';

  // The window's interior, which the canvas shows: the display box's top 312
  // rows, with its 2-pixel edge around the frame picture's 260 x 310 pixels.
  var windowWidth = 264;
  var windowHeight = 312;
  var boxHeight = 768;
  var edge = 2;
  var frameWidth = 260;
  var frameHeight = 310;
  var pageMargin = 8;  // CSS pixels left and right of the window (the page's style)

  // The desktop's shades: the box's face and its two-tone sunken edge.
  var face = '#efefef';
  var light = '#ffffff';
  var midlight = '#cacaca';
  var dark = '#9f9f9f';
  var shadow = '#767676';

  var endedLine = 'The viewer has ended. A click or Enter starts it again from the start values.';

  var frameElement = document.getElementById('window');
  var canvas = document.getElementById('box');
  var line = document.getElementById('state');
  var buttons = Array.prototype.slice.call(document.querySelectorAll('button[data-key]'));
  var context = canvas.getContext('2d', { alpha: false });

  var pictures = [];  // by holder number: a canvas with the decoded picture
  var scale = 1;      // device pixels per pixel of the box
  var shown = 0;      // the holder whose picture the box shows; 0 for none
  var running = false;
  var restartArmed = false;

  // The largest whole number of device pixels per pixel, 1 to 3, that is not
  // above the screen's ratio and lets the window fit the page's width.
  function chooseScale(ratio) {
    var room = (document.documentElement.clientWidth - 2 * pageMargin) * ratio;
    var s = Math.max(1, Math.min(3, Math.floor(ratio + 1e-6)));
    while (s > 1 && windowWidth * s > room) {
      s -= 1;
    }
    return s;
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    scale = chooseScale(ratio);
    canvas.width = windowWidth * scale;
    canvas.height = windowHeight * scale;
    // One pixel of the box is `scale` device pixels across.
    var width = (windowWidth * scale) / ratio + 'px';
    canvas.style.width = width;
    canvas.style.height = (windowHeight * scale) / ratio + 'px';
    frameElement.style.width = width;
    context.imageSmoothingEnabled = false;
    snapToDevicePixels(ratio);
    paintEdge();
    paintInterior();
  }

  // Moves the canvas by less than a device pixel, where the page's layout
  // (the centring, the caption's height at a fractional ratio) would put it
  // between device pixels: each pixel of the box stays whole device pixels.
  function snapToDevicePixels(ratio) {
    canvas.style.left = '0px';
    canvas.style.top = '0px';
    var r = canvas.getBoundingClientRect();
    var offset = function (position) {
      return (Math.round(position * ratio) - position * ratio) / ratio;
    };
    canvas.style.left = offset(r.left + window.scrollX) + 'px';
    canvas.style.top = offset(r.top + window.scrollY) + 'px';
  }

  function fill(colour, x, y, w, h) {
    context.fillStyle = colour;
    context.fillRect(x * scale, y * scale, w * scale, h * scale);
  }

  // One line of the edge around the box (x, y, w, h): the top and left in one
  // shade, the bottom and right, with both far corners, in the other.
  function ring(x, y, w, h, topLeft, bottomRight) {
    fill(topLeft, x, y, w - 1, 1);
    fill(topLeft, x, y, 1, h - 1);
    fill(bottomRight, x, y + h - 1, w, 1);
    fill(bottomRight, x + w - 1, y, 1, h);
  }

  // The sunken edge: dark then shadow along the top and left, light then
  // midlight along the right; its bottom lies below the window.
  function paintEdge() {
    ring(0, 0, windowWidth, boxHeight, dark, light);
    ring(1, 1, windowWidth - 2, boxHeight - 2, shadow, midlight);
  }

  function paintInterior() {
    if (shown) {
      context.drawImage(pictures[shown], edge * scale, edge * scale,
                        frameWidth * scale, frameHeight * scale);
    } else {
      fill(face, edge, edge, frameWidth, windowHeight - edge);
    }
  }

  function holdPicture(holderNumber, pixels) {
    var picture = document.createElement('canvas');
    picture.width = frameWidth;
    picture.height = frameHeight;
    picture.getContext('2d').putImageData(new ImageData(pixels, frameWidth, frameHeight), 0, 0);
    pictures[holderNumber] = picture;
  }

  function showPicture(holderNumber) {
    shown = holderNumber;
    paintInterior();
  }

  function clearBox() {
    shown = 0;
    paintInterior();
  }

  function setButtons(enabled) {
    buttons.forEach(function (button) {
      button.disabled = !enabled;
    });
  }

  function stopped(text) {
    running = false;
    restartArmed = false;
    if (buttons.indexOf(document.activeElement) >= 0) {
      document.activeElement.blur();
    }
    setButtons(false);
    line.textContent = text;
  }

  function ended() {
    stopped(endedLine);
  }

  function failed(report) {
    console.error(report);
    stopped(report + ' A click or Enter starts the viewer again from the start values.');
  }

  function frame(now) {
    if (_quorvane_frame(now)) {
      requestAnimationFrame(frame);
    }
  }

  // The start-up sequence shows the first frame at once. The browser puts it
  // on screen in its next refresh, whose frame callback comes just before;
  // the first pass waits for the callback after that, so that the first
  // frame is on screen for a refresh before the second replaces it.
  function start() {
    line.textContent = '';
    setButtons(true);
    running = true;
    if (_quorvane_start()) {
      requestAnimationFrame(function () {
        requestAnimationFrame(frame);
      });
    }
  }

  // The key codes the display box receives for a key: ESC, Enter and
  // Backspace by their codes, a character by its UTF-16 code units; none for
  // keys that type nothing (Shift, the arrows) or that belong to the browser.
  function keyCodes(event) {
    if (event.isComposing || event.metaKey || (event.ctrlKey && !event.altKey)) {
      return [];
    }
    var named = { Escape: 27, Esc: 27, Enter: 13, Backspace: 8 };
    if (named[event.key] !== undefined) {
      return [named[event.key]];
    }
    var key = event.key || '';
    var codes = [];
    if (Array.from(key).length === 1) {
      for (var i = 0; i < key.length; ++i) {
        codes.push(key.charCodeAt(i));
      }
    }
    return codes;
  }

  function onKeyDown(event) {
    if (!running) {
      if (event.key === 'Enter') {
        event.preventDefault();
        start();
      }
      return;
    }
    // Space or Enter on a focused command button presses that button.
    if (buttons.indexOf(event.target) >= 0 && (event.key === ' ' || event.key === 'Enter')) {
      return;
    }
    var codes = keyCodes(event);
    if (codes.length === 0) {
      return;
    }
    event.preventDefault();  // no scrolling on space, no quick find on '/'
    codes.forEach(function (code) {
      _quorvane_key(code);
    });
  }

  // A pointer's position in the box's own pixels, from the canvas's place on
  // the page.
  function boxPosition(event) {
    var r = canvas.getBoundingClientRect();
    return {
      x: ((event.clientX - r.left) * windowWidth) / r.width,
      y: ((event.clientY - r.top) * windowHeight) / r.height,
    };
  }

  var pointerKinds = { mouse: 0, pen: 1, touch: 2 };

  function onPointerDown(event) {
    event.preventDefault();  // no text selection, no focus change
    if (!event.isPrimary || event.button !== 0) {
      return;
    }
    if (!running) {
      restartArmed = true;
      return;
    }
    // The box keeps hearing this pointer while it is pressed, wherever it goes.
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (notActive) {
      // it is already gone: its release comes next
    }
    var p = boxPosition(event);
    _quorvane_pointer_press(p.x, p.y, event.timeStamp, pointerKinds[event.pointerType] || 0);
  }

  function onPointerMove(event) {
    if (!running || !event.isPrimary) {
      return;
    }
    // Every move the browser saw since the last frame, not only the last one.
    var moves = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    if (moves.length === 0) {
      moves = [event];
    }
    moves.forEach(function (move) {
      var p = boxPosition(move);
      _quorvane_pointer_move(p.x, p.y, move.buttons !== 0 ? 1 : 0);
    });
  }

  function onPointerUp(event) {
    if (!event.isPrimary || event.button !== 0) {
      return;
    }
    if (!running) {
      if (restartArmed) {
        start();
      }
      return;
    }
    var p = boxPosition(event);
    _quorvane_pointer_release(p.x, p.y);
  }

  function onPointerCancel(event) {
    if (running && event.isPrimary) {
      _quorvane_pointer_cancel();
    }
  }

  function watchDensity() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      fit();
      watchDensity();
    }, { once: true });
  }

  function listen() {
    window.addEventListener('keydown', onKeyDown);
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', onPointerCancel);
    canvas.addEventListener('contextmenu', function (event) {
      event.preventDefault();
    });
    line.addEventListener('pointerdown', function (event) {
      if (!running && event.isPrimary && event.button === 0) {
        restartArmed = true;
      }
    });
    line.addEventListener('pointerup', onPointerUp);
    buttons.forEach(function (button) {
      var code = Number(button.getAttribute('data-key'));
      // A press on a button leaves the keyboard's focus where it was.
      button.addEventListener('mousedown', function (event) {
        event.preventDefault();
      });
      button.addEventListener('click', function () {
        if (running) {
          _quorvane_key(code);
        }
      });
    });
    window.addEventListener('resize', fit);
    watchDensity();
  }

  function begin() {
    fit();
    listen();
    start();
  }

  return {
    begin: begin,
    holdPicture: holdPicture,
    showPicture: showPicture,
    clearBox: clearBox,
    ended: ended,
    failed: failed,
  };
})();

// The wasm comes gzip-compressed inside the page (quorvanePackedWasm, base64);
// the browser unpacks and compiles it.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  var text = atob(quorvanePackedWasm);
  var packed = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) {
    packed[i] = text.charCodeAt(i);
  }
  var unpacked = new ReadableStream({
    start: function (controller) {
      controller.enqueue(packed);
      controller.close();
    },
  }).pipeThrough(new DecompressionStream('gzip'));
  new Response(unpacked).arrayBuffer()
    .then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    })
    .then(function (result) {
      receiveInstance(result.instance);
    })
    .catch(function (error) {
      quorvanePage.failed('quorvane: the page cannot start its program: ' + error);
    });
  return {};
};

Module['onRuntimeInitialized'] = quorvanePage.begin;
