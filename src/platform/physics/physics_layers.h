#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Kiln {

// Named physics layers and the matrix of which layers collide. Layer 0 is "Default"; every pair
// collides until told otherwise. Box2D's own category bits are 16 wide, so the world filters
// contacts against this matrix instead, which allows all 32 layers.
class PhysicsLayers {
 public:
  static constexpr int kMaxLayers = 32;
  static constexpr int kDefault = 0;

  PhysicsLayers();

  // Names the next free layer and returns its index. Throws std::invalid_argument for an empty
  // or already used name and std::length_error when all 32 layers are named.
  int AddLayer(const std::string& name);
  // The layer with that name, or -1 when there is none.
  int NameToLayer(const std::string& name) const;
  // The layer's name ("" for an unnamed layer). Throws std::out_of_range for a bad index.
  const std::string& LayerToName(int layer) const;

  // Symmetric: (a, b) and (b, a) change together. Throws std::out_of_range for a bad index.
  void SetCollision(int layerA, int layerB, bool collide);
  bool Collides(int layerA, int layerB) const;

  // Counts changes of the matrix, so the world knows when existing contacts must be filtered again.
  std::uint64_t Revision() const { return _revision; }

  // Throws std::out_of_range naming the index unless it is in 0..31.
  static void CheckLayer(int layer);

 private:
  std::array<std::string, kMaxLayers> _names;
  std::array<std::uint32_t, kMaxLayers> _masks;
  std::uint64_t _revision = 0;
};

}  // namespace Kiln
