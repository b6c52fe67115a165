#pragma once

#include <filesystem>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Kiln {

// An image on the renderer. Move-only; it must be destroyed before the RenderDevice it was made on.
class Texture {
 public:
  Texture() = default;
  ~Texture();
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Loads a PNG (or any format SDL_image reads); throws RenderError naming the file.
  static Texture Load(SDL_Renderer* renderer, const std::filesystem::path& file);
  // Uploads a surface (which stays owned by the caller); `what` names it in the error.
  static Texture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& what);
  // A clear texture of `width` x `height` pixels with an alpha channel that the renderer can draw
  // into; `what` names it in the error.
  static Texture Target(SDL_Renderer* renderer, int width, int height, const std::string& what);
  // A clear texture of `width` x `height` ARGB pixels that is written from memory (SDL_UpdateTexture).
  static Texture Streaming(SDL_Renderer* renderer, int width, int height, const std::string& what);

  SDL_Texture* Handle() const { return _texture; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  explicit operator bool() const { return _texture != nullptr; }

 private:
  // Owns `handle` (nullptr: SDL could not make it, which throws RenderError naming `what`), blended
  // and sampled as every texture here is.
  static Texture Adopt(SDL_Renderer* renderer, SDL_Texture* handle, int width, int height, const std::string& what);

  SDL_Texture* _texture = nullptr;
  int _width = 0;
  int _height = 0;
};

}  // namespace Kiln
