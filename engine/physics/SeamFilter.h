// Internal to engine/physics. Removes the catches and bumps a moving body gets
// where two static boxes meet (floor tiles laid edge to edge).
//
// A box sliding over a row of tiles meets each next tile's side face at the
// seam; Bullet's box-box test, seeing only that pair, may choose the side face
// as the contact normal when the sideways overlap is still shallower than the
// resting depth, and push the body back or up. Such a contact is against a face
// that another static solid covers, which nothing can actually touch. The filter
// finds those contacts after collision detection and, when the body rests on the
// box's neighbouring face within kSeamSlop, makes them contacts on that face;
// otherwise it drops them.
#pragma once

class btDispatcher;

namespace vx {

class PhysicsScene;

// Deepest resting contact that counts as lying on a face: deeper overlaps are
// real hits, never redirected.
inline constexpr float kSeamSlop = 0.05f;

void FilterSeamContacts(btDispatcher& dispatcher, const PhysicsScene& scene);

}  // namespace vx
