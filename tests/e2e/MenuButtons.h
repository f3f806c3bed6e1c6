// Where the menu scene draws the buttons the end-to-end tests click
// (1280×720, origin bottom left, as input scripts give points).
#pragma once

namespace vx::test {

inline constexpr int kSettingTab[] = {765, 74};

}  // namespace vx::test
