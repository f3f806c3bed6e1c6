// How the line moves, as numbers: its default speed factor, how far a unit of
// speed takes it, the gravity it falls with and the jump power levels are
// built with. The line reads them, and so does the course builder, which
// places every turn, jump and speed change where the line really is and so
// must move it exactly as the game does. Plain constants without engine
// types, so that a tool includes this without linking the game. Doubles: the
// builder plans in doubles; the game's float fields take the nearest float.
#pragma once

namespace VornexTemplate::Basic::LineMotion {

inline constexpr double kDefaultSpeed = 2.4;   // MainLine's and SpeedChanger's Speed
inline constexpr double kUnitsPerSpeed = 5.0;  // the head travels Speed × this many units a second
inline constexpr double kGravity = 9.8;        // the line's own world gravity, downward, units/s²
inline constexpr double kJumpPower = 5.0;      // the levels' JumpTrigger power: 2 × 5 / 9.8 s in the air

}  // namespace VornexTemplate::Basic::LineMotion
