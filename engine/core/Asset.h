#pragma once

#include "engine/core/Handle.h"

#include <string>
#include <string_view>

namespace vx {

// A shared resource referred to by name from scene data: material, mesh,
// texture, sprite, audio clip, font, animation clip. Each concrete asset class
// names its kind in kAssetKind, the word scene files use for it.
class Asset : public Trackable {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  virtual std::string_view Kind() const = 0;

 private:
  std::string name_;
};

}  // namespace vx
