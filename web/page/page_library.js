// The functions the window calls on the page (web/page_main.cpp): each hands
// over to the page's own script (page.js).
mergeInto(LibraryManager.library, {
  quorvane_page_hold_picture: function (holderNumber, pixels) {
    quorvanePage.holdPicture(holderNumber, new Uint8ClampedArray(HEAPU8.buffer, pixels, 260 * 310 * 4));
  },
  quorvane_page_show_picture: function (holderNumber) {
    quorvanePage.showPicture(holderNumber);
  },
  quorvane_page_clear_box: function () {
    quorvanePage.clearBox();
  },
  quorvane_page_ended: function () {
    quorvanePage.ended();
  },
  quorvane_page_failed: function (report) {
    quorvanePage.failed(UTF8ToString(report));
  },
});
