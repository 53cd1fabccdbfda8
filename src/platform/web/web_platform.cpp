#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/keys.h"
#include "platform/toolkit/keyboard_codes.h"

namespace {

// The page's own doings, in the platform's scripts (web_layout.js, web_touch.js, web_pictures.js).
EM_JS(void, pageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(int, pageCanFullScreen, (), { return QuorvelLayout.canFullScreen() ? 1 : 0; });
EM_JS(void, pageSetFullScreen, (int on), { QuorvelLayout.setFullScreen(on !== 0); });
EM_JS(void, pageShowPointer, (int shown), { Module.canvas.style.cursor = shown ? "" : "none"; });
EM_JS(void, pageFirstFrame, (), { QuorvelLayout.firstFrame(); });
EM_JS(void, pageGamepadUsed, (), { QuorvelTouch.show(false); });
EM_JS(void, pageBindTouchControl, (const char* id, int control),
      { QuorvelTouch.bindControl(UTF8ToString(id), control); });
EM_JS(int, pageTakePicture, (const char* file, int width, int height, uint8_t* rgba),
      { return QuorvelPictures.take(UTF8ToString(file), width, height, rgba) ? 1 : 0; });

// The pixels the browser decoded while the program loaded (web_pictures.js), natively and in parallel.
bool browserPixels(const std::string& file, int width, int height, uint8_t* rgba) {
  return pageTakePicture(file.c_str(), width, height, rgba) != 0;
}

// The renderer's WebGL entry points, linked in by name: emscripten's own lookup would bring all
// 272 that it knows into the page's script (50 KB of it), where the renderer uses 58.
void* linkedGlFunction(const char* name) {
#define QUORVEL_GL_LINKED(member, function) \
  if (std::strcmp(name, #function) == 0) return reinterpret_cast<void*>(&::function);
  QUORVEL_GL_FUNCTIONS(QUORVEL_GL_LINKED)
#undef QUORVEL_GL_LINKED
  return nullptr;
}

// The page's touch controls by element id, and the controls of the table they are.
constexpr std::pair<const char*, Control> TOUCH_CONTROLS[] = {
    {"canvas", Control::TOUCH_PICTURE},  {"turn-left", Control::TOUCH_LEFT},
    {"turn-right", Control::TOUCH_RIGHT}, {"fire", Control::TOUCH_FIRE},
    {"music", Control::TOUCH_MUSIC},      {"full-screen", Control::TOUCH_FULL_SCREEN},
    {"leave", Control::TOUCH_LEAVE},     {"pause", Control::TOUCH_PAUSE}};

// The platform that the page's touch controls play; a page has one.
WebPlatform* touchedPlatform = nullptr;

// DOM key codes are the same virtual key codes as the game's, and a letter's is the character it
// types in the keyboard's layout; the Pause key's is 19.
constexpr KeyboardCodes DOM_KEYS{.letterA = 'A',
                                 .escape = Key::ESCAPE,
                                 .space = Key::SPACE,
                                 .left = Key::LEFT,
                                 .up = Key::UP,
                                 .right = Key::RIGHT,
                                 .pause = 19};

// The key's code on the game's side. Keys held with Ctrl, Alt or the system key belong to the
// browser.
int gameKeyCode(const EmscriptenKeyboardEvent& event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return -1;
  return DOM_KEYS.gameKey(static_cast<int>(event.keyCode));
}

}  // namespace

// The page's touch controls: web_touch.js follows every finger and says when a control becomes held
// by some finger or is let go by the last one.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvelTouch(int control, int down) {
  if (touchedPlatform != nullptr && control >= 0 && control < static_cast<int>(Control::COUNT)) {
    touchedPlatform->touch(static_cast<Control>(control), down != 0);
  }
}

WebPlatform::WebPlatform(int width, int height)
    : DrawingPlatform(SpriteDrawing::Loading::AT_ONCE, &browserPixels), fWidth(width), fHeight(height) {
  // The canvas and its shaders get ready in the browser's GPU process while the game loads its
  // pictures and fonts, before it opens its graphics.
  openContext();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::onKey);
  watchThePage(true);
  touchedPlatform = this;
  for (const auto& [id, control] : TOUCH_CONTROLS) pageBindTouchControl(id, static_cast<int>(control));
}

WebPlatform::~WebPlatform() {
  touchedPlatform = nullptr;
  stopReadingKeys();
  emscripten_set_webglcontextlost_callback(CANVAS, nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(CANVAS, nullptr, EM_FALSE, nullptr);
  watchThePage(false);
  drawing().attach(nullptr);
  fRenderer.reset();
  if (fContext != 0) emscripten_webgl_destroy_context(fContext);
}

void WebPlatform::stopReadingKeys() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

EM_BOOL WebPlatform::onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
  const int key = gameKeyCode(*event);
  static_cast<WebPlatform*>(self)->keyEvent(key, eventType == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0);
  if (key < 0) return EM_FALSE;
  // The game's keys must not scroll the page or open the browser's find bar; Escape stays the
  // browser's way out of full screen.
  return key != Key::ESCAPE ? EM_TRUE : EM_FALSE;
}

void WebPlatform::touch(Control control, bool down) { fControls.set(fTouchHeld, control, down); }

void WebPlatform::watchThePage(bool watching) {
  void* self = watching ? this : nullptr;
  emscripten_set_visibilitychange_callback(self, EM_FALSE, watching ? &WebPlatform::onVisibility : nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE,
                               watching ? &WebPlatform::onBlur : nullptr);
  emscripten_set_mousedown_callback(CANVAS, self, EM_FALSE, watching ? &WebPlatform::onClick : nullptr);
}

EM_BOOL WebPlatform::onVisibility(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* self) {
  auto& platform = *static_cast<WebPlatform*>(self);
  platform.fPageHidden = event->hidden != 0;
  platform.seenChanged();
  return EM_FALSE;
}

void WebPlatform::seenChanged() { setHidden(fPageHidden || contextLost()); }

EM_BOOL WebPlatform::onBlur(int /*eventType*/, const EmscriptenFocusEvent* /*event*/, void* self) {
  static_cast<WebPlatform*>(self)->left();
  return EM_FALSE;
}

EM_BOOL WebPlatform::onClick(int /*eventType*/, const EmscriptenMouseEvent* /*event*/, void* self) {
  static_cast<WebPlatform*>(self)->pressed();
  return EM_FALSE;
}

void WebPlatform::showPaused() {
  if (!waitsForPress()) return;
  // Into the frame that the last one began, as the game's own frames are drawn.
  drawPaused(*fRenderer);
  present();
}

void WebPlatform::setWindowTitle(std::string_view title) { pageSetTitle(std::string(title).c_str()); }

bool WebPlatform::graphicsModeExists(int width, int height, int depth) {
  const bool knownDepth = depth == 32 || depth == 24 || depth == 16;
  return knownDepth && width > 0 && height > 0 && pageCanFullScreen() != 0;
}

bool WebPlatform::openGraphics(int width, int height, int depth, int /*hz*/) {
  const bool fullScreen = depth != 0 && graphicsModeExists(width, height, depth);
  pageSetFullScreen(fullScreen ? 1 : 0);
  return depth == 0 || fullScreen;
}

void WebPlatform::openContext() {
  // The page sizes the canvas to the screen's device pixels; the game draws at its own size into it.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  // Sprites have hard edges; multisampling would only add a resolve to every frame.
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  // The renderer uses WebGL 2 alone, and turning on every extension the browser has takes long.
  attributes.enableExtensionsByDefault = EM_FALSE;
  fContext = emscripten_webgl_create_context(CANVAS, &attributes);
  if (fContext <= 0) throw std::runtime_error("this browser cannot draw with WebGL 2");
  emscripten_set_webglcontextlost_callback(CANVAS, this, EM_FALSE, &WebPlatform::onContextLost);
  emscripten_set_webglcontextrestored_callback(CANVAS, this, EM_FALSE, &WebPlatform::onContextRestored);
  // The canvas keeps its one context from game to game, and it may be lost already.
  if (emscripten_is_webgl_context_lost(fContext) == EM_FALSE) {
    startRenderer();
  } else {
    fContextLostAt = emscripten_get_now();
  }
}

void WebPlatform::startRenderer() {
  emscripten_webgl_make_context_current(fContext);
  fRenderer = std::make_unique<SpriteRenderer>(linkedGlFunction, SpriteRenderer::GLSL_WEB,
                                               drawing().atlas(), fWidth, fHeight);
  drawing().attach(fRenderer.get());
  beginFrame();
}

EM_BOOL WebPlatform::onContextLost(int /*eventType*/, const void* /*reserved*/, void* self) {
  auto& platform = *static_cast<WebPlatform*>(self);
  // Every object of the renderer went with the context; deleting them now asks nothing of it.
  platform.drawing().attach(nullptr);
  platform.fRenderer.reset();
  platform.fContextLostAt = emscripten_get_now();
  platform.seenChanged();
  // Preventing the event's default asks the browser to give the context back.
  return EM_TRUE;
}

EM_BOOL WebPlatform::onContextRestored(int /*eventType*/, const void* /*reserved*/, void* self) {
  // The context comes back empty: programs, buffers and the atlas's pages are made again.
  auto& platform = *static_cast<WebPlatform*>(self);
  platform.startRenderer();
  platform.seenChanged();
  return EM_TRUE;
}

double WebPlatform::contextLostMs() const { return emscripten_get_now() - fContextLostAt; }

void WebPlatform::beginFrame() {
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(CANVAS, &width, &height);
  fRenderer->beginFrame(width, height);
}

void WebPlatform::present() {
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(CANVAS, &width, &height);
  fRenderer->finishFrame(width, height);
  if (!fFirstFrameShown) pageFirstFrame();
  fFirstFrameShown = true;
  // The browser shows the frame once this returns; the next one is drawn after it.
  beginFrame();
  readGamepad();
}

void WebPlatform::readGamepad() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  // The first pad that is connected plays; the browser may leave gaps where pads were unplugged.
  const int count = emscripten_get_num_gamepads();
  for (int index = 0; index < count; ++index) {
    EmscriptenGamepadEvent pad{};
    if (emscripten_get_gamepad_status(index, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) {
      if (fGamepad.update(&pad, fControls)) pageGamepadUsed();
      return;
    }
  }
  fGamepad.update(nullptr, fControls);
}

void WebPlatform::showPointer(bool shown) { pageShowPointer(shown ? 1 : 0); }

int32_t WebPlatform::machineMillisecs() {
  // The browser's monotonic clock counts from the page's start, so it fits 32 bits for weeks.
  return static_cast<int32_t>(static_cast<int64_t>(emscripten_get_now()));
}
