#include "platform/render/render_device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <utility>

#include "platform/render/render_error.h"
#include "platform/render/sdl_color.h"
#include "platform/render/window_fit.h"

namespace Kiln {

namespace {

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

Color PixelBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw RenderError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                      std::to_string(width) + "x" + std::to_string(height) + " frame");
  }
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderOptions& options) {
  return std::unique_ptr<RenderDevice>(new RenderDevice(options));
}

RenderDevice::RenderDevice(const RenderOptions& options)
    : _headless(options.headless), _logicalWidth(options.logicalWidth), _logicalHeight(options.logicalHeight) {
  // The destructor does not run when the constructor throws, so a failure releases by hand.
  try {
    if (options.windowWidth <= 0 || options.windowHeight <= 0 || options.logicalWidth <= 0 || options.logicalHeight <= 0) {
      throw RenderError("window and logical sizes must be positive");
    }
    if (_headless) {
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
      // Otherwise SDL backs the software window surface with a GL renderer: slow to start, no use here.
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    } else {
      // A headless device made earlier in this process must not pin the driver.
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw RenderError(SdlError("SDL video could not start"));
    _videoStarted = true;
    if (TTF_Init() != 0) throw RenderError(std::string("SDL_ttf could not start: ") + TTF_GetError());
    _ttfStarted = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
      throw RenderError(std::string("SDL_image could not start PNG support: ") + IMG_GetError());
    }

    Uint32 windowFlags = _headless ? 0 : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    WindowRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth, options.windowHeight};
    SDL_Rect usable;
    // A window taller than a small display (1366x768) would start partly off its top.
    if (!_headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      place = FitWindow({usable.x, usable.y, usable.w, usable.h}, options.windowWidth, options.windowHeight);
    }
    _window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, windowFlags);
    if (_window == nullptr) throw RenderError(SdlError("cannot create the window"));

    if (_headless) {
      _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    } else {
      _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer == nullptr) throw RenderError(SdlError("cannot create the renderer"));
    if (SDL_RenderSetLogicalSize(_renderer, options.logicalWidth, options.logicalHeight) != 0) {
      throw RenderError(SdlError("cannot set the logical size"));
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    _painter = std::make_unique<Painter>(
        _renderer, PainterOptions{options.regularFont, options.boldFont, options.textCacheCapacity,
                                  options.discCacheCapacity, options.roundedRectCacheCapacity});
  } catch (...) {
    Release();
    throw;
  }
}

RenderDevice::~RenderDevice() { Release(); }

void RenderDevice::Release() noexcept {
  // Fonts and textures go before the renderer, SDL_ttf and video.
  _painter.reset();
  if (_renderer != nullptr) SDL_DestroyRenderer(std::exchange(_renderer, nullptr));
  if (_window != nullptr) SDL_DestroyWindow(std::exchange(_window, nullptr));
  if (_ttfStarted) TTF_Quit();
  _ttfStarted = false;
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  _videoStarted = false;
}

void RenderDevice::BeginFrame(Color clear, bool screenCovered) {
  _painter->Flush();  // what was drawn before goes under the clear, in call order
  _painter->NextFrame();
  int width = 0, height = 0;
  float scaleX = 0.0f, scaleY = 0.0f;
  SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
  // The logical screen scaled must be the output to the pixel: no letterbox bars, no column or row
  // that a fill of the screen rounds away.
  if (screenCovered && SDL_GetRendererOutputSize(_renderer, &width, &height) == 0 &&
      static_cast<int>(_logicalWidth * scaleX) == width && static_cast<int>(_logicalHeight * scaleY) == height) {
    return;
  }
  SDL_Color c = ToSdlColor(clear);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(_renderer);
}

void RenderDevice::Present() {
  _painter->Flush();
  SDL_RenderPresent(_renderer);
}

PixelBuffer RenderDevice::ReadPixels() const {
  _painter->Flush();
  PixelBuffer pixels;
  if (SDL_GetRendererOutputSize(_renderer, &pixels.width, &pixels.height) != 0) {
    throw RenderError(SdlError("cannot read the frame size"));
  }
  pixels.rgba.resize(static_cast<size_t>(pixels.width) * pixels.height * 4);
  // The logical size's viewport would leave out letterbox bars; read the whole output instead.
  SDL_RenderSetLogicalSize(_renderer, 0, 0);
  int result = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), pixels.width * 4);
  std::string error = result != 0 ? SDL_GetError() : "";
  SDL_RenderSetLogicalSize(_renderer, _logicalWidth, _logicalHeight);
  if (result != 0) throw RenderError("cannot read the frame's pixels: " + error);
  return pixels;
}

void RenderDevice::SaveScreenshot(const std::filesystem::path& file) const {
  PixelBuffer pixels = ReadPixels();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                            pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) throw RenderError(SdlError("cannot hold the screenshot for \"" + file.string() + "\""));
  int result = IMG_SavePNG(surface, file.string().c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw RenderError("cannot write screenshot \"" + file.string() + "\": " + IMG_GetError());
}

Texture RenderDevice::LoadTexture(const std::filesystem::path& file) const { return Texture::Load(_renderer, file); }

}  // namespace Kiln
