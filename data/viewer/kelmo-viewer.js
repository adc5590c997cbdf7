/* Kelmo's album viewer: the whole album in PhotoSwipe over an index or photo page, with captions,
   full screen, a slideshow and #pic=N addresses. Without it the links lead to the photo pages. */
(function () {
  'use strict';
  var album = window.kelmoAlbum;
  var script = document.currentScript;
  if (!album || !album.items || !album.items.length || !window.PhotoSwipe || !script) return;

  var items = album.items;
  var last = items.length - 1;
  var folder = new URL('.', script.src);
  var wrap = !!album.wrap;
  var interval = Math.max(1, Number(album.slideshow) || 4) * 1000;
  var root = document.documentElement;
  var canFullscreen = document.fullscreenEnabled || document.webkitFullscreenEnabled;
  var current = null; // the open viewer
  var pushed = false; // opening added a history entry, which closing takes back
  var closedByAddress = false;

  function resolve(path) {
    return new URL(path, folder).href;
  }

  // Links are encoded, so no candidate holds a space and ", " always separates two.
  function resolveSrcset(srcset) {
    return srcset.split(/,\s+/).map(function (candidate) {
      var parts = candidate.trim().split(/\s+/);
      parts[0] = resolve(parts[0]);
      return parts.join(' ');
    }).join(', ');
  }

  function plainText(html) {
    return new DOMParser().parseFromString(html, 'text/html').body.textContent.trim();
  }

  function pictureIndex(text) {
    var index = /^\d+$/.test(text) ? Number(text) : -1;
    return index <= last ? index : -1;
  }

  function pictureInAddress() {
    var match = /^#pic=(\d+)$/.exec(location.hash);
    return match ? pictureIndex(String(match[1] - 1)) : -1;
  }

  function isOpen() {
    return !!current && !current.isDestroying;
  }

  function pageImage(index) {
    var marker = document.querySelector('[data-pic="' + index + '"]');
    return marker && (marker.tagName === 'IMG' ? marker : marker.querySelector('img'));
  }

  // A picture of unknown size (0) is taken to differ from every box.
  function aspectDiffers(width, height, item) {
    var aspect = item.w / item.h;
    return !width || !height || !item.w || !item.h || Math.abs(width / height - aspect) > 0.03 * aspect;
  }

  // A thumbnail makes a fair placeholder only where it is not a crop of its picture.
  function thumbnailsFit() {
    var image = document.querySelector('a[data-pic] img');
    var item = image && items[pictureIndex(image.closest('[data-pic]').getAttribute('data-pic'))];
    return !!item && !aspectDiffers(image.naturalWidth, image.naturalHeight, item);
  }

  function slides() {
    var withPlaceholder = thumbnailsFit();
    return items.map(function (item) {
      var slide = {src: resolve(item.src), width: item.w, height: item.h};
      if (item.srcset) slide.srcset = resolveSrcset(item.srcset);
      if (withPlaceholder && item.thumb) slide.msrc = resolve(item.thumb);
      return slide;
    });
  }

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement;
  }

  function toggleFullscreen() {
    var done = fullscreenElement()
      ? (document.exitFullscreen || document.webkitExitFullscreen).call(document)
      : (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
    if (done && done.catch) done.catch(function () {});
  }

  function icon(id, paths) {
    return {isCustomSVG: true, inner: paths.replace('<path', '<path id="' + id + '"'), outlineID: id};
  }

  function captionElement(viewer) {
    return {
      name: 'kelmo-caption',
      appendTo: 'root',
      onInit: function (element) {
        viewer.on('change', function () {
          var item = items[viewer.currIndex];
          var caption = item.caption || '';
          var text = item.text || '';
          element.hidden = !caption && !text;
          // Kelmo encoded both as the pages show them.
          element.innerHTML = (caption && '<div class="kelmo-caption">' + caption + '</div>') +
            (text && '<div class="kelmo-text">' + text + '</div>');
        });
      }
    };
  }

  // Plays from the picture shown; without wrapping it stops at the last one, and plays again from the first.
  function slideshowButton(viewer) {
    var playing = false;
    var timer = 0;
    function play(on, button) {
      playing = on;
      clearTimeout(timer);
      button.setAttribute('aria-pressed', String(on));
      button.title = on ? 'Pause the slideshow' : 'Play a slideshow';
      button.setAttribute('aria-label', button.title);
      if (on) timer = setTimeout(function () { viewer.next(); }, interval);
    }
    return {
      name: 'kelmo-play',
      isButton: true,
      order: 9,
      html: icon('kelmo-icn-play', '<path class="kelmo-play" d="M11 8v16l13-8z"/>' +
        '<path class="kelmo-pause" d="M10 8h4v16h-4zm8 0h4v16h-4z"/>'),
      onInit: function (button) {
        play(false, button);
        viewer.on('change', function () {
          if (playing) play(wrap || viewer.currIndex < last, button);
        });
        viewer.on('destroy', function () {
          play(false, button);
        });
      },
      onClick: function (event, button) {
        var restart = !playing && !wrap && viewer.currIndex === last;
        play(!playing, button);
        if (restart) viewer.goTo(0);
      }
    };
  }

  var fullscreenButton = {
    name: 'kelmo-fullscreen',
    title: 'Full screen',
    isButton: true,
    order: 9,
    html: icon('kelmo-icn-fullscreen', '<path d="M8 8h6v2h-4v4H8zm10 0h6v6h-2v-4h-4zM8 18h2v4h4v2H8zm14 0h2v6h-6v-2h4z"/>'),
    onClick: toggleFullscreen
  };

  function open(index, fromAddress) {
    if (isOpen()) {
      current.goTo(index);
      return;
    }
    var viewer = new window.PhotoSwipe({
      dataSource: slides(),
      index: index,
      loop: wrap,
      preload: [1, 2],
      bgOpacity: 0.92,
      closeTitle: 'Close',
      zoomTitle: 'Zoom',
      arrowPrevTitle: 'Previous picture',
      arrowNextTitle: 'Next picture'
    });
    current = viewer;
    pushed = !fromAddress;
    closedByAddress = false;
    viewer.on('uiRegister', function () {
      viewer.ui.registerElement(captionElement(viewer));
      viewer.ui.registerElement(slideshowButton(viewer));
      if (canFullscreen) viewer.ui.registerElement(fullscreenButton);
    });
    viewer.addFilter('thumbEl', function (element, data, at) {
      return pageImage(at) || element;
    });
    viewer.addFilter('itemData', function (data, at) {
      if (data.alt === undefined) data.alt = plainText(items[at].caption || '');
      var shown = pageImage(at);
      // An unknown size has no proportions to crop to.
      if (shown && shown.closest('a[data-pic]') && data.width && data.height) {
        var box = shown.getBoundingClientRect();
        data.thumbCropped = aspectDiffers(box.width, box.height, items[at]);
      }
      return data;
    });
    // A picture of unknown size (0) takes the loaded file's, instead of being stretched over the screen.
    viewer.on('loadComplete', function (event) {
      var data = event.content.data;
      var image = event.content.element;
      if ((!data.width || !data.height) && image && image.naturalWidth) {
        data.width = image.naturalWidth;
        data.height = image.naturalHeight;
        var refresh = function () { viewer.refreshSlideContent(event.content.index); };
        if (viewer.opener.isOpen) refresh();
        else viewer.on('openingAnimationEnd', refresh);
      }
    });
    viewer.on('change', function () {
      history.replaceState(history.state, '', '#pic=' + (viewer.currIndex + 1));
    });
    viewer.on('close', function () {
      if (fullscreenElement()) toggleFullscreen();
      if (closedByAddress) return;
      if (pushed) history.back();
      else history.replaceState(history.state, '', location.href.split('#')[0]);
    });
    viewer.on('destroy', function () {
      if (current === viewer) current = null;
    });
    if (pushed) history.pushState(history.state, '', '#pic=' + (index + 1));
    viewer.init();
  }

  // Back, Forward or a typed address: the viewer follows what the address shows.
  function followAddress() {
    var index = pictureInAddress();
    if (index >= 0) {
      open(index, true);
    } else if (isOpen()) {
      closedByAddress = true;
      current.close();
    }
  }

  document.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)
      return;
    var marker = event.target.closest && event.target.closest('[data-pic]');
    var index = marker ? pictureIndex(marker.getAttribute('data-pic')) : -1;
    if (index < 0) return;
    event.preventDefault();
    open(index, false);
  });

  // While the viewer is open the keys are its own: the page's key script ignores a handled event.
  window.addEventListener('keydown', function (event) {
    if (!isOpen() || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    var target = {Home: 0, End: last}[event.key];
    if (target !== undefined) current.goTo(target);
    if (target !== undefined || /^(ArrowLeft|ArrowRight|Escape)$/.test(event.key)) event.preventDefault();
  }, true);

  window.addEventListener('popstate', followAddress);
  window.addEventListener('hashchange', followAddress);
  if (pictureInAddress() >= 0) open(pictureInAddress(), true);
})();
