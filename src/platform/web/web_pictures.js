// The pictures of the page's data, decoded by the browser as they arrive, natively and on threads
// of its own, while the program gets ready; the game takes their pixels when it loads them
// (web_platform.cpp). Without ImageDecoder (WebCodecs) the game decodes every picture itself.
const QuorvelPictures = {
  // The pictures' pixels as the browser decoded them, by file, until the game takes them.
  decoded: new Map(),

  // Exactly, unpremultiplied and in no other colour space. A picture the browser cannot decode is
  // left to the game, whose own decoder then says what is wrong.
  decode(bytes, file, done) {
    let decoder = null;
    (async () => {
      decoder = new ImageDecoder({data: bytes, type: "image/png", premultiplyAlpha: "none",
                                  colorSpaceConversion: "none"});
      const {image} = await decoder.decode();
      // Copied as the decoder keeps it: asking the browser to convert the first picture sets up a
      // converter that can take longer than decoding every picture of the page.
      const pixels = new Uint8Array(image.codedWidth * image.codedHeight * 4);
      await image.copyTo(pixels);
      const format = image.format;
      image.close();
      if (this.toRgba(pixels, format)) this.decoded.set(file, pixels);
    })().catch(() => {}).finally(() => {
      if (decoder !== null) decoder.close();
      done(bytes);
    });
  },

  // Turns four-byte pixels in the decoder's order into RGBA in place, opaque where the format keeps
  // no alpha; false for any other format.
  toRgba(pixels, format) {
    if (!["RGBA", "RGBX", "BGRA", "BGRX"].includes(format)) return false;
    const words = new Uint32Array(pixels.buffer);
    const opaque = format.endsWith("X") ? 0xff000000 : 0;
    if (format.startsWith("BGR")) {
      // Little-endian words: blue in the low byte, red in the third; they trade places.
      for (let i = 0; i < words.length; ++i) {
        const word = words[i];
        words[i] = (word & 0xff00ff00) | ((word >>> 16) & 0xff) | ((word & 0xff) << 16) | opaque;
      }
    } else if (opaque !== 0) {
      for (let i = 0; i < words.length; ++i) words[i] |= opaque;
    }
    return true;
  },

  // Copies a decoded picture's pixels into the program's memory at `address`, once.
  take(file, width, height, address) {
    const key = PATH_FS.resolve(file);
    const pixels = this.decoded.get(key);
    this.decoded.delete(key);
    if (pixels === undefined || pixels.length !== width * height * 4) return false;
    HEAPU8.set(pixels, address);
    return true;
  },
};

// Emscripten's own decoder would only make canvases the game never reads.
Module.noImageDecoding = true;
if ("ImageDecoder" in window) {
  (Module.preloadPlugins ||= []).push({
    canHandle: (file) => file.endsWith(".png"),
    handle: (bytes, file, done) => QuorvelPictures.decode(bytes, file, done),
  });
}
