// The test every course trigger volume makes before it acts: the body that
// entered must be the line's. Die cubes, line body pieces and scenery bodies
// carry no MainLine and so pass through every such volume unnoticed.
#pragma once

namespace vx {
class Collider;
}

namespace VornexTemplate::Basic {

class MainLine;

// The MainLine on the entering collider's object, or nullptr when it has none.
MainLine* EnteringLine(const vx::Collider& other);

}  // namespace VornexTemplate::Basic
